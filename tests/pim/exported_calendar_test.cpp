// Calendars as other programs write them: each case gives its occurrences
// and exactly its warnings, and the same occurrences with its components in
// the opposite order.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "exported_calendar_cases.h"
#include "store/calendar.h"
#include "store/civil_time.h"
#include "store/ics_reader.h"

namespace {

using exportedcases::Case;
using storetest::Found;

struct Reading {
    std::vector<Found> found;
    std::vector<std::string> warnings;
};

Reading readCase(const std::string& body, const Case& c) {
    std::ostringstream out;
    auto file = pim::readCalendarText(storetest::calendarText(body), "case.ics", out);
    pim::Calendar calendar({file});
    Reading reading;
    // The text is copied out before the query below, so only the warnings of the reading itself
    // count, one to a line.
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        reading.warnings.push_back(line);
    const int64_t from = *pim::wallFromOleDate(c.from), to = *pim::wallFromOleDate(c.to);
    // The last argument expands series into their instances, which is what the rows list.
    for (const pim::Occurrence& o : calendar.query(pim::systemZone(c.zone), from, to, true))
        reading.found.push_back({storetest::isoText(o.startDate()), storetest::isoText(o.endDate()),
                                 wce::narrow(o.subject->c_str()), o.allDay});
    return reading;
}

// The body's components, last first.
std::string reversed(const std::string& body) {
    std::vector<std::string> components;
    for (size_t begin = 0; begin < body.size();) {
        const std::string closer =
            body.compare(begin, 15, "BEGIN:VTIMEZONE") == 0 ? "END:VTIMEZONE\n" : "END:VEVENT\n";
        // Adding the closer's length takes the END line along, so the pieces leave no gap and
        // begin lands on the next component. The result of find is used unchecked: the body must
        // hold the closer.
        const size_t end = body.find(closer, begin) + closer.size();
        components.push_back(body.substr(begin, end - begin));
        begin = end;
    }
    std::string text;
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        text += *it;
    return text;
}

// Sorts a copy, so the caller's order stays. The flag allDay is not part of the key.
std::vector<Found> sorted(std::vector<Found> found) {
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.start, a.end, a.subject) < std::tie(b.start, b.end, b.subject);
    });
    return found;
}

TEST(ExportedCalendars, EachCaseGivesItsOccurrencesAndWarningsInEitherOrder) {
    for (const Case& c : exportedcases::kCases) {
        SCOPED_TRACE(c.name);
        const Reading forwards = readCase(c.body, c);
        // Compared unsorted, so the order in which the query returns the occurrences is checked
        // here too.
        EXPECT_EQ(forwards.found, c.expected);
        EXPECT_EQ(forwards.warnings, c.warnings);
        const Reading backwards = readCase(reversed(c.body), c);
        const std::vector<Found>& reversedExpected =
            c.reversedExpected.empty() ? c.expected : c.reversedExpected;
        // Sorted on both sides: the same occurrences must come out, in whatever order.
        EXPECT_EQ(sorted(backwards.found), sorted(reversedExpected)) << "components in the opposite order";
        // Only the number is compared, as the components' new places change the line numbers in
        // the texts and the order they come in.
        EXPECT_EQ(backwards.warnings.size(), c.warnings.size());
    }
}

} // namespace
