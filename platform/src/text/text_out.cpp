/*
 * Measures and draws one line of text, placing characters from left to right. textOut walks the
 * text twice: the first pass finds the right edge, which the background and the two line bars
 * need, and the second draws the glyphs. Both passes share one step rule, so the bars end where
 * the pen does.
 */
#include "text_out.h"

#include "text_canvas.h"

namespace wce::text {

int measure(SizedFont& font, std::u16string_view text) {
    int width = 0;
    for (char16_t c : text)
        width += font.advance(c);
    return width;
}

void textOut(gdi::DcObject& dc, const SelectedFont& font, int x, int y, std::u16string_view text,
             const int* dx, const RECT* clip) {
    if (!font.sized) return;
    SizedFont& sized = *font.sized;
    const FontMetrics& m = sized.metrics();
    TextCanvas canvas(dc, clip);

    // A caller's dx replaces the glyph's own advance: x = 5 with dx {10, 8} puts the glyphs at 5
    // and 15 and the right edge at 23.
    auto step = [&](size_t i, const Glyph& glyph) { return dx ? dx[i] : glyph.drawAdvance; };
    int right = x;
    for (size_t i = 0; i < text.size(); ++i)
        right += step(i, sized.glyph(text[i]));

    // The background has to go down before the glyphs, or it would cover them.
    if (dc.bkMode == OPAQUE && right > x) canvas.fill(RECT{x, y, right, y + m.height()}, dc.bkColour);
    int baseline = y + m.ascent;
    int pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = sized.glyph(text[i]);
        canvas.glyph(glyph, pen, baseline, dc.textColour);
        pen += step(i, glyph);
    }
    if (font.underline) {
        int top = baseline + m.underlinePosition;
        canvas.fill(RECT{x, top, right, top + m.underlineThickness}, dc.textColour);
    }
    if (font.strikeOut) {
        int top = baseline - m.strikeoutPosition;
        canvas.fill(RECT{x, top, right, top + m.underlineThickness}, dc.textColour);
    }
}

} // namespace wce::text
