// How DrawTextW breaks a text into lines: mnemonic prefixes, hard line
// breaks, word wrapping and tab stops, measured in the font's widths.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "sized_font.h"
#include "windef.h"

namespace wce::text {

struct TextSegment {
    int offset = 0; // from the line's left edge
    std::u16string text;
};

struct LaidOutLine {
    std::vector<TextSegment> segments; // more than one only where tabs expand
    int width = 0;
    // The mnemonic character's underline, [underlineFrom, underlineTo) from
    // the line's left edge; none when underlineTo <= underlineFrom.
    int underlineFrom = 0;
    int underlineTo = 0;
};

// format: the DT_ flags; wrapWidth: the rectangle's width, used with
// DT_WORDBREAK.
std::vector<LaidOutLine> layOutText(SizedFont& font, std::u16string_view text, UINT format, int wrapWidth);

} // namespace wce::text
