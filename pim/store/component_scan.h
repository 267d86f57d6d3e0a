// Cuts the text of a calendar file into its VEVENT and VTIMEZONE components
// by line, without parsing them. Folded lines start with a blank, so only
// unfolded lines can open or close a component; components other than VEVENT
// and VTIMEZONE are passed over.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "store/file_warnings.h"
#include "store/property_line.h"

namespace pim {

// Components inside an event or a zone (alarms, observances) nest a level or
// two; one nested deeper than this is refused before libical, whose own
// component code recurses once per level, sees it.
constexpr int kMaxNesting = 32;

struct ComponentText {
    std::string_view text; // from its BEGIN line to the end of its END line
    int line = 0;          // of the BEGIN line
};

struct ComponentList {
    std::vector<ComponentText> events;
    std::vector<ComponentText> zones;
    bool calendarSeen = false; // a BEGIN:VCALENDAR line
};

// Warns of the components it cannot cut out whole (unterminated, or nested
// too deep) and leaves them out.
ComponentList splitComponents(std::string_view text, FileWarnings& warnings);

// Calls line(text, row) for each content line of a component's text, with
// folded lines joined and line ends removed, row counting the text's lines
// from 0 to the first of the content line's; stops when it returns false.
void forEachContentLine(std::string_view text, const std::function<bool(std::string_view, int)>& line);

// As forEachContentLine, for the lines of the component itself: those of the
// components nested in it (alarms), from their BEGIN line to their END line,
// are passed over by name. Each line but the first (row 0, its own BEGIN) is
// cut by splitContentLine first: problem is what it says, and line is filled
// in when that is empty. Returns how many nested components are left open.
int forEachOwnLine(std::string_view component,
                   const std::function<bool(std::string_view text, int row, const ContentLine& line,
                                            const std::string& problem)>& visit);

} // namespace pim
