/*
 * Draws the item in a fixed order, icon, bitmap, label and rule, onto a device context that the
 * caller owns. The helpers make the GDI objects they need and release them before returning, so
 * repeated paints do not pile up handles. A missing icon or bitmap leaves out just that piece. The
 * label's transparent background mode stays set on the context, and the rule drawn after it relies
 * on that for the gaps between its dashes.
 */
#include "item_paint.h"

#include "testplugin_layout.h"

namespace {

void drawIcon(HINSTANCE module, HDC dc) {
    auto icon =
        static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_TESTPLUGIN), IMAGE_ICON, 16, 16, 0));
    if (!icon) return;
    DrawIconEx(dc, TESTPLUGIN_ICON_X, TESTPLUGIN_ICON_Y, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
}

void drawBitmap(HINSTANCE module, HDC dc) {
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_TESTPLUGIN));
    if (!bitmap) return;
    HDC memory = CreateCompatibleDC(dc);
    if (memory) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(dc, TESTPLUGIN_BITMAP_X, TESTPLUGIN_BITMAP_Y, TESTPLUGIN_BITMAP_WIDTH,
               TESTPLUGIN_BITMAP_HEIGHT, memory, 0, 0, SRCCOPY);
        // A bitmap still selected into a context cannot be deleted, so the old one goes back
        // first.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    DeleteObject(bitmap);
}

void drawLabel(HDC dc, int width, COLORREF colour, LPCWSTR label) {
    LOGFONTW description{};
    // A negative height asks for character height without internal leading. Eight points at 96
    // dots per inch give MulDiv(8, 96, 72) = 11, so -11.
    description.lfHeight = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    description.lfWeight = FW_BOLD;
    lstrcpyW(description.lfFaceName, TEXT("Tahoma"));
    HFONT font = CreateFontIndirectW(&description);
    // Without a font the label is still drawn, in whatever font the context already has.
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT area{TESTPLUGIN_LABEL_LEFT, 2, width - 4, 22};
    DrawTextW(dc, label, -1, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    if (previous) SelectObject(dc, previous);
    if (font) DeleteObject(font);
}

void drawRule(HDC dc, int width, COLORREF colour) {
    // Dashed styles need a pen no wider than one device unit, and width 0 gives one pixel.
    HPEN pen = CreatePen(PS_DASH, 0, colour);
    if (!pen) return;
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, 4, TESTPLUGIN_DASH_Y, nullptr);
    LineTo(dc, width - 4, TESTPLUGIN_DASH_Y);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

} // namespace

void paintTestItem(HINSTANCE module, HWND window, HDC dc, COLORREF textColour, LPCWSTR label) {
    RECT client{};
    GetClientRect(window, &client);
    drawIcon(module, dc);
    drawBitmap(module, dc);
    drawLabel(dc, client.right, textColour, label);
    drawRule(dc, client.right, textColour);
}
