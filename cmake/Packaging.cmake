# cmake --install and the Debian package (cpack -G DEB, see scripts/package).
#
# today-host finds the plug-in, the store, the platform library and its
# window module beside itself, so they are installed together in lib/varnotoday; bin/ holds links
# to the two programs and share/varnotoday the sample calendar. The manual
# pages and the shell completions are generated from the programs' own
# tables.
set(WCE_INSTALL_DIR lib/varnotoday)
set(WCE_DATA_DIR share/varnotoday)
set(WCE_DOC_DIR share/doc/varnotoday)
# The programs bin/ links to; each has a PROGRAM-docs beside it.
set(WCE_PROGRAMS today-host pim-query)
set(WCE_PACKAGE_MAINTAINER "VarnoToday developers <developers@varnotoday.example.org>")
find_program(GZIP gzip REQUIRED)

# FILE compressed as Debian wants it (gzip -9n: no name, no time stamp) into
# OUTPUT at build time.
function(wce_gzip_file target input output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${GZIP} -9nc ${input} > ${output}
    DEPENDS ${input}
    COMMENT "Compressing ${output}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# The programs, the modules and the platform library; what the package
# holds of them carries no .comment or .note sections (as dh_strip leaves
# them).
function(wce_install_programs)
  set(targets ${WCE_PROGRAMS} wce)
  foreach(target varnotoday pimstore today_host_window)
    if(TARGET ${target})
      list(APPEND targets ${target})
    endif()
  endforeach()
  install(TARGETS ${targets}
          RUNTIME DESTINATION ${WCE_INSTALL_DIR}
          LIBRARY DESTINATION ${WCE_INSTALL_DIR})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      file(GLOB installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${WCE_INSTALL_DIR}/*\")
      foreach(file \${installed})
        if(NOT IS_DIRECTORY \"\${file}\")
          execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note \"\${file}\")
        endif()
      endforeach()
    endif()")
  install(CODE "
    foreach(program ${WCE_PROGRAMS})
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/\${program}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
      file(REMOVE \"\${link}\")
      file(CREATE_LINK ../${WCE_INSTALL_DIR}/\${program} \"\${link}\" SYMBOLIC)
    endforeach()")
endfunction()

# The sample calendar and the desktop entry with its icon.
function(wce_install_desktop_files)
  install(FILES ${CMAKE_SOURCE_DIR}/examples/sample-calendar.ics DESTINATION ${WCE_DATA_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/host/today-host.desktop DESTINATION share/applications
          RENAME varnotoday-today-host.desktop)
  set(icon ${CMAKE_BINARY_DIR}/generated-files/varnotoday-today-host.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated-files
    COMMAND today-host-docs icon ${icon}
    DEPENDS today-host-docs
    COMMENT "Drawing the icon of today-host")
  add_custom_target(desktop_icon ALL DEPENDS ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/48x48/apps)
endfunction()

# Each program's manual page and bash completion, which its PROGRAM-docs
# writes from the program's tables.
function(wce_install_program_documents)
  set(man_dir ${CMAKE_BINARY_DIR}/man)
  set(generated ${CMAKE_BINARY_DIR}/generated-files)
  set(manual_pages)
  set(completions)
  foreach(program ${WCE_PROGRAMS})
    add_custom_command(
      OUTPUT ${man_dir}/${program}.1
      COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
      COMMAND ${program}-docs man > ${man_dir}/${program}.1
      DEPENDS ${program}-docs
      COMMENT "Writing the manual page of ${program}")
    wce_gzip_file(${program}_manual_page ${man_dir}/${program}.1 ${man_dir}/${program}.1.gz)
    install(FILES ${man_dir}/${program}.1.gz DESTINATION share/man/man1)
    list(APPEND manual_pages ${program}_manual_page)

    add_custom_command(
      OUTPUT ${generated}/${program}.completion
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
      COMMAND ${program}-docs bash-completion > ${generated}/${program}.completion
      DEPENDS ${program}-docs
      COMMENT "Writing the bash completion of ${program}")
    install(FILES ${generated}/${program}.completion DESTINATION share/bash-completion/completions
            RENAME ${program})
    list(APPEND completions ${generated}/${program}.completion)
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
  add_custom_target(shell_completions ALL DEPENDS ${completions})
endfunction()

# The documents, the changelog and the copyright file.
function(wce_install_documents)
  wce_gzip_file(package_changelog ${CMAKE_SOURCE_DIR}/package/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/package/copyright DESTINATION ${WCE_DOC_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/package/lintian-overrides DESTINATION share/lintian/overrides
          RENAME varnotoday)
  # The test item's tour goes with the test item, in the kit (cmake/DevKit.cmake).
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/scripts DESTINATION ${WCE_DOC_DIR}/examples
          PATTERN testplugin-tour.txt EXCLUDE)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${WCE_DOC_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/host/README.md DESTINATION ${WCE_DOC_DIR} RENAME today-host.md)
endfunction()

# What dpkg knows of the main package. Depends holds what the programs use
# besides their libraries: dpkg-shlibdeps works those out, with versions.
macro(wce_describe_main_package)
  set(CPACK_PACKAGE_NAME varnotoday)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR "VarnoToday")
  set(CPACK_PACKAGE_CONTACT "${WCE_PACKAGE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WCE_PACKAGE_MAINTAINER}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Windows Mobile Today-screen calendar item with a host to run it")
  set(CPACK_PACKAGE_DESCRIPTION
      "VarnoToday.dll, a Today-screen calendar item, with today-host, a Today
screen for one item on the desktop (scriptable, or in a window with the
mouse as the stylus), the appointment store over iCalendar files,
pim-query, and a sample calendar.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libwce.so is the package's own, beside the programs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
  # libwce.so opens fontconfig itself, so dpkg-shlibdeps does not see it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, tzdata, libfontconfig1")
endmacro()

wce_install_programs()
wce_install_desktop_files()
wce_install_program_documents()
wce_install_documents()

# Installing and packing take the tree as built; they never start a build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
wce_describe_main_package()
include(CPack)
