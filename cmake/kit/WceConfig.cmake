# The kit for building Today items, as find_package(Wce) reads it:
#
#   Wce::wce          the platform library to link, with its Windows-style headers
#   wce_add_module()  builds a Today item library with its ordinal exports and
#                     its .rc resources (see WceModule.cmake beside this file)
#
# Configured for Windows (a mingw-w64 toolchain file), the same two names
# build a real Win32 DLL of the same sources: the Windows SDK's headers and
# libraries, with the device-only headers (todaycmn.h, aygshell.h,
# pimstore.h) from the kit.
get_filename_component(_wce_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(WCE_INCLUDE_DIR ${_wce_prefix}/include/varnotoday)
set(WCE_MODULE_LINK Wce::wce)

if(WIN32)
  # In a folder of their own, so that their own includes find the SDK's headers.
  set(_wce_device_headers ${CMAKE_BINARY_DIR}/wce-device-include)
  foreach(header todaycmn.h aygshell.h pimstore.h)
    configure_file(${WCE_INCLUDE_DIR}/${header} ${_wce_device_headers}/${header} COPYONLY)
  endforeach()
  if(NOT TARGET Wce::wce)
    add_library(Wce::wce INTERFACE IMPORTED)
    set_target_properties(Wce::wce PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES ${_wce_device_headers}
      INTERFACE_COMPILE_DEFINITIONS "UNICODE;_UNICODE"
      INTERFACE_LINK_LIBRARIES "user32;gdi32;advapi32;ole32;oleaut32;uuid"
      # Nothing beside the item but what Windows has: the compiler's runtime goes into it.
      INTERFACE_LINK_OPTIONS "-static;-static-libgcc;-static-libstdc++")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/WceWin32Module.cmake)
  return()
endif()

find_program(LLVM_RC NAMES llvm-rc llvm-rc-14)
if(NOT LLVM_RC)
  set(Wce_FOUND FALSE)
  set(Wce_NOT_FOUND_MESSAGE "llvm-rc compiles the items' .rc files and is not installed (Debian: apt install llvm)")
  return()
endif()
if(NOT TARGET Wce::wce)
  add_library(Wce::wce SHARED IMPORTED)
  set_target_properties(Wce::wce PROPERTIES
    IMPORTED_LOCATION ${_wce_prefix}/lib/varnotoday/libwce.so
    IMPORTED_SONAME libwce.so
    INTERFACE_INCLUDE_DIRECTORIES ${WCE_INCLUDE_DIR})
endif()
set(WCE_MODULE_INCLUDE_DIR ${WCE_INCLUDE_DIR})
set(WCE_MODTOOL ${_wce_prefix}/lib/varnotoday/wce-modtool)
include(${CMAKE_CURRENT_LIST_DIR}/WceModule.cmake)
