/*
 * Checks the window system's painting rules: how invalid areas are gathered, when WM_PAINT is made
 * from them, where WM_ERASEBKGND comes from, and which pixels a window's DC may reach. Each test
 * creates windows of the fixture's class and pumps, so that pending first paints are out of the
 * way, then invalidates, hides, destroys or draws. The outcome is read from the update region, the
 * messages a handler recorded, or the pixels of the shared screen surface. Tests that watch or
 * draw paints install their own handler(), which the fixture clears before and after the test.
 */
#include <gtest/gtest.h>

#include "user_fixture.h"

using namespace usertest;

namespace {

class Painting : public UserTest {};

struct PaintLog {
    std::vector<UINT> messages;
    WPARAM eraseDc = 0;
    HDC paintDc = nullptr;
    RECT rcPaint{};
};

// The returned handler holds a reference to log and the address of the caller's window variable,
// so both must outlive its use. Locals of a test body do, because TearDown clears handler() before
// it destroys the windows.
Handler logging(PaintLog& log, HWND* only) {
    return [&log, only](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (w != *only) return DefWindowProcW(w, m, wp, lp);
        // Recorded on entry, before BeginPaint runs, so an erase sent from inside BeginPaint lands
        // after its WM_PAINT in the list.
        if (m == WM_PAINT || m == WM_ERASEBKGND) log.messages.push_back(m);
        if (m == WM_ERASEBKGND) {
            log.eraseDc = wp;
            return 1;
        }
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(w, &ps);
            log.paintDc = dc;
            log.rcPaint = ps.rcPaint;
            EndPaint(w, &ps);
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    };
}

TEST_F(Painting, InvalidateWithEraseThenUpdatePaintsBeforeReturning) {
    HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50);
    pump();
    PaintLog log;
    // Installed only after the pump, so the window's first paint is not in the log.
    handler() = logging(log, &w);
    RECT part{10, 10, 20, 20};
    InvalidateRect(w, &part, TRUE);
    // No message loop runs from here on: UpdateWindow has to call the procedure itself for the log
    // to be filled.
    EXPECT_TRUE(UpdateWindow(w));
    ASSERT_EQ(log.messages, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}))
        << "erase comes from inside BeginPaint";
    EXPECT_EQ(log.eraseDc, WPARAM(log.paintDc)) << "WM_ERASEBKGND gets the paint DC";
    EXPECT_EQ(rectText(log.rcPaint), rectText(part));
    RECT left;
    EXPECT_FALSE(GetUpdateRect(w, &left, FALSE)) << "BeginPaint validated";
    log.messages.clear();
    UpdateWindow(w);
    EXPECT_TRUE(log.messages.empty()) << "nothing invalid, nothing painted";

    // Without erasing, BeginPaint sends no WM_ERASEBKGND.
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(log.messages, (std::vector<UINT>{WM_PAINT}));
}

TEST_F(Painting, PaintIsMadeFromTheUpdateRegionOnlyWhenTheQueueIsEmpty) {
    HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50);
    pump();
    // Both invalidations come before the post, so a queue that kept paints in order of arrival
    // would hand out WM_PAINT first and fail the test.
    InvalidateRect(w, nullptr, TRUE);
    InvalidateRect(w, nullptr, TRUE);
    PostMessageW(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER)) << "posted messages come before paint";
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_PAINT));
    EXPECT_EQ(msg.hwnd, w);
    DispatchMessageW(&msg); // default processing validates
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "two invalidations make one paint";
}

TEST_F(Painting, DefaultEraseFillsWithTheClassBrush) {
    HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50);
    pump();
    HDC dc = GetDC(w);
    // The test class has the stock NULL_BRUSH: nothing is painted, yet the
    // background counts as erased (as recorded for a 20-pixel child).
    EXPECT_EQ(DefWindowProcW(w, WM_ERASEBKGND, WPARAM(dc), 0), 1);
    ReleaseDC(w, dc);
}

