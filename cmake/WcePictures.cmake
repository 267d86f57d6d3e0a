# wce_generate_pictures(<target> DESCRIPTION <file> OUTPUT_DIR <dir>)
#
# Draws the .bmp and .ico files described in DESCRIPTION (see tools/README.md)
# into OUTPUT_DIR at build time; give the same directory to wce_add_module as
# RC_INCLUDE and the target as DEPENDS. The drawing program is
# WCE_PICTURES_TOOL: this build's wce-pictures, or the one of a native build
# when cross-compiling.
if(NOT WCE_PICTURES_TOOL)
  set(WCE_PICTURES_TOOL wce-pictures)
endif()

function(wce_generate_pictures target)
  cmake_parse_arguments(P "" "DESCRIPTION;OUTPUT_DIR" "" ${ARGN})
  if(NOT P_DESCRIPTION OR NOT P_OUTPUT_DIR)
    message(FATAL_ERROR "wce_generate_pictures(${target}): DESCRIPTION and OUTPUT_DIR are required")
  endif()
  get_filename_component(description ${P_DESCRIPTION} ABSOLUTE)
  get_filename_component(dir ${P_OUTPUT_DIR} ABSOLUTE)
  set(stamp ${dir}/pictures.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${WCE_PICTURES_TOOL} ${description} ${dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${description} ${WCE_PICTURES_TOOL}
    COMMENT "Drawing the pictures of ${P_DESCRIPTION}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${stamp})
  set_target_properties(${target} PROPERTIES WCE_PICTURES_STAMP ${stamp})
endfunction()
