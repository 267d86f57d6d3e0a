#include "theme.h"

#include <algorithm>

namespace today {

namespace {

// Clamping keeps a channel from carrying into its neighbour: a blue of 260 would otherwise set bit
// 8, which belongs to green.
uint32_t pixel(int r, int g, int b) {
    auto clamp = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

struct Gradient {
    int top[3];
    int bottom[3];
};

// A gradient with faint diagonal bands, so an item that does not draw its
// background through the host stands out at once.
void drawPicture(uint32_t* pixels, int width, int height, ThemePicture picture, int scale) {
    static const Gradient night{{46, 92, 168}, {10, 24, 70}};
    static const Gradient dusk{{28, 44, 110}, {120, 58, 64}};
    const Gradient& g = picture == ThemePicture::Dusk ? dusk : night;
    const int period = 16 * scale, width2 = 2 * scale;
    for (int y = 0; y < height; ++y) {
        const int t = height > 1 ? y * 256 / (height - 1) : 0;
        const int r = g.top[0] + (g.bottom[0] - g.top[0]) * t / 256;
        const int gr = g.top[1] + (g.bottom[1] - g.top[1]) * t / 256;
        const int b = g.top[2] + (g.bottom[2] - g.top[2]) * t / 256;
        // A row has two colours; the band's phase moves on by one a pixel.
        const uint32_t plain = pixel(r, gr, b), banded = pixel(r + 8, gr + 8, b + 8);
        uint32_t* row = pixels + size_t(y) * width;
        int phase = y % period;
        for (int x = 0; x < width; ++x) {
            row[x] = phase < width2 ? banded : plain;
            if (++phase == period) phase = 0;
        }
    }
}

COLORREF textColourOn(uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Weighted brightness from 0 to 255: pure green gives 149 and so black text, pure red gives 76
    // and so white.
    return (299 * r + 587 * g + 114 * b) / 1000 >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

} // namespace

Theme::~Theme() { release(); }

void Theme::release() {
    if (dc_) {
        // GDI does not delete a bitmap that is still selected into a DC, so the DC's first bitmap
        // goes back before either is deleted.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
}

bool Theme::create(int width, int height, std::optional<uint32_t> plainColour, ThemePicture picture,
                   int scale) {
    release();
    // Kept before any step that can fail, since resize passes these three back in.
    plainColour_ = plainColour;
    picture_ = picture;
    scale_ = scale;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_ || !bits) return false;
    auto* pixels = static_cast<uint32_t*>(bits);
    if (plainColour) {
        std::fill(pixels, pixels + size_t(width) * height, *plainColour & 0xFFFFFF);
        textColour_ = textColourOn(*plainColour);
    } else {
        drawPicture(pixels, width, height, picture, scale);
        textColour_ = RGB(255, 255, 255);
    }
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return false;
    previous_ = SelectObject(dc_, bitmap_);
    return previous_ != nullptr;
}

void Theme::paintTitleBar(HDC dc, int width, int height) const {
    if (height <= 0) return;
    RECT bar{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(titleBarColour());
    FillRect(dc, &bar, brush);
    DeleteObject(brush);

    LOGFONTW font{};
    // A negative height asks for character height without internal leading; 9 points at 96 dpi is
    // 12 pixels.
    font.lfHeight = -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72);
    font.lfWeight = FW_BOLD;
    lstrcpyW(font.lfFaceName, TEXT("Tahoma"));
    HFONT titleFont = CreateFontIndirectW(&font);
    HGDIOBJ oldFont = titleFont ? SelectObject(dc, titleFont) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));

    RECT text{6, 0, width - 6, height};
    DrawTextW(dc, TEXT("Start"), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    WCHAR time[32] = {};
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &now, nullptr, time, 32) <= 0)
        wsprintfW(time, TEXT("%02d:%02d"), now.wHour, now.wMinute);
    DrawTextW(dc, time, -1, &text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    if (oldFont) SelectObject(dc, oldFont);
    if (titleFont) DeleteObject(titleFont);
}

} // namespace today
