# The date of this version, from the newest entry of the package's changelog
# (" -- NAME <MAIL>  Fri, 01 Jan 2027 12:00:00 +0000"), as YYYY-MM-DD: the
# manual pages carry it.
file(STRINGS ${CMAKE_SOURCE_DIR}/package/changelog trailers REGEX "^ -- ")
list(GET trailers 0 newest)
if(NOT newest MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "package/changelog: no date in '${newest}'")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
list(FIND "Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec" ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month 0${month})
endif()
set(WCE_RELEASE_DATE ${year}-${month}-${day})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/package/changelog)
