// One content line of a component (folds joined): its name, parameters and
// value, and whether it is well formed. Both the first look at an event and
// its full reading cut lines here, so that a line one of them drops, the
// other drops too, with the same words.
//
// A line is broken when it is no content line at all (no name, no colon, a
// parameter without "=" or with an open quote) or when a property that needs
// a value has none. A broken line is left out on its own; the rest of the
// component still counts. Names the store does not know (x-names and other
// iana-tokens) are well formed and simply not read, as RFC 5545 asks.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pim {

// The properties the store reads; every other name is Other.
enum class PropertyName {
    Other,
    Begin,
    End,
    Dtstart,
    Dtend,
    Duration,
    Summary,
    Uid,
    Rrule,
    Rdate,
    Exdate,
    RecurrenceId,
    Sequence,
    Dtstamp,
    LastModified,
};

struct ContentLine {
    std::string_view name;       // as written
    std::string_view parameters; // from the first ';' up to the value's ':', or empty
    std::string_view value;      // blanks at either end removed
    PropertyName property = PropertyName::Other;

    // The value of the first parameter of that name (any case), without its
    // quotes; nothing when the line has none.
    std::optional<std::string_view> parameter(std::string_view name) const;
    // Whether the line has parameters other than those named.
    bool onlyParameters(std::initializer_list<std::string_view> names) const;
};

// Names are ASCII: their case is folded without the C locale's tables.
inline char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Letters of the two compared without regard to case.
bool sameName(std::string_view a, std::string_view b);

// Empty text when the line is well formed (then *line is filled in), else
// what is wrong with it.
std::string splitContentLine(std::string_view text, ContentLine* line);

// What a warning calls the line: its name when it has one, else the start of
// its text in quotes.
std::string lineLabel(std::string_view text);

} // namespace pim
