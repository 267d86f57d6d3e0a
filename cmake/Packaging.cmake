# cmake --install and the Debian package (cpack -G DEB, see scripts/package).
#
# today-host finds the plug-in, the store, the platform library, its window
# module and the sample calendar beside itself, so they are installed together in
# lib/varnotoday; bin/ holds links to the two programs. The manual pages are
# generated from the programs' own tables and help.
set(WCE_INSTALL_DIR lib/varnotoday)

set(WCE_INSTALL_TARGETS today-host pim-query wce)
foreach(target varnotoday pimstore today_host_window)
  if(TARGET ${target})
    list(APPEND WCE_INSTALL_TARGETS ${target})
  endif()
endforeach()
install(TARGETS ${WCE_INSTALL_TARGETS}
        RUNTIME DESTINATION ${WCE_INSTALL_DIR}
        LIBRARY DESTINATION ${WCE_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/examples/sample-calendar.ics DESTINATION ${WCE_INSTALL_DIR}/examples)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/scripts DESTINATION share/doc/varnotoday/examples)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/varnotoday)
install(FILES ${CMAKE_SOURCE_DIR}/host/README.md DESTINATION share/doc/varnotoday RENAME today-host.md)
install(FILES ${CMAKE_SOURCE_DIR}/host/today-host.desktop DESTINATION share/applications
        RENAME varnotoday-today-host.desktop)
install(CODE "
  foreach(program today-host pim-query)
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/\${program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK ../${WCE_INSTALL_DIR}/\${program} \"\${link}\" SYMBOLIC)
  endforeach()")

set(man_dir ${CMAKE_BINARY_DIR}/man)
add_custom_command(
  OUTPUT ${man_dir}/today-host.1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
  COMMAND today-host-docs man > ${man_dir}/today-host.1
  DEPENDS today-host-docs
  COMMENT "Writing the manual page of today-host")
add_custom_command(
  OUTPUT ${man_dir}/pim-query.1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
  COMMAND pim-query-docs man > ${man_dir}/pim-query.1
  DEPENDS pim-query-docs
  COMMENT "Writing the manual page of pim-query")
add_custom_target(manual_pages ALL DEPENDS ${man_dir}/today-host.1 ${man_dir}/pim-query.1)
install(FILES ${man_dir}/today-host.1 ${man_dir}/pim-query.1 DESTINATION share/man/man1)

# Installing and packing take the tree as built; they never start a build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnotoday)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VarnoToday")
set(CPACK_PACKAGE_CONTACT "VarnoToday developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Windows Mobile Today-screen calendar item with today-host to run it")
set(CPACK_PACKAGE_DESCRIPTION
    "VarnoToday.dll, a Today-screen calendar item, with today-host, a Today screen
for one item on the desktop (scriptable, or in a window with the mouse as the
stylus), the appointment store over iCalendar files, pim-query, and a sample
calendar.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries' run-time packages of Debian 12.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libical3, libicu72, libfreetype6, libfontconfig1, libpng16-16, libsdl2-2.0-0, fonts-wine, tzdata")
include(CPack)
