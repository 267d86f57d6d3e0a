# wce_add_module(<target> OUTPUT <file name> DEF <file.def> [RC <file.rc>] [RC_INCLUDE <dirs...>]
#                [ENTRY <symbol>] [DEPENDS <targets...>] SOURCES <sources...>)
#
# Builds a library the platform's loader can load (an ELF shared object named
# exactly OUTPUT). Everything in it is local except one exported symbol, the
# module descriptor that the loader reads: the entry point, the exports of the
# .def file by ordinal and name, and the compiled .rc resources embedded in
# the library. The module's sources stay ordinary Windows code: the entry point
# is `extern "C" BOOL WINAPI DllMain(HANDLE, DWORD, LPVOID)` when they define
# one (ENTRY names another, or one that lives in a static library), and each
# export is an `extern "C"` function named in the .def.
#
# The .rc goes through the C preprocessor first, with the platform headers and
# RC_INCLUDE on the include path and RC_INVOKED defined, so it can include
# <windows.h> for its constants; RC_INCLUDE is also where the resource compiler
# finds the files that BITMAP and ICON statements name. DEPENDS are targets
# that must be built first, such as a wce_generate_pictures target.
#
# What the function builds with comes from the includer: WCE_MODULE_INCLUDE_DIR
# (the platform headers), WCE_MODTOOL (the module tool, a target or a path),
# WCE_MODULE_LINK (the platform library's target) and LLVM_RC. The source tree
# sets them in WceLibrary.cmake, the installed kit in WceConfig.cmake.

enable_language(ASM)

set(WCE_MODULE_EXPORT_MAP ${CMAKE_BINARY_DIR}/wce_module.map)
file(WRITE ${WCE_MODULE_EXPORT_MAP}.in "{\n  global: wce_module_descriptor;\n  local: *;\n};\n")
configure_file(${WCE_MODULE_EXPORT_MAP}.in ${WCE_MODULE_EXPORT_MAP} COPYONLY)

function(wce_add_module target)
  cmake_parse_arguments(M "" "OUTPUT;DEF;RC;ENTRY" "SOURCES;RC_INCLUDE;DEPENDS" ${ARGN})
  if(NOT M_OUTPUT OR NOT M_DEF)
    message(FATAL_ERROR "wce_add_module(${target}): OUTPUT and DEF are required")
  endif()
  get_filename_component(def ${M_DEF} ABSOLUTE)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}.module)
  set(descriptor ${work}/descriptor.S)
  set(descriptor_args --def ${def} --out ${descriptor})
  set(descriptor_depends ${def} ${WCE_MODTOOL})
  if(M_ENTRY)
    list(APPEND descriptor_args --entry ${M_ENTRY})
  endif()

  if(M_RC)
    get_filename_component(rc ${M_RC} ABSOLUTE)
    get_filename_component(rc_dir ${rc} DIRECTORY)
    set(res ${work}/resources.res)
    set(cpp_includes -I${rc_dir} -I${WCE_MODULE_INCLUDE_DIR})
    set(rc_includes /I ${rc_dir})
    foreach(dir ${M_RC_INCLUDE})
      get_filename_component(dir ${dir} ABSOLUTE)
      list(APPEND cpp_includes -I${dir})
      list(APPEND rc_includes /I ${dir})
    endforeach()
    set(rc_depends ${rc} ${WCE_MODTOOL})
    foreach(dep ${M_DEPENDS})
      list(APPEND rc_depends ${dep})
      if(TARGET ${dep})
        get_target_property(stamp ${dep} WCE_PICTURES_STAMP)
        if(stamp)
          list(APPEND rc_depends ${stamp})
        endif()
      endif()
    endforeach()
    add_custom_command(
      OUTPUT ${res}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
      COMMAND ${CMAKE_C_COMPILER} -E -x c -DRC_INVOKED -D_WIN32_WCE=0x420 -DUNDER_CE ${cpp_includes}
              -MD -MF ${work}/resources.d -MT ${res} -o ${work}/resources.i ${rc}
      COMMAND ${WCE_MODTOOL} rc-filter ${work}/resources.i ${work}/resources.rc
      # "--" ends the options: llvm-rc takes a leading "/" as an option sign,
      # so an absolute path such as /ci/... or /usr/... would read as one.
      COMMAND ${LLVM_RC} /no-preprocess ${rc_includes} /FO ${res} -- ${work}/resources.rc
      DEPENDS ${rc_depends}
      DEPFILE ${work}/resources.d
      WORKING_DIRECTORY ${rc_dir}
      COMMENT "Compiling resources of ${M_OUTPUT}"
      VERBATIM)
    list(APPEND descriptor_args --res ${res})
    list(APPEND descriptor_depends ${res})
  elseif(M_DEPENDS)
    list(APPEND descriptor_depends ${M_DEPENDS})
  endif()

  add_custom_command(
    OUTPUT ${descriptor}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
    COMMAND ${WCE_MODTOOL} descriptor ${descriptor_args}
    DEPENDS ${descriptor_depends}
    COMMENT "Writing the module descriptor of ${M_OUTPUT}"
    VERBATIM)
  # .incbin reads the .res while assembling: make the assembler wait for it.
  if(M_RC)
    set_source_files_properties(${descriptor} PROPERTIES OBJECT_DEPENDS ${res})
  endif()

  add_library(${target} SHARED ${M_SOURCES} ${descriptor})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${M_OUTPUT}
                        CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                        LINK_DEPENDS ${WCE_MODULE_EXPORT_MAP})
  target_link_options(${target} PRIVATE -Wl,--version-script=${WCE_MODULE_EXPORT_MAP})
  target_link_libraries(${target} PRIVATE ${WCE_MODULE_LINK})
  if(M_DEPENDS)
    add_dependencies(${target} ${M_DEPENDS})
  endif()
endfunction()
