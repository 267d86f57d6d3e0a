// The Settings dialog procedure on the library's own template: how it hands
// the dialog to the shell, which messages it takes, and what Done and closing
// store.
#include <gtest/gtest.h>

#include <string>

#include "plugin_log_fixture.h"
#include "settings/settings_dialog.h"
#include "shell/calendar_item.h"

namespace {

// The value of WM_NCLBUTTONUP, the release of the left button over a window's non-client area such
// as its caption.
constexpr UINT kNcLButtonUp = 0x00A2;

// Returns at most 31 characters. The buffer starts zeroed, so a control without text gives an
// empty string.
std::string controlText(HWND dialog, int id) {
    WCHAR text[32] = {};
    GetDlgItemTextW(dialog, id, text, 32);
    return wce::narrow(text);
}

// Check marks of 1003, 1004, 1007, 1008 and the texts of the two edits.
std::string shown(HWND dialog) {
    // The signs follow the order of the ids: with 1004 and 1008 checked and 5 and 9 in the edits,
    // the result is "-+-+ 5 9".
    std::string state;
    for (int id : {1003, 1004, 1007, 1008})
        state += IsDlgButtonChecked(dialog, id) == BST_CHECKED ? "+" : "-";
    return state + " " + controlText(dialog, 1005) + " " + controlText(dialog, 1006);
}

class SettingsDialogTest : public PluginLogFixture {
protected:
    // Leaves the same known values in memory and in the registry, so a test can tell which of the
    // two a dialog action changed. The item has to be constructed before the two saves.
    void SetUp() override {
        PluginLogFixture::SetUp();
        wce::host::setScreen(240, 320, 96);
        module = LoadLibraryW(wce::widen(std::string(WCE_BIN_DIR) + "/VarnoToday.dll").c_str());
        ASSERT_NE(module, nullptr) << "VarnoToday.dll is built beside the tests";
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(112), RT_DIALOG);
        ASSERT_NE(found, nullptr);
        // The pointer refers to memory of the loaded module and is valid until TearDown frees the
        // library.
        dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(module, found)));
        ASSERT_NE(dialogTemplate, nullptr);
        item = std::make_unique<CalendarItem>(module, TEXT("C"), TEXT("W")); // the settings key
        itemSettings.LowLimit = 5;
        itemSettings.HighLimit = 9;
        itemSettings.CalendarView = 1;
        itemSettings.NotesView = 0;
        itemSettings.Upcoming = 1;
        // The view is saved by a call of its own, apart from the four values the dialog edits.
        saveCalendarView();
        saveDialogSettings();
    }
    void TearDown() override {
        item.reset();
        if (module) FreeLibrary(module);
        PluginLogFixture::TearDown();
    }
    // WM_INITDIALOG is handled before the call returns, so the controls are already filled in when
    // a test gets the handle. The dialog is modeless, and the test has to destroy it.
    HWND open() { return CreateDialogIndirectParamW(module, dialogTemplate, nullptr, settingsDialogProc, 0); }
    // The settings as the registry holds them, read into a copy.
    ItemSettings stored() {
        // readSettings writes into the global itemSettings, so the values in memory are set aside
        // and put back; without that, looking at the registry would wipe out the state under test.
        ItemSettings memory = itemSettings;
        readSettings(item.get());
        ItemSettings fromRegistry = itemSettings;
        itemSettings = memory;
        return fromRegistry;
    }
    // The order is LowLimit, HighLimit, CalendarView, NotesView, Upcoming; the expected strings in
    // the tests rely on it.
    static std::string describe(const ItemSettings& s) {
        return std::to_string(s.LowLimit) + " " + std::to_string(s.HighLimit) + " " +
               std::to_string(s.CalendarView) + " " + std::to_string(s.NotesView) + " " +
               std::to_string(s.Upcoming);
    }

    HMODULE module = nullptr;
    LPCDLGTEMPLATEW dialogTemplate = nullptr;
    std::unique_ptr<CalendarItem> item;
};

TEST_F(SettingsDialogTest, OpensFullScreenWithADoneButtonAndTheCurrentSettings) {
    HWND dialog = open();
    ASSERT_NE(dialog, nullptr);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, GetSystemMetrics(SM_CYCAPTION)) << "below the shell's title bar";
    EXPECT_EQ(frame.right, 240);
    EXPECT_EQ(frame.bottom, 320);
    EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
    // NotesView 0 checks 1004 and Upcoming 1 checks 1008. CalendarView is not among the dialog's
    // controls.
    EXPECT_EQ(shown(dialog), "-+-+ 5 9") << "Extended and Upcoming only";
    DestroyWindow(dialog);
}

TEST_F(SettingsDialogTest, OnlyInitDoneAndCloseAreHandled) {
    HWND dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The controls are made to differ from the stored settings, so any message that stored them
    // would change the strings compared below.
    CheckRadioButton(dialog, 1003, 1004, 1003);
    SetDlgItemTextW(dialog, 1005, TEXT("77"));
    const struct {
        UINT message;
        WPARAM wParam;
    } others[] = {
        {WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
        {WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED)},
        {WM_COMMAND, MAKEWPARAM(1005, EN_CHANGE)},
        {WM_PAINT, 0},
        {WM_LBUTTONUP, 0},
        {WM_DESTROY, 0},
    };
    // The procedure is called directly, because its own return value, handled or not, is what
    // matters here.
    for (const auto& other : others)
        EXPECT_FALSE(settingsDialogProc(dialog, other.message, other.wParam, 0))
            << "message 0x" << std::hex << other.message << " wParam 0x" << other.wParam;
    EXPECT_EQ(describe(itemSettings), "5 9 1 0 1") << "nothing stored in memory";

    EXPECT_TRUE(settingsDialogProc(dialog, WM_CLOSE, 0, 0));
    EXPECT_EQ(describe(itemSettings), "5 9 1 0 1") << "closing stores nothing";
    EXPECT_EQ(describe(stored()), "5 9 1 0 1");
    // Handling WM_CLOSE may already have destroyed the window, hence the test before destroying
    // it.
    if (IsWindow(dialog)) DestroyWindow(dialog);
}

TEST_F(SettingsDialogTest, TheDoneButtonStoresTheFourValuesAndNotTheView) {
    HWND dialog = open();
    ASSERT_NE(dialog, nullptr);
    CheckRadioButton(dialog, 1003, 1004, 1003);
    CheckRadioButton(dialog, 1007, 1008, 1007);
    // Setting the text from code gets round the digits-only filter of the edits, which applies to
    // typing. Leading zeros are dropped and reading stops at the first character that is no digit,
    // so "0012" becomes 12 and "-4x" becomes -4.
    SetDlgItemTextW(dialog, 1005, TEXT("0012"));
    SetDlgItemTextW(dialog, 1006, TEXT("-4x"));
    // Memory now says 0 and the registry still 1. If Done saved the view too, the registry's third
    // number would turn to 0.
    itemSettings.CalendarView = 0; // as a toggle would leave it, unsaved
    RECT frame{};
    GetWindowRect(dialog, &frame);
    // Non-client mouse messages carry screen coordinates, so the point is built from the window's
    // position on the screen.
    SendMessageW(dialog, kNcLButtonUp, 0, MAKELPARAM(240 - 16, frame.top + 13)); // Done in the caption
    EXPECT_EQ(describe(itemSettings), "12 -4 0 1 0");
    EXPECT_EQ(describe(stored()), "12 -4 1 1 0") << "the registry's view stays as it was";
    if (IsWindow(dialog)) DestroyWindow(dialog);
}

} // namespace
