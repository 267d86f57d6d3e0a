# cmake -DPROGRAM=... -DVERSION=... -DOUTPUT=... -P HelpManual.cmake
#
# A manual page from a program's --help: its first line is the synopsis, the
# rest the description, kept as the program prints it.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()
get_filename_component(name ${PROGRAM} NAME)
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REPLACE "-" "\\-" title "${name}")
string(TOUPPER "${title}" upper)
string(REGEX REPLACE "^usage: ([^\n]*)\n" "" rest "${help}")
string(REGEX MATCH "^usage: ([^\n]*)" synopsis "${help}")
string(REGEX REPLACE "^usage: " "" synopsis "${synopsis}")
file(WRITE ${OUTPUT}
  ".TH ${upper} 1 \"\" \"${title} ${VERSION}\" \"User Commands\"\n"
  ".SH NAME\n${title} \\- what the appointment store yields for a range of time\n"
  ".SH SYNOPSIS\n${synopsis}\n"
  ".SH DESCRIPTION\nPrints every occurrence whose start lies in the range, one JSON object a line, "
  "in the store's order.\n.PP\n.nf\n${rest}.fi\n"
  ".SH SEE ALSO\n.BR today\\-host (1)\n")
