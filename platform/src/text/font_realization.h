// From a font description to the sized font that draws it. Fonts of the
// same description share one sized font and so one glyph cache.
#pragma once
#include <memory>

#include "sized_font.h"
#include "wingdi.h"

namespace wce::text {

// Null only when no font file can be opened at all.
std::shared_ptr<SizedFont> realizeFont(const LOGFONTW& font);

// What a DC draws with when no font is selected: Tahoma at 8 points,
// normal weight, at the screen's resolution.
LOGFONTW defaultLogFont();
std::shared_ptr<SizedFont> defaultFont();

} // namespace wce::text
