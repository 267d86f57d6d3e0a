/*
 * Copies a window's pixels into a Picture. Pending paints are handled first, then the area is
 * blitted from the window's DC into a 32-bit bitmap whose memory can be read directly. Failures
 * after GetDC fall through to one cleanup at the end, so what was obtained is given back on each
 * path.
 */
#include "screen_capture.h"

#include <cstring>

namespace today {

namespace {

// Posted messages come before paints, and the script keeps posting its next
// step, so windows invalidated by the last command (a dialog that just
// opened) would otherwise be captured before they drew.
void paintPendingWindows() {
    // The filter takes paint messages only, so posted script steps and input stay queued in their
    // order. A paint message returns until its window is validated, so the loop relies on window
    // procedures doing that.
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(&message);
}

} // namespace

bool captureWindow(HWND window, int width, int height, Picture* picture, std::string* error) {
    paintPendingWindows();
    if (width <= 0 || height <= 0) {
        *error = "nothing to capture: the area is " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    HDC source = GetDC(window);
    if (!source) {
        *error = "GetDC failed";
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, the row order of Picture; a positive one would
    // turn the image upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // With four bytes a pixel the rows need no padding, so one memcpy can take the whole image.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bool ok = false;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!memory) {
        *error = "CreateCompatibleDC failed";
    } else if (!bitmap || !bits) {
        *error = "CreateDIBSection failed";
    } else {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        if (!previous) {
            *error = "SelectObject failed";
        } else if (!BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY)) {
            *error = "BitBlt failed";
        } else {
            picture->width = width;
            picture->height = height;
            picture->pixels.resize(size_t(width) * height);
            std::memcpy(picture->pixels.data(), bits, picture->pixels.size() * sizeof(uint32_t));
            // The fourth byte of each pixel carries no colour and may hold anything; clearing it
            // keeps comparisons of pictures to the colours.
            for (uint32_t& p : picture->pixels)
                p &= 0xFFFFFF;
            ok = true;
        }
        // The bitmap must be out of the DC before it is deleted, so the old one goes back first.
        if (previous) SelectObject(memory, previous);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(window, source);
    return ok;
}

} // namespace today
