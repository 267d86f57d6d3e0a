/*
 * Turns pim-query's arguments into a QueryOptions, or into one message about the first fault
 * found. One option table drives the argument reader, the --help text and, through
 * queryOptionTable, the generated documents. Parsing first collects the words, then checks what is
 * required, and last converts the two times to wall seconds.
 */
#include "query_options.h"

#include <filesystem>
#include <tuple>

#include "cli/argument_reader.h"
#include "cli/help_columns.h"
#include "cli/local_time.h"
#include "store/civil_time.h"

namespace pim {

namespace {

// Each name here needs its branch in parseQueryOptions: one without it would be read and then
// silently ignored.
const cli::OptionSpec kOptions[] = {
    {"--calendar", "PATH", "the .ics file or folder of .ics files to read (required)"},
    {"--from", "TIME", "the range's start, local: YYYY-MM-DDTHH:MM:SS or YYYY-MM-DD (required)"},
    {"--to", "TIME", "the range's end, not included; not before --from (required)"},
    {"--tz", "ZONE",
     "the zone of TIME and of the printed times: an IANA name or a POSIX rule (default: $TZ, else the "
     "system's)"},
    {"--help", "", "print this help and exit", "-h"},
    {"--version", "", "print the version and exit"},
};

} // namespace

QueryOptionsResult parseQueryOptions(const std::vector<std::string>& arguments) {
    QueryOptionsResult result;
    QueryOptions& o = result.options;
    // Returns a copy of result with the options read so far, so callers must test error before
    // using them.
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };
    // Kept as text until all words are read: a repeated option's last value wins, and --help works
    // beside a malformed time.
    std::string from, to;
    cli::ArgumentReader reader(arguments, kOptions);
    for (cli::ArgumentWord word; reader.next(&word);) {
        if (!word.option) return fail(cli::strayOperand(word.value));
        const std::string name = word.option->name;
        if (name == "--calendar") {
            // With an error code, exists reports a failed lookup as false instead of throwing.
            std::error_code ec;
            if (word.value.empty() || !std::filesystem::exists(word.value, ec))
                return fail("bad value '" + word.value + "' for --calendar: no such file or folder");
            o.calendar = word.value;
        } else if (name == "--from") {
            from = word.value;
        } else if (name == "--to") {
            to = word.value;
        } else if (name == "--tz") {
            // An empty zone in QueryOptions means the default, so an empty value typed here must
            // be refused.
            if (word.value.empty()) return fail("bad value '' for --tz: a zone name is needed");
            o.zone = word.value;
        } else if (name == "--help") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        }
    }
    if (!reader.error().empty()) return fail(reader.error());
    // Comes before the required checks, so --help alone succeeds.
    if (o.help || o.version) return result;
    if (o.calendar.empty()) return fail("--calendar is required (see --help)");
    if (from.empty() || to.empty()) return fail("--from and --to are required (see --help)");
    // The tuples hold pointers, so writing through wall fills o.from and o.to.
    for (auto [name, text, wall] : {std::tuple{"--from", &from, &o.from}, std::tuple{"--to", &to, &o.to}}) {
        std::string why;
        const auto time = cli::parseLocalTime(*text, &why);
        if (!time) return fail("bad value '" + *text + "' for " + name + ": " + why);
        *wall = wallSeconds(time->year, time->month, time->day, time->hour, time->minute, time->second);
    }
    // Equal times pass: --from and --to both 2008-11-01 give an empty range, not an error.
    if (o.from > o.to) return fail("--from " + from + " is after --to " + to + "; the range would be empty");
    return result;
}

std::span<const cli::OptionSpec> queryOptionTable() { return kOptions; }

std::string queryUsageText() {
    return "usage: pim-query --calendar PATH --from TIME --to TIME [--tz ZONE]\n"
           "Prints every occurrence of the calendar whose start lies in [--from, --to), one\n"
           "JSON object a line, by start, with the times in the zone.\n\n" +
           cli::optionColumns(kOptions) +
           "\nExit status: 0 done, 1 the calendar cannot be read or the output written,\n"
           "2 a bad argument (a --calendar that does not exist among them).\n";
}

} // namespace pim
