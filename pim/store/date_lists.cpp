/*
 * Rewrites a component's text so that its overlong date lists become several shorter lines. The
 * text is scanned line by line: a date-list line is cut at its commas into a new buffer, any other
 * is copied there whole. The buffer reaches the caller only if some line was really cut.
 */
#include "store/date_lists.h"

#include <algorithm>
#include <vector>

#include "store/component_scan.h"
#include "store/property_line.h"

namespace pim {

namespace {

bool isDateList(std::string_view line) {
    const size_t nameEnd = line.find_first_of(";:");
    if (nameEnd == std::string_view::npos) return false;
    const std::string_view name = line.substr(0, nameEnd);
    return sameName(name, "EXDATE") || sameName(name, "RDATE");
}

// Where the value starts: after the first colon outside a quoted parameter.
size_t valueStart(std::string_view line) {
    // A quoted parameter may hold colons: in EXDATE;TZID="a:b":20240101 the value starts after the
    // second colon.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) return i + 1;
    }
    return std::string_view::npos;
}

// One content line cut into lines of kDatesPerLine values; false when it
// holds fewer.
bool cutLine(std::string_view line, std::string& out) {
    const size_t start = valueStart(line);
    if (start == std::string_view::npos) return false;
    const std::string_view values = line.substr(start);
    // Commas are one fewer than values, so 400 values (399 commas) stay whole and 401 become lines
    // of 400 and 1. Nothing has been added to out yet, so the caller can still append the line
    // itself.
    if (size_t(std::count(values.begin(), values.end(), ',')) < kDatesPerLine) return false;
    const std::string_view head = line.substr(0, start);
    std::vector<std::string_view> dates;
    for (size_t at = 0;;) {
        const size_t comma = values.find(',', at);
        dates.push_back(values.substr(at, comma == std::string_view::npos ? comma : comma - at));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    for (size_t first = 0; first < dates.size(); first += kDatesPerLine) {
        out.append(head);
        for (size_t i = first; i < std::min(dates.size(), first + kDatesPerLine); ++i)
            out.append(i == first ? "" : ",").append(dates[i]);
        out.append("\r\n");
    }
    return true;
}

} // namespace

bool cutLongDateLists(std::string_view text, std::string* out) {
    // No single line can be too long when the whole text has too few commas, which spares the
    // copy.
    if (size_t(std::count(text.begin(), text.end(), ',')) < kDatesPerLine) return false;
    std::string cut;
    bool changed = false;
    forEachContentLine(text, [&](std::string_view line, int) {
        if (isDateList(line) && cutLine(line, cut))
            changed = true;
        else
            cut.append(line).append("\r\n");
        return true;
    });
    if (changed) *out = std::move(cut);
    return changed;
}

} // namespace pim
