/*
 * Drives an item's window with window messages and checks both its answers and what it asks of its
 * parent. The fixture's parent window plays the host: parentProc logs colour and background
 * requests in parentRecord, which SetUp clears for each test. Fixture tests register the item's
 * class, create the window and then send messages to it. The out-of-memory tests instead call
 * handleMessage directly on ItemWindow subclasses whose hooks throw, to see which failures are
 * absorbed and which reach the caller.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include <todaycmn.h>

#include "data/platform_error.h"
#include "shell/calendar_item.h"
#include "shell/plugin_state.h"
#include "temp_device.h"
#include "wce/host.h"

namespace {

struct ParentRecord {
    std::vector<WPARAM> colourQueries;
    std::vector<TODAYDRAWWATERMARKINFO> backgrounds;
};
// Global because parentProc is a plain callback and gets no pointer to the fixture.
ParentRecord parentRecord;

// Answers the colour query with RGB(1, 2, 3), which the creation test looks for in textColour, and
// the background request with 1 without drawing anything.
LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TODAYM_GETCOLOR) {
        parentRecord.colourQueries.push_back(wParam);
        return RGB(1, 2, 3);
    }
    if (message == TODAYM_DRAWWATERMARK) {
        // Stored by value, since lParam points to a structure of the sender's that need not
        // outlive the message.
        parentRecord.backgrounds.push_back(*reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lParam));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class ItemWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        parentRecord = {};
        WNDCLASSW parentClass = {};
        parentClass.lpfnWndProc = parentProc;
        parentClass.lpszClassName = TEXT("ItemWindowTestHost");
        RegisterClassW(&parentClass);
        parent = CreateWindowExW(0, TEXT("ItemWindowTestHost"), TEXT(""), WS_POPUP | WS_VISIBLE, 0, 0, 240,
                                 320, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        item = new CalendarItem(nullptr, TEXT("ItemWindowTestItem"), TEXT("TestItem"));
        item->setHeight(85);
        pluginState.item = item;
    }
    // Destroying the parent takes the item's child window with it while the item still exists.
    // Both classes go last, because a class cannot be unregistered while a window of it remains.
    void TearDown() override {
        DestroyWindow(parent);
        pluginState.item = nullptr;
        delete item;
        UnregisterClassW(TEXT("ItemWindowTestItem"), nullptr);
        UnregisterClassW(TEXT("ItemWindowTestHost"), nullptr);
    }
    LRESULT query(TODAYLISTITEM* descriptor) {
        return SendMessageW(item->window, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                            reinterpret_cast<WPARAM>(descriptor), 0);
    }

    TempDevice device;
    HWND parent = nullptr;
    CalendarItem* item = nullptr;
};

TEST_F(ItemWindowTest, CreationFetchesTheTextColourAndTheHeightIsReportedOncePerWindow) {
    EXPECT_NE(item->registerClass(itemWindowProc), 0);
    EXPECT_EQ(item->registerClass(itemWindowProc), 0) << "the class exists already";
    ASSERT_TRUE(item->createWindow(parent, WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(item->textColour, RGB(1, 2, 3));
    ASSERT_EQ(parentRecord.colourQueries.size(), 1u);
    EXPECT_EQ(parentRecord.colourQueries[0], WPARAM(0x10000004));
    RECT client;
    GetClientRect(item->window, &client);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));

    TODAYLISTITEM descriptor = {};
    EXPECT_EQ(query(&descriptor), 1);
    EXPECT_EQ(descriptor.cyp, 85u);
    // Cleared so that a second write of 85 would show.
    descriptor.cyp = 0;
    EXPECT_EQ(query(&descriptor), 0);
    EXPECT_EQ(descriptor.cyp, 0u) << "nothing written once the height was reported";

    // The host rebuilds its list: the old window goes, a new one is made.
    HWND first = item->window;
    // The class stays registered, so only the window is made anew. The same item serves both
    // windows, and creating the second one makes the height due for reporting again.
    DestroyWindow(first);
    ASSERT_TRUE(item->createWindow(parent, WS_CHILD | WS_VISIBLE));
    EXPECT_NE(item->window, first);
    EXPECT_EQ(query(&descriptor), 1) << "a new window reports its height again";
    EXPECT_EQ(descriptor.cyp, 85u);
}

// The answer 1 to WM_ERASEBKGND tells the system that the background is taken care of; the other
// messages are answered with 0. The device context is needed only as that message's wParam.
TEST_F(ItemWindowTest, DispatchAnswersAsTheHostExpects) {
    item->registerClass(itemWindowProc);
    ASSERT_TRUE(item->createWindow(parent, WS_CHILD | WS_VISIBLE));
    HWND window = item->window;
    HDC dc = GetDC(window);
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    } cases[] = {
        {WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, 1},
        {WM_WININICHANGE, 0, 0, 0},
        {WM_NOTIFY, 0, 0, 0},
        {WM_TODAYCUSTOM_CLEARCACHE, 0, 0, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 15), 0},
        {WM_LBUTTONUP, 0, MAKELPARAM(30, 15), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageW(window, c.message, c.wParam, c.lParam), c.expected) << "message " << c.message;
    ReleaseDC(window, dc);
}

TEST_F(ItemWindowTest, ShowPaintsAtOnceOverTheHostsBackground) {
    item->registerClass(itemWindowProc);
    ASSERT_TRUE(item->createWindow(parent, WS_CHILD | WS_VISIBLE));
    MoveWindow(item->window, 0, 26, 240, 85, FALSE);
    // Drops whatever creation and the move asked for, so the single request counted below comes
    // from show. No message loop runs here, so a paint left pending would not be seen.
    parentRecord.backgrounds.clear();
    item->show(true);
    ASSERT_EQ(parentRecord.backgrounds.size(), 1u) << "painted before show returned";
    const TODAYDRAWWATERMARKINFO& info = parentRecord.backgrounds[0];
    EXPECT_NE(info.hdc, nullptr);
    EXPECT_EQ(info.hwnd, item->window);
    // The rectangle is in the item's client coordinates: it starts at 0 although the window sits
    // at y = 26 in its parent.
    EXPECT_EQ(info.rc.left, 0);
    EXPECT_EQ(info.rc.top, 0);
    EXPECT_EQ(info.rc.right, 240);
    EXPECT_EQ(info.rc.bottom, 85);
}

TEST_F(ItemWindowTest, AWindowThatCannotBeCreatedStillAsksForTheColour) {
    item->registerClass(itemWindowProc);
    std::string error;
    // Makes window creation fail on purpose. The fault is disarmed before the checks so that it
    // does not reach later calls.
    ASSERT_TRUE(wce::host::armFaults("CreateWindowExW", &error)) << error;
    EXPECT_FALSE(item->createWindow(parent, WS_CHILD | WS_VISIBLE));
    wce::host::disarmFaults();
    EXPECT_EQ(item->window, nullptr);
    EXPECT_EQ(parentRecord.colourQueries.size(), 1u);
    item->show(true); // nothing to show
}

// A refresh hook that runs out of memory, as a reload does when a text cannot
// be made.
class RefreshOutOfMemory : public ItemWindow {
public:
    using ItemWindow::ItemWindow;
    // Counts the call before throwing, so that refreshes includes the failed ones.
    void onQueryRefreshCache(TODAYLISTITEM*, LRESULT*) override {
        ++refreshes;
        if (badAlloc) throw std::bad_alloc();
        throw PlatformError{E_OUTOFMEMORY};
    }
    bool badAlloc = false;
    int refreshes = 0;
};

// Runs without any window, so heightChanged is set by hand to make the height due. Both kinds of
// exception must stay inside handleMessage, with the reply and the height still delivered. The
// second query answers 0 yet calls the hook again, hence two refreshes.
TEST(ItemWindowOutOfMemory, TheHeightReplyOutlivesARefreshThatRunsOutOfMemory) {
    for (bool badAlloc : {false, true}) {
        RefreshOutOfMemory window(nullptr, TEXT("C"), TEXT("W"));
        window.badAlloc = badAlloc;
        window.setHeight(85);
        window.heightChanged = 1;
        TODAYLISTITEM descriptor = {};
        // Starts at a value that is neither answer, so a reply never assigned would fail the check
        // for 1.
        LRESULT reply = -1;
        EXPECT_NO_THROW(reply = window.handleMessage(WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                                                     reinterpret_cast<WPARAM>(&descriptor), 0));
        EXPECT_EQ(reply, 1) << (badAlloc ? "bad_alloc" : "PlatformError");
        EXPECT_EQ(descriptor.cyp, 85u);
        EXPECT_EQ(window.heightChanged, 0);
        EXPECT_EQ(
            window.handleMessage(WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&descriptor), 0),
            0)
            << "the height went out once";
        EXPECT_EQ(window.refreshes, 2);
    }
}

// A content paint that runs out of memory on its first paint only.
class PaintOutOfMemory : public ItemWindow {
public:
    using ItemWindow::ItemWindow;
    void paintContent(HDC) override {
        if (++paints == 1) raiseOutOfMemory();
    }
    int paints = 0;
};

// Unlike the refresh, a failed paint lets its exception out of handleMessage, but only after the
// paint's device context is released. The window's class uses DefWindowProcW, so the item paints
// only when the test calls handleMessage, and paints counts exactly those two calls.
TEST(ItemWindowOutOfMemory, APaintThatRunsOutOfMemoryIsEndedAndTheNextOnePaints) {
    TempDevice device;
    WNDCLASSW plain = {};
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = TEXT("PaintOutOfMemoryTest");
    RegisterClassW(&plain);
    PaintOutOfMemory item(nullptr, TEXT("PaintOutOfMemoryTest"), TEXT("W"));
    item.window = CreateWindowExW(0, TEXT("PaintOutOfMemoryTest"), TEXT(""), WS_POPUP | WS_VISIBLE, 0, 0, 240,
                                  85, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(item.window, nullptr);
    auto liveDcs = [] {
        size_t n = 0;
        for (const auto& object : wce::host::liveObjects())
            if (object.kind == "dc") ++n;
        return n;
    };
    // Compared as a difference, since device contexts may already be alive before the first paint.
    const size_t dcsBefore = liveDcs();

    InvalidateRect(item.window, nullptr, TRUE);
    EXPECT_THROW(item.handleMessage(WM_PAINT, 0, 0), PlatformError);
    EXPECT_EQ(liveDcs(), dcsBefore) << "the paint's device context is released";
    InvalidateRect(item.window, nullptr, TRUE);
    EXPECT_NO_THROW(item.handleMessage(WM_PAINT, 0, 0));
    EXPECT_EQ(item.paints, 2);
    EXPECT_EQ(liveDcs(), dcsBefore);

    DestroyWindow(item.window);
    // Cleared because the handle is dead by now, while the item lives on to the end of the test.
    item.window = nullptr;
    UnregisterClassW(TEXT("PaintOutOfMemoryTest"), nullptr);
}

} // namespace
