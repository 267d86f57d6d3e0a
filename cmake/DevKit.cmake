# The kit for people who build Today items, the varnotoday-dev package: the
# platform's headers, the module tool, the CMake package (find_package(Wce))
# and a pkg-config file (wce), the item template and its guide, and the host's
# test item with its tour. libwce itself
# is the runtime package's, which the kit depends on.
#
# Its install rules belong to the component "dev" alone, so the runtime
# package leaves them out; CPackDevConfig.cmake packs that component:
#   cpack -G DEB --config build/CPackDevConfig.cmake
include(CMakePackageConfigHelpers)

set(WCE_KIT_CMAKE_DIR lib/cmake/Wce)
set(kit_build ${CMAKE_BINARY_DIR}/kit)
write_basic_package_version_file(${kit_build}/WceConfigVersion.cmake VERSION ${PROJECT_VERSION}
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
# pkg-config's folder of this architecture, so that a cross build's
# pkg-config does not take it; the file finds the kit from where it lies.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(WCE_KIT_PKGCONFIG_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig)
else()
  set(WCE_KIT_PKGCONFIG_DIR lib/pkgconfig)
endif()
file(RELATIVE_PATH WCE_PC_PREFIX /usr/${WCE_KIT_PKGCONFIG_DIR} /usr)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kit/wce.pc.in ${kit_build}/wce.pc @ONLY)

install(DIRECTORY ${CMAKE_SOURCE_DIR}/platform/include/ DESTINATION include/varnotoday
        COMPONENT dev EXCLUDE_FROM_ALL)
install(TARGETS wce-modtool RUNTIME DESTINATION ${WCE_INSTALL_DIR} COMPONENT dev EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kit/WceConfig.cmake ${kit_build}/WceConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/WceModule.cmake ${CMAKE_SOURCE_DIR}/win32/check_exports.cmake
        DESTINATION ${WCE_KIT_CMAKE_DIR} COMPONENT dev EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/win32/modules.cmake DESTINATION ${WCE_KIT_CMAKE_DIR}
        RENAME WceWin32Module.cmake COMPONENT dev EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/cmake/toolchains DESTINATION ${WCE_KIT_CMAKE_DIR}
        COMPONENT dev EXCLUDE_FROM_ALL)
install(FILES ${kit_build}/wce.pc DESTINATION ${WCE_KIT_PKGCONFIG_DIR} COMPONENT dev EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kit/lintian-overrides DESTINATION share/lintian/overrides
        RENAME varnotoday-dev COMPONENT dev EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/item-template DESTINATION share/doc/varnotoday-dev/examples
        COMPONENT dev EXCLUDE_FROM_ALL)
# The host's own test item beside today-host, with the tour that walks through it.
if(TARGET testplugin)
  install(TARGETS testplugin LIBRARY DESTINATION ${WCE_INSTALL_DIR} COMPONENT dev EXCLUDE_FROM_ALL)
  install(FILES ${CMAKE_SOURCE_DIR}/examples/scripts/testplugin-tour.txt
          DESTINATION share/doc/varnotoday-dev/examples COMPONENT dev EXCLUDE_FROM_ALL)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/docs/building-an-item.md ${CMAKE_BINARY_DIR}/changelog.gz
              ${CMAKE_SOURCE_DIR}/package/copyright
        DESTINATION share/doc/varnotoday-dev COMPONENT dev EXCLUDE_FROM_ALL)

# The runtime package's settings, then what differs for the kit.
file(WRITE ${CMAKE_BINARY_DIR}/CPackDevConfig.cmake "\
include(\"${CMAKE_BINARY_DIR}/CPackConfig.cmake\")
set(CPACK_PACKAGE_NAME varnotoday-dev)
set(CPACK_DEBIAN_PACKAGE_NAME varnotoday-dev)
set(CPACK_INSTALL_CMAKE_PROJECTS \"${CMAKE_BINARY_DIR};${PROJECT_NAME};dev;/\")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY \"kit for building Windows Mobile Today-screen items for today-host\")
set(CPACK_PACKAGE_DESCRIPTION \"The Windows-style headers of the VarnoToday platform, the module tool, a
CMake package (find_package(Wce): the Wce::wce target and wce_add_module) and a
pkg-config file (wce) for building Today items that run in today-host, with an
item template and a guide to building, running and scripting an item.\")
unset(CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS \"varnotoday (= ${PROJECT_VERSION}), llvm\")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS \"cmake, g++, pkg-config\")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA \"\")
")
