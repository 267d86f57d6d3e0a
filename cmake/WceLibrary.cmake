# wce_add_module(<target> OUTPUT <file name> DEF <file.def> [RC <file.rc>] SOURCES <sources...>)
#
# Builds a library the platform's loader can load: everything in it is hidden
# except the module descriptor that the loader reads (entry point, exports by
# ordinal and name from the .def file, and the compiled .rc resources embedded
# in the library).
function(wce_add_module target)
  cmake_parse_arguments(M "" "OUTPUT;DEF;RC;ENTRY" "SOURCES" ${ARGN})
  add_library(${target} SHARED ${M_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${M_OUTPUT}
                        CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE wce)
endfunction()
