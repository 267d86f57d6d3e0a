// Edit and radio-button behaviour, checked against the recorded reference.
#include <gtest/gtest.h>

#include <fstream>

#include "nlohmann/json.hpp"
#include "user_fixture.h"

using namespace usertest;

namespace {

// Parses the whole recording on each call and returns one top-level section by value, so a test
// indexes its own copy. A missing or malformed file throws in parse; a missing section comes back
// null and throws at the first get.
nlohmann::json reference(const char* part) {
    std::ifstream file(WCE_CONFORMANCE_DIR "/user.json");
    return nlohmann::json::parse(file)[part];
}

class Controls : public UserTest {
protected:
    // Made straight from the dialog class, without a template, so no dialog procedure stands
    // behind it. Only this window goes into windows: the controls are its children and are
    // destroyed with it.
    HWND dialogClassWindow() {
        HWND dlg = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                   instance, nullptr);
        windows.push_back(dlg);
        return dlg;
    }
    // For a WS_CHILD window the menu argument carries the control id. The fixed size of 60 by 14
    // decides which tap coordinates below count as inside.
    HWND control(LPCWSTR cls, DWORD style, int id, HWND parent, LPCWSTR text = u"") {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 60, 14, parent,
                               HMENU(intptr_t(id)), instance, nullptr);
    }
};

TEST_F(Controls, EditCopiesAtMostMaxCountMinusOneAndNumberEditsTakeDigitsOnlyByTyping) {
    auto ref = reference("edit");
    HWND dlg = dialogClassWindow();
    HWND edit = control(u"edit", 0, 10, dlg, u"Hello World!");
    WCHAR buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    auto& copy = ref["GetWindowTextW_12chars_into_10"];
    // The limit of 10 counts the terminator, so at most nine characters fit, "Hello Wor", with the
    // null in buffer[9]. buffer[10] is then the first slot that must keep its filler.
    EXPECT_EQ(GetWindowTextW(edit, buffer, 10), copy["ret"].get<int>());
    EXPECT_EQ(std::u16string(buffer), wce::widen(copy["buffer_as_string"].get<std::string>()));
    EXPECT_EQ(buffer[10], u'#') << "nothing written past the terminator";
    EXPECT_EQ(GetWindowTextLengthW(edit), copy["GetWindowTextLengthW"].get<int>());

    auto& number = ref["ES_NUMBER"];
    HWND digits = control(u"edit", ES_NUMBER, 11, dlg);
    SetFocus(digits);
    struct Step {
        WCHAR ch;
        const char* key;
    } steps[] = {{u'a', "WM_CHAR_a"}, {u'7', "WM_CHAR_7"}};
    // The control keeps its text between steps, so each text_after is the state after all typing
    // so far and the order matters.
    for (const Step& s : steps) {
        EXPECT_EQ(SendMessageW(digits, WM_CHAR, s.ch, 1), number[s.key]["SendMessageW_ret"].get<LRESULT>())
            << s.key;
        GetWindowTextW(digits, buffer, 16);
        EXPECT_EQ(wce::narrow(buffer), number[s.key]["text_after"].get<std::string>()) << s.key;
    }
    EXPECT_EQ(SetWindowTextW(digits, u"abc"), number["SetWindowTextW_abc"]["ret"].get<int>());
    GetWindowTextW(digits, buffer, 16);
    EXPECT_EQ(wce::narrow(buffer), number["SetWindowTextW_abc"]["text_after"].get<std::string>());

    // Select all, type over it, take one back.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // The 4 replaces the selected text and the 2 follows it, giving "42"; the backspace, 0x08,
    // then leaves "4".
    for (WCHAR c : std::u16string(u"42"))
        SendMessageW(edit, WM_CHAR, c, 1);
    SendMessageW(edit, WM_CHAR, 0x08, 1);
    GetWindowTextW(edit, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"4");
}

TEST_F(Controls, CheckRadioButtonAndTapsFollowTheReference) {
    auto ref = reference("CheckRadioButton");
    HWND dlg = dialogClassWindow();
    HWND first = control(u"button", BS_AUTORADIOBUTTON | WS_GROUP, 1003, dlg, u"Brief");
    HWND second = control(u"button", BS_AUTORADIOBUTTON, 1004, dlg, u"Extended");
    // Starting with 1004 checked makes both steps move the mark: first to 1003, then back.
    SendMessageW(second, BM_SETCHECK, BST_CHECKED, 0);
    for (const char* step :
         {"CheckRadioButton(dlg,1003,1004,1003)", "CheckRadioButton(dlg,1003,1004,1004)"}) {
        // The closing parenthesis is part of the search because both keys contain 1004 as the end
        // of the range; only as the last argument is it followed by ")".
        int target = std::string(step).find("1004)") != std::string::npos ? 1004 : 1003;
        EXPECT_EQ(CheckRadioButton(dlg, 1003, 1004, target), ref[step]["ret"].get<int>()) << step;
        EXPECT_EQ(SendMessageW(first, BM_GETCHECK, 0, 0), ref[step]["BM_GETCHECK_1003"].get<LRESULT>())
            << step;
        EXPECT_EQ(SendMessageW(second, BM_GETCHECK, 0, 0), ref[step]["BM_GETCHECK_1004"].get<LRESULT>())
            << step;
    }

    // A tap clicks: the parent hears BN_CLICKED and the group moves with it.
    SetWindowLongPtrW(dlg, GWL_WNDPROC, LONG_PTR(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                          // A window procedure is a plain function pointer, so the lambda cannot
                          // capture; it leaves the command in the window's user data instead. The
                          // low word is the control id, the high word the notification code.
                          if (m == WM_COMMAND) SetWindowLongPtrW(w, GWL_USERDATA, LONG_PTR(wp));
                          return DefWindowProcW(w, m, wp, lp);
                      }));
    SendMessageW(first, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(first, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    WPARAM command = WPARAM(GetWindowLongPtrW(dlg, GWL_USERDATA));
    EXPECT_EQ(command, MAKEWPARAM(1003, BN_CLICKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1003), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1004), 0u);
    // Lifting the stylus outside the button does not click it.
    SendMessageW(second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(second, WM_LBUTTONUP, 0, MAKELPARAM(300, 3));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1004), 0u);
    SendMessageW(second, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1004), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1003), 0u);
    SetWindowLongPtrW(dlg, GWL_WNDPROC, LONG_PTR(DefWindowProcW));
}

} // namespace
