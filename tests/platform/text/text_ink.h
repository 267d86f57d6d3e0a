// Reading what a text call drew: the box around the text-coloured pixels.
#pragma once
#include <cstdint>
#include <string>

#include "pixel_report.h"
#include "text_dc.h"

constexpr COLORREF kInk = 0x0076480C;    // RGB(12,72,118), as the reference recordings
constexpr uint32_t kInkPixel = 0x0C4876; // the same colour as a surface pixel
constexpr uint32_t kPaper = 0xFFFFFF;

inline RECT drawnBox(TextDc& dc) { return inkBox(dc, dc.width(), dc.height(), kPaper); }

inline int drawText(TextDc& dc, const std::u16string& text, RECT rect, UINT flags, RECT* after = nullptr) {
    int height = DrawTextW(dc.dc(), reinterpret_cast<LPCWSTR>(text.c_str()), -1, &rect, flags);
    if (after) *after = rect;
    return height;
}

inline SIZE extentOf(TextDc& dc, const std::u16string& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc.dc(), reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &size);
    return size;
}
