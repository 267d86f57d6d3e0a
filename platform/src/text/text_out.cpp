#include "text_out.h"

#include <vector>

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

    std::vector<int> pens(text.size() + 1, x);
    for (size_t i = 0; i < text.size(); ++i)
        pens[i + 1] = pens[i] + (dx ? dx[i] : sized.glyph(text[i]).drawAdvance);
    int right = pens.back();

    if (dc.bkMode == OPAQUE && right > x) canvas.fill(RECT{x, y, right, y + m.height()}, dc.bkColour);
    int baseline = y + m.ascent;
    for (size_t i = 0; i < text.size(); ++i)
        canvas.glyph(sized.glyph(text[i]), pens[i], baseline, dc.textColour);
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
