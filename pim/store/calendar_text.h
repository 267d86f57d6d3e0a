// The bytes of a calendar file made into the text the reader cuts into
// lines: UTF-8, every line ending in LF. A byte-order mark says UTF-16
// (either byte order), which is converted, or UTF-8, which is dropped; lines
// that end in CR alone are given CR LF, as the other programs that write
// such files mean them.
#pragma once
#include <string>

namespace pim {

std::string calendarText(std::string bytes);

} // namespace pim
