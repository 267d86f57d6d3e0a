// The Settings dialog as VarnoToday.dll carries it: its compiled template
// read back through the platform's dialog manager, control by control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "temp_device.h"

namespace {

// One control as the template should define it. Position and size are in dialog units, not pixels,
// and the labels share the id -1.
struct ExpectedControl {
    int id;
    const char* className;
    const char* text;
    int x, y, cx, cy;
    DWORD style;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_GROUP on each label starts a new group. The label between the two pairs of radio buttons
// therefore separates them, and choosing 1007 does not clear 1003 or 1004.
constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;
constexpr DWORD kNumber = kChild | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;

// The rows are in template order, which the test relies on when it walks the child windows; a
// control added to the template needs its row at the same place.
const ExpectedControl kControls[] = {
    {-1, "static", "Appointment view:", 5, 0, 66, 8, kLabel},
    {1003, "button", "Brief", 19, 10, 37, 10, kRadio},
    {1004, "button", "Extended", 19, 22, 47, 10, kRadio},
    {-1, "static", "Display appointments:", 75, 0, 75, 8, kLabel},
    {1007, "button", "All in range", 82, 10, 51, 10, kRadio},
    {1008, "button", "Upcoming only", 82, 22, 66, 10, kRadio},
    {-1, "static", "Appointment frequency coloring:", 7, 33, 141, 8, kLabel},
    {-1, "static", "Yellow for less than:", 17, 45, 72, 8, kLabel},
    {1005, "edit", "", 93, 42, 18, 14, kNumber},
    {-1, "static", "Red for more than:", 17, 59, 72, 8, kLabel},
    {1006, "edit", "", 93, 57, 18, 14, kNumber},
};

// Stands in for the library's own procedure, so nothing fills in or moves the controls and the
// test sees what the template alone produces. The edits are expected to be empty for that reason.
INT_PTR CALLBACK leaveAlone(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

std::string text(HWND window) {
    WCHAR buffer[128] = {};
    int length = GetWindowTextW(window, buffer, 128);
    // A length of 0 means either an empty text or a failure; both give an empty string.
    return wce::narrow(buffer, size_t(length > 0 ? length : 0));
}

std::string lowerClass(HWND window) {
    WCHAR buffer[64] = {};
    int length = GetClassNameW(window, buffer, 64);
    std::string name = wce::narrow(buffer, size_t(length > 0 ? length : 0));
    // Window class names are not case-sensitive, so they are compared in lower case. The cast to
    // unsigned char is needed because tolower is undefined for negative values other than EOF.
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

class SettingsTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryW(u"VarnoToday.dll");
        ASSERT_NE(module, nullptr) << "VarnoToday.dll beside the test";
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(112), RT_DIALOG);
        ASSERT_NE(found, nullptr) << "dialog 112";
        HGLOBAL loaded = LoadResource(module, found);
        ASSERT_NE(loaded, nullptr);
        dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
        ASSERT_NE(dialogTemplate, nullptr);
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }
    // Where the dialog manager puts a template rectangle: origin and size are
    // converted to pixels each on its own, as Windows does.
    static RECT pixels(HWND dialog, int x, int y, int cx, int cy) {
        // The RECT carries width and height in right and bottom through the mapping, and they are
        // added to the origin afterwards. With a base width of 6, x 19 maps to 29 and width 37 to
        // 56, giving a right edge of 85; mapping the edge 56 directly would give 84.
        RECT r{x, y, cx, cy};
        MapDialogRect(dialog, &r);
        return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
    }

    TempDevice device;
    HMODULE module = nullptr;
    LPCDLGTEMPLATEW dialogTemplate = nullptr;
};

TEST_F(SettingsTemplateTest, TheDialogAndEveryControlAreAsDesigned) {
    EXPECT_EQ(dialogTemplate->style, DWORD(0x80C80040));
    // The template's own count of controls, checked before any window exists.
    EXPECT_EQ(dialogTemplate->cdit, WORD(std::size(kControls)));
    EXPECT_EQ(dialogTemplate->x, 0);
    EXPECT_EQ(dialogTemplate->y, 0);
    EXPECT_EQ(dialogTemplate->cx, 151);
    EXPECT_EQ(dialogTemplate->cy, 151);

    HWND dialog = CreateDialogIndirectParamW(module, dialogTemplate, nullptr, leaveAlone, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog), "Settings");
    RECT client{};
    GetClientRect(dialog, &client);
    // The template's size describes the client area; caption and frame are added outside it.
    EXPECT_EQ(describe(client), describe(pixels(dialog, 0, 0, 151, 151))) << "client area of 151 x 151 units";

    LOGFONTW font{};
    ASSERT_GT(GetObjectW(HFONT(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font, &font), 0);
    EXPECT_EQ(wce::narrow(font.lfFaceName), "Tahoma");
    HDC screen = GetDC(nullptr);
    // A negative lfHeight asks for a character height without internal leading. At 96 dpi, 8
    // points give 8 * 96 / 72 = 10.67, rounded to -11.
    EXPECT_EQ(font.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72)) << "8 points";
    ReleaseDC(nullptr, screen);

    size_t index = 0;
    // The dialog manager creates the controls in template order, each below the one before in the
    // z-order, so going from the first child to the next repeats the order of kControls.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
        // Has to be fatal, since the next line would otherwise index past the end of the table.
        ASSERT_LT(index, std::size(kControls)) << "more controls than designed";
        const ExpectedControl& want = kControls[index];
        SCOPED_TRACE("control " + std::to_string(index) + " \"" + want.text + "\"");
        // The template stores ids in 16 bits, so a label's -1 can come back as 65535; the cast to
        // short turns it into -1 again.
        EXPECT_EQ(short(GetDlgCtrlID(child)), want.id);
        EXPECT_EQ(lowerClass(child), want.className);
        EXPECT_EQ(text(child), want.text);
        EXPECT_EQ(DWORD(GetWindowLongW(child, GWL_STYLE)), want.style)
            << std::hex << "got 0x" << DWORD(GetWindowLongW(child, GWL_STYLE)) << ", expected 0x"
            << want.style;
        RECT placed{};
        GetWindowRect(child, &placed);
        // The window rectangle is in screen coordinates, so both corners are moved into the
        // dialog's client area, where the expected rectangle is measured.
        POINT corners[2] = {{placed.left, placed.top}, {placed.right, placed.bottom}};
        ScreenToClient(dialog, &corners[0]);
        ScreenToClient(dialog, &corners[1]);
        RECT local{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        EXPECT_EQ(describe(local), describe(pixels(dialog, want.x, want.y, want.cx, want.cy)))
            << "units " << want.x << "," << want.y << " " << want.cx << " x " << want.cy;
    }
    // Catches a walk that ended early; together with the check at the top of the loop it requires
    // exactly as many controls as the table has rows.
    EXPECT_EQ(index, std::size(kControls));
    DestroyWindow(dialog);
}

} // namespace