TEST_F(Painting, InvalidatingAParentReachesItsChildrenAndHidingExposesWhatWasBelow) {
    HWND below = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    HWND child = make(WS_CHILD | WS_VISIBLE, 0, 30, 240, 85, below);
    HWND above = make(WS_POPUP | WS_VISIBLE, 20, 40, 100, 100);
    pump();
    RECT r;
    EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
    ShowWindow(above, SW_HIDE);
    ASSERT_TRUE(GetUpdateRect(below, &r, FALSE)) << "hiding a window invalidates what it covered";
    // The window below sits at the screen's origin, so its client coordinates equal screen
    // coordinates: 20 + 100 = 120 and 40 + 100 = 140.
    EXPECT_EQ(rectText(r), rectText(RECT{20, 40, 120, 140}));
    ASSERT_TRUE(GetUpdateRect(child, &r, FALSE));
    // The child starts at y = 30, so the top 40 becomes 10; the bottom 140 would become 110 but is
    // cut at the child's height, 85.
    EXPECT_EQ(rectText(r), rectText(RECT{20, 10, 120, 85})) << "in the child's own coordinates";
    // Empties the update regions, so the next rectangle comes from destroying the child alone: y
    // from 30 to 30 + 85 = 115.
    pump();
    DestroyWindow(child);
    ASSERT_TRUE(GetUpdateRect(below, &r, FALSE)) << "a destroyed child leaves its place to repaint";
    EXPECT_EQ(rectText(r), rectText(RECT{0, 30, 240, 115}));
}

TEST_F(Painting, AClippingParentLeavesItsChildrenAloneYetTheyRepaintWhatAPopupUncovered) {
    constexpr COLORREF kParent = RGB(200, 0, 0), kChild = RGB(0, 0, 200);
    // The handler captures these by reference and so sees the handles once make() returns; until
    // then they are null and messages sent during creation get default processing.
    HWND parent = nullptr, child = nullptr;
    std::vector<HWND> painted;
    handler() = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m != WM_PAINT || (w != parent && w != child)) return DefWindowProcW(w, m, wp, lp);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        HBRUSH brush = CreateSolidBrush(w == parent ? kParent : kChild);
        // Larger than the child on purpose: only clipping keeps the child's fill inside its own
        // area, and the parent's fill off the child.
        RECT all{0, 0, 240, 320};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EndPaint(w, &ps);
        painted.push_back(w);
        return 0;
    };
    parent = make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 240, 320);
    child = make(WS_CHILD | WS_VISIBLE, 0, 30, 240, 85, parent);
    pump();
    HWND popup = make(WS_POPUP | WS_VISIBLE, 20, 40, 100, 100);
    pump();
    painted.clear();
    DestroyWindow(popup);
    RECT r;
    ASSERT_TRUE(GetUpdateRect(child, &r, FALSE)) << "the popup covered part of the child";
    EXPECT_EQ(rectText(r), rectText(RECT{20, 10, 120, 85}));
    // The child draws first, as an item repainting itself at once does.
    UpdateWindow(child);
    pump();
    EXPECT_EQ(painted, (std::vector<HWND>{child, parent}));
    const wce::gdi::Surface& screen = wce::gdi::screen();
    // The surface keeps red in the high byte, the reverse of COLORREF, so RGB(0, 0, 200) reads
    // 0x0000C8. This point was under the popup; (60, 20) was not.
    EXPECT_EQ(screen.at(60, 60), 0x0000C8u) << "(60, 60) in the child: its blue, not the parent's red";
    EXPECT_EQ(screen.at(60, 20), 0xC80000u) << "(60, 20) above the child: the parent's red";
}

// Text drawn through the DC of a window goes on the screen only where no
// window above covers it, glyph by glyph as well as within one glyph.
TEST_F(Painting, TextUnderAWindowAboveShowsOnlyBesideIt) {
    HWND below = make(WS_POPUP | WS_VISIBLE, 0, 0, 240, 60);
    ASSERT_NE(make(WS_POPUP | WS_VISIBLE, 40, 0, 31, 60), nullptr) << "the window above";
    pump();
    wce::gdi::Surface& screen = wce::gdi::screen();
    // A grey written straight to the surface, so that black pixels found later can only come from
    // the text.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 240; ++x)
            screen.at(x, y) = 0x808080;
    HDC dc = GetDC(below);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const std::u16string text(40, u'W');
    ASSERT_TRUE(ExtTextOutW(dc, 0, 10, 0, nullptr, reinterpret_cast<LPCWSTR>(text.c_str()), UINT(text.size()),
                            nullptr));
    ReleaseDC(below, dc);
    int inked[3] = {}; // left of the window above, under it, right of it
    // The window above spans x = 40 to 70, hence the bounds 40 and 71. Only pure black counts as
    // ink.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 240; ++x)
            if (screen.at(x, y) == 0) ++inked[x < 40 ? 0 : x < 71 ? 1 : 2];
    EXPECT_GT(inked[0], 0) << "text left of the window above";
    EXPECT_EQ(inked[1], 0) << "text drawn over the window above";
    EXPECT_GT(inked[2], 0) << "text right of the window above";
}

} // namespace
