// One paint's worth of GDI work, as the month grid does it: a memory DC,
// 50 copies of 13 x 10 mark bitmaps loaded from the module's resources, and
// 100 two-digit day numbers in the 7-point Tahoma title font.
#include <benchmark/benchmark.h>

#include <windows.h>

#include "paintbench_ids.h"

namespace {

constexpr int kBlits = 50;
// Numbers run from 00 to 99, so the two digits drawn for each are distinct within one pass.
constexpr int kNumbers = 100;

// Members are initialised in declaration order, and the later ones depend on it: SelectObject
// needs both the DC and the bitmap made above it.
struct PaintFixture {
    HMODULE module = LoadLibraryW(u"paintbench.dll");
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateBitmap(240, 85, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(target, surface);
    HFONT font = nullptr;
    PaintFixture() {
        LOGFONTW description{};
        // A negative height asks for character height rather than cell height. At 96 dots per
        // inch, 7 points give MulDiv(7, 96, 72) = 9, so -9.
        description.lfHeight = -MulDiv(7, GetDeviceCaps(target, LOGPIXELSY), 72);
        const char16_t face[] = u"Tahoma";
        for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i)
            description.lfFaceName[i] = face[i];
        font = CreateFontIndirectW(&description);
    }
    ~PaintFixture() {
        // A bitmap cannot be deleted while selected into a DC, so the original one goes back
        // first.
        SelectObject(target, previous);
        DeleteObject(surface);
        DeleteObject(font);
        DeleteDC(target);
        if (module) FreeLibrary(module);
    }
};

// Loads and frees the bitmap on each call, so the resource loading is part of the measured time
// along with the blit.
void copyMark(HDC dc, HINSTANCE module, int id, int x, int y) {
    HDC memory = CreateCompatibleDC(dc);
    auto bitmap =
        static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, 13, 10, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void BM_PaintSizedGdiWorkload(benchmark::State& state) {
    PaintFixture paint;
    if (!paint.module || !paint.font) {
        state.SkipWithError("paintbench.dll or the Tahoma font could not be loaded");
        return;
    }
    const int marks[] = {IDB_MARK_LOW, IDB_MARK_MID, IDB_MARK_HIGH};
    for (auto _ : state) {
        HGDIOBJ oldFont = SelectObject(paint.target, paint.font);
        SetBkMode(paint.target, TRANSPARENT);
        // The grid has 7 columns and 6 rows, so index 42 wraps to the first cell. Index 45 takes
        // mark 0 at x = 2 + 14 * 3 = 44, y = 14.
        for (int i = 0; i < kBlits; ++i)
            copyMark(paint.target, paint.module, marks[i % 3], 2 + 14 * (i % 7), 14 + 11 * ((i / 7) % 6));
        for (int i = 0; i < kNumbers; ++i) {
            WCHAR text[3] = {WCHAR(u'0' + (i / 10) % 10), WCHAR(u'0' + i % 10), 0};
            RECT cell{4 + 14 * (i % 7), 14 + 11 * ((i / 7) % 6), 15 + 14 * (i % 7), 24 + 11 * ((i / 7) % 6)};
            DrawTextW(paint.target, text, 2, &cell, DT_SINGLELINE | DT_VCENTER);
        }
        // Leaves the fixture's font unselected after each pass, so the destructor can delete it.
        SelectObject(paint.target, oldFont);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kBlits + kNumbers));
}
BENCHMARK(BM_PaintSizedGdiWorkload)->Unit(benchmark::kMicrosecond);

} // namespace
