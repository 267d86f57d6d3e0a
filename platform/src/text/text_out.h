// One line of text drawn at a point: the core of ExtTextOutW, which
// DrawTextW uses for each of its lines.
#pragma once
#include <string_view>

#include "font_object.h"
#include "gdi/dc.h"

namespace wce::text {

// The width GetTextExtentPoint32W gives the text.
int measure(SizedFont& font, std::u16string_view text);

// Draws text with the top-left corner of its cell at logical (x, y): the
// cell's background in the DC's background colour when its mode is OPAQUE,
// then the glyphs in its text colour, with the font's underline and
// strike-out. dx, when given, holds the pen advance of every character.
// clip, when given, is a logical rectangle that nothing is drawn outside of.
void textOut(gdi::DcObject& dc, const SelectedFont& font, int x, int y, std::u16string_view text,
             const int* dx, const RECT* clip);

} // namespace wce::text
