// Writes pim-query's documents from its option table:
//   pim-query-docs man               the manual page pim-query(1)
//   pim-query-docs bash-completion   its completion for bash
#include <cstdio>
#include <string>

#include "cli/bash_completion.h"
#include "cli/manual_page.h"
#include "query_options.h"

namespace {

// The literals are roff source with each backslash doubled for C++, so "\\fB" reaches the page as
// \fB and a request such as .SH must start its own line, after a \n. PIM_QUERY_DATE and
// PIM_QUERY_VERSION are joined to their neighbours by the compiler and so have to be string
// literals.
std::string manualPage() {
    std::string page =
        ".TH PIM\\-QUERY 1 \"" PIM_QUERY_DATE "\" \"pim\\-query " PIM_QUERY_VERSION "\" \"User Commands\"\n"
        ".SH NAME\n"
        "pim\\-query \\- what the appointment store yields for a range of time\n"
        ".SH SYNOPSIS\n"
        ".B pim\\-query\n"
        "\\fB\\-\\-calendar\\fR \\fIPATH\\fR \\fB\\-\\-from\\fR \\fITIME\\fR "
        "\\fB\\-\\-to\\fR \\fITIME\\fR [\\fB\\-\\-tz\\fR \\fIZONE\\fR]\n"
        ".SH DESCRIPTION\n"
        "Reads the calendar as the appointment store of today\\-host does and prints every "
        "occurrence whose start lies in [\\fITIME\\fR of \\fB\\-\\-from\\fR, \\fITIME\\fR of "
        "\\fB\\-\\-to\\fR), one JSON object a line, in the store's order (by start):\n"
        ".PP\n.nf\n"
        "{\"start\":\"2008\\-11\\-05T10:00:00\",\"end\":\"2008\\-11\\-05T11:00:00\","
        "\"subject\":\"Dentist\",\"allDay\":false}\n"
        ".fi\n.PP\n"
        "Times are wall times of the zone, given and printed as YYYY\\-MM\\-DDTHH:MM:SS; "
        "a date alone is its midnight. Options take their value after a space or an "
        "equals sign (\\fB\\-\\-from=2008\\-11\\-01\\fR).\n"
        ".SH OPTIONS\n";
    // A new option in the table appears here by itself, but the synopsis above is written by hand
    // and needs its own edit.
    page += cli::manualOptions(pim::queryOptionTable());
    page +=
        ".SH ENVIRONMENT\n" + cli::manualEntry("TZ", "the zone when --tz is not given: an IANA name "
                                                     "(Europe/Ljubljana) or a POSIX rule as glibc reads it "
                                                     "(CET-1CEST,M3.5.0,M10.5.0/3); else /etc/localtime");
    // These statuses repeat by hand what pim-query returns: 2 from parsing or an unknown zone, 1
    // from a failed load. A change there has to be made here too.
    page += ".SH EXIT STATUS\n" + cli::manualEntry("0", "the occurrences are printed (none is no error)") +
            cli::manualEntry("1", "the calendar cannot be read, or standard output cannot be written") +
            cli::manualEntry("2", "a bad argument: an unknown option, a missing value, a time that does not "
                                  "exist, --from after --to, a --calendar that does not exist");
    // Between .nf and .fi lines are not refilled, so the command keeps its break; \\e prints the
    // backslash that continues it.
    page += ".SH EXAMPLES\n.nf\n"
            "pim\\-query \\-\\-calendar /usr/share/varnotoday/sample\\-calendar.ics \\e\n"
            "    \\-\\-from 2008\\-11\\-01 \\-\\-to 2008\\-12\\-01 \\-\\-tz Europe/Ljubljana\n"
            ".fi\n"
            ".SH SEE ALSO\n.BR today\\-host (1)\n";
    return page;
}

} // namespace

// Exactly one word is taken; a missing, unknown or extra one falls through to the usage line.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "man") {
        std::fputs(manualPage().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "bash-completion") {
        std::fputs(cli::bashCompletion("pim-query", pim::queryOptionTable(), {}, false).c_str(), stdout);
        return 0;
    }
    // Usage goes to standard error, so output redirected into a document file never contains it.
    std::fprintf(stderr, "usage: pim-query-docs man|bash-completion\n");
    return 2;
}
