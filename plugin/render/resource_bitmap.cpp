/*
 * The bitmap is selected into a memory context, copied to the target, then deselected before
 * deletion, because a bitmap still selected into a context cannot be deleted.
 */
#include "resource_bitmap.h"

void copyResourceBitmap(HINSTANCE instance, HDC dc, int resourceId, int x, int y, int width, int height) {
    HDC memory = CreateCompatibleDC(dc);
    auto bitmap = static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}
