// DrawTextW on a DC object: lay the text out in the rectangle, draw it
// clipped to the rectangle, or only measure it (DT_CALCRECT).
#pragma once
#include <string_view>

#include "font_object.h"
#include "gdi/dc.h"

namespace wce::text {

// Returns the height of the text as DrawTextW does: from the rectangle's top
// to the bottom of the last line. With DT_CALCRECT rect receives the
// measured extent and nothing is drawn.
int drawText(gdi::DcObject& dc, const SelectedFont& font, std::u16string_view text, RECT& rect, UINT format);

} // namespace wce::text
