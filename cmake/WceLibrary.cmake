# The module functions for this source tree: wce_add_module (WceModule.cmake,
# which describes it) builds with the tree's own platform headers, module tool
# and platform library; wce_generate_pictures comes from WcePictures.cmake.
set(WCE_MODULE_INCLUDE_DIR ${WCE_SOURCE_ROOT}/platform/include)
set(WCE_MODTOOL wce-modtool)
set(WCE_MODULE_LINK wce)
include(${CMAKE_CURRENT_LIST_DIR}/WceModule.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WcePictures.cmake)
