/*
 * Lays the text out once, then either measures it or draws it line by line. layOutText resolves
 * prefixes, tabs and wrapping; the code here places each line and passes its segments to textOut.
 * Both paths share the layout and starting y, so the same input returns the same height.
 */
#include "draw_text.h"

#include <algorithm>
#include <optional>

#include "draw_text_layout.h"
#include "text_canvas.h"
#include "text_out.h"
#include "winuser.h"

namespace wce::text {

int drawText(gdi::DcObject& dc, const SelectedFont& font, std::u16string_view text, RECT& rect, UINT format) {
    if (!font.sized) return 0;
    if (text.empty()) {
        // Handled before layout, which would give empty DT_SINGLELINE text one line and so a
        // height.
        if (format & DT_CALCRECT) {
            rect.right = rect.left;
            rect.bottom = rect.top;
        }
        return 0;
    }
    SizedFont& sized = *font.sized;
    const FontMetrics& m = sized.metrics();
    int lineHeight = m.height();
    // The incoming width is the wrap limit, so DT_WORDBREAK needs it set even when DT_CALCRECT
    // later overwrites rect.right.
    std::vector<LaidOutLine> lines = layOutText(sized, text, format, rect.right - rect.left);

    int y = rect.top;
    if (format & DT_SINGLELINE) {
        // Half the rectangle less half the line, each halved on its own,
        // as the reference positions it (a 10-pixel cell and an 11-pixel
        // line start at the cell's top).
        if (format & DT_VCENTER)
            y = rect.top + (rect.bottom - rect.top) / 2 - lineHeight / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lineHeight;
    }
    int top = y;
    int widest = 0;
    for (const LaidOutLine& line : lines)
        widest = std::max(widest, line.width);
    int bottom = top + lineHeight * int(lines.size());

    if (format & DT_CALCRECT) {
        rect.right = rect.left + widest;
        rect.bottom = bottom;
        // Includes any vertical offset: top 0, bottom 40, line height 10 with DT_VCENTER gives y
        // 15 and returns 25.
        return bottom - rect.top;
    }

    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &rect;
    // Only an underlined mnemonic draws here; the text draws itself.
    std::optional<TextCanvas> canvas;
    for (const LaidOutLine& line : lines) {
        // A line that starts inside is still drawn, cut at the edge; skipped lines still count in
        // the result.
        if (clip && y >= rect.bottom) break;
        int x = rect.left;
        if (format & DT_CENTER)
            x = (rect.left + rect.right - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - line.width;
        for (const TextSegment& segment : line.segments)
            textOut(dc, font, x + segment.offset, y, segment.text, nullptr, clip);
        if (line.underlineTo > line.underlineFrom) {
            int underline = y + m.ascent + 1;
            if (!canvas) canvas.emplace(dc, clip);
            canvas->fill(RECT{x + line.underlineFrom, underline, x + line.underlineTo, underline + 1},
                         dc.textColour);
        }
        y += lineHeight;
    }
    return bottom - rect.top;
}

} // namespace wce::text
