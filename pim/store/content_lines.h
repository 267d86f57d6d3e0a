// Hands one component's text to libical. libical's own string reader looks
// for the end of the current line again for every 1 KiB piece it takes, so a
// long line costs the square of its length; this reader finds each line end
// once and gives libical the same pieces.
#pragma once
#include <string_view>

#include <libical/ical.h>

namespace pim {

// The component the text holds, as icalparser_parse_string would give it
// (the text ends at its first NUL byte, as a C string would); null when
// libical finds none. The caller frees it.
icalcomponent* parseComponentText(std::string_view text);

} // namespace pim
