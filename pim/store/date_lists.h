// libical keeps no more than 500 values of one comma-separated list and
// drops the rest without a word. EXDATE and RDATE lists of any length are
// cut here into lines of fewer values, each with the parameters of the line
// it came from, before libical reads the component (only zones are read by
// libical).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pim {

// Values a line keeps after cutting, well within what libical reads whole.
constexpr size_t kDatesPerLine = 400;

// False when no EXDATE or RDATE line of text holds more than kDatesPerLine
// values; else true, and out is text with each such line cut (every other
// line unfolded, as libical would read it anyway).
bool cutLongDateLists(std::string_view text, std::string* out);

} // namespace pim
