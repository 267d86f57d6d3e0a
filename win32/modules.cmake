# The Win32 meaning of the module functions of cmake/WceLibrary.cmake, with
# the same arguments.
#
# wce_add_module: a PE library named OUTPUT whose exports are exactly those of
# its .def file, its .rc compiled by windres into it. After linking, the export
# table is read back from the file (check_exports.cmake): any name, or any
# ordinal the .def does not list, fails the build.
#
# The modules link WCE_MODULE_LINK (wce when not set). The installed kit
# uses this file too, with check_exports.cmake beside it.

set(WCE_CHECK_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake)
if(NOT WCE_MODULE_LINK)
  set(WCE_MODULE_LINK wce)
endif()

function(wce_add_module target)
  cmake_parse_arguments(M "" "OUTPUT;DEF;RC;ENTRY" "SOURCES;RC_INCLUDE;DEPENDS" ${ARGN})
  if(NOT M_OUTPUT OR NOT M_DEF)
    message(FATAL_ERROR "wce_add_module(${target}): OUTPUT and DEF are required")
  endif()
  get_filename_component(def ${M_DEF} ABSOLUTE)
  set(sources ${M_SOURCES} ${def})
  if(M_RC)
    get_filename_component(rc ${M_RC} ABSOLUTE)
    list(APPEND sources ${rc})
  endif()
  add_library(${target} SHARED ${sources})
  get_filename_component(stem ${M_OUTPUT} NAME_WE)
  get_filename_component(suffix ${M_OUTPUT} EXT)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${stem} SUFFIX ${suffix})
  if(M_RC)
    get_filename_component(rc_dir ${rc} DIRECTORY)
    set(rc_includes ${rc_dir})
    foreach(dir ${M_RC_INCLUDE})
      get_filename_component(dir ${dir} ABSOLUTE)
      list(APPEND rc_includes ${dir})
    endforeach()
    # windres looks for the files ICON and BITMAP name on its include path.
    foreach(dir ${rc_includes})
      target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:-I${dir}>)
    endforeach()
  endif()
  # i686 names stdcall functions with their argument size (_Name@8); the .def
  # names them as the device does, without it.
  target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
  target_link_libraries(${target} PRIVATE ${WCE_MODULE_LINK})
  if(M_DEPENDS)
    add_dependencies(${target} ${M_DEPENDS})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DLIBRARY=$<TARGET_FILE:${target}> -DDEF=${def}
            -P ${WCE_CHECK_EXPORTS}
    VERBATIM)
endfunction()
