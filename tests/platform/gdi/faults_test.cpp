/*
 * Runs a table of GDI calls with a fault armed for each by name and checks that the call reports
 * its failure value. For every entry the loop arms the fault, runs the call and disarms it again,
 * so one entry's fault does not reach the next. A last MulDiv shows that normal results return.
 */
#include <functional>

#include "gdi_test_support.h"
#include "wce/host.h"

using namespace gditest;

namespace {

// Each entry point checks its own name first and then returns its
// documented failure value.
TEST(GdiFaults, ArmedEntryPointsFailWithTheirFailureValue) {
    // The canvas and pen are made before anything is armed, since their setup uses entry points
    // that the table makes fail.
    Canvas canvas(4, 4, 0);
    HPEN pen = CreatePen(PS_SOLID, 0, 0);
    RECT r{0, 0, 2, 2};
    struct Case {
        const char* name;
        // Returns true when the call gave its failure value; the lambdas that use canvas, pen or r
        // hold references to them.
        std::function<bool()> failed;
    } cases[] = {
        {"CreateCompatibleDC", [] { return CreateCompatibleDC(nullptr) == nullptr; }},
        {"SelectObject", [&] { return SelectObject(canvas.dc, pen) == nullptr; }},
        {"BitBlt", [&] { return !BitBlt(canvas.dc, 0, 0, 1, 1, canvas.dc, 1, 1, SRCCOPY); }},
        {"CreatePen", [] { return CreatePen(PS_DASH, 0, 0) == nullptr; }},
        {"CreateDIBSection",
         [] {
             BITMAPINFO info{};
             info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
             return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0) == nullptr;
         }},
        {"GetDeviceCaps", [&] { return GetDeviceCaps(canvas.dc, LOGPIXELSY) == 0; }},
        {"SetBkMode", [&] { return SetBkMode(canvas.dc, TRANSPARENT) == 0; }},
        {"LineTo", [&] { return !LineTo(canvas.dc, 3, 3); }},
        {"FillRect", [&] { return FillRect(canvas.dc, &r, GetSysColorBrush(COLOR_WINDOW)) == 0; }},
        {"GetSysColor", [] { return GetSysColor(COLOR_WINDOW) == 0; }},
        {"DrawIconEx", [&] { return !DrawIconEx(canvas.dc, 0, 0, nullptr, 0, 0, 0, nullptr, DI_NORMAL); }},
        {"MulDiv", [] { return MulDiv(7, 96, 72) == -1; }},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(wce::host::armFaults(c.name, &error)) << error;
        EXPECT_TRUE(c.failed()) << c.name << " did not fail while armed";
        wce::host::disarmFaults();
    }
    // 672 / 72 = 9.33 gives 9, clearly apart from the -1 expected while armed.
    EXPECT_EQ(MulDiv(7, 96, 72), 9) << "disarmed again";
    DeleteObject(pen);
}

} // namespace
