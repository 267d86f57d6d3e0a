// Edit and radio-button behaviour and the dialog manager's focus, checked
// against the recorded reference.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "dialog_builder.h"
#include "nlohmann/json.hpp"
#include "recorded_procedures.h"
#include "user_fixture.h"

using namespace usertest;

namespace {

// The file is parsed anew at each call and the part is returned as a copy. A part that is not in
// the file comes back as null, and reading a number or string from it then throws.
nlohmann::json reference(const char* part) {
    std::ifstream file(WCE_CONFORMANCE_DIR "/user.json");
    return nlohmann::json::parse(file)[part];
}

class Controls : public UserTest {
protected:
    // A bare window of the dialog class, made without a template or a dialog procedure, so the
    // tests decide which controls it has and may replace its window procedure.
    HWND dialogClassWindow() {
        HWND dlg = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                   instance, nullptr);
        windows.push_back(dlg);
        return dlg;
    }
    HWND control(LPCWSTR cls, DWORD style, int id, HWND parent, LPCWSTR text = u"") {
        // All controls lie on top of each other at 0,0. That does no harm here, since the tests
        // send messages straight to a control's handle and no hit testing takes place. For a child
        // window the menu argument carries the control's id.
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 60, 14, parent,
                               HMENU(intptr_t(id)), instance, nullptr);
    }
};

TEST_F(Controls, EditCopiesAtMostMaxCountMinusOneAndNumberEditsTakeDigitsOnlyByTyping) {
    auto ref = reference("edit");
    HWND dlg = dialogClassWindow();
    HWND edit = control(u"edit", 0, 10, dlg, u"Hello World!");
    WCHAR buffer[16];
    // The filler makes untouched cells recognisable: of the 12 characters, a count of 10 lets 9
    // through, "Hello Wor", and the terminator takes buffer[9], so buffer[10] must still be the
    // filler.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    auto& copy = ref["GetWindowTextW_12chars_into_10"];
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
    // Both characters go to the same edit one after the other, so the text after the second step
    // also depends on what the first one left.
    for (const Step& s : steps) {
        EXPECT_EQ(SendMessageW(digits, WM_CHAR, s.ch, 1), number[s.key]["SendMessageW_ret"].get<LRESULT>())
            << s.key;
        GetWindowTextW(digits, buffer, 16);
        EXPECT_EQ(wce::narrow(buffer), number[s.key]["text_after"].get<std::string>()) << s.key;
    }
    // Setting the text is not typing, so ES_NUMBER does not filter it; the recording gives both
    // the return value and the text.
    EXPECT_EQ(SetWindowTextW(digits, u"abc"), number["SetWindowTextW_abc"]["ret"].get<int>());
    GetWindowTextW(digits, buffer, 16);
    EXPECT_EQ(wce::narrow(buffer), number["SetWindowTextW_abc"]["text_after"].get<std::string>());

    // Select all, type over it, take one back.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // The first character replaces the whole selection, giving "4", the second is added, giving
    // "42", and the backspace character takes it off again. The focus is on the number edit
    // meanwhile; sent messages reach this one all the same.
    for (WCHAR c : std::u16string(u"42"))
        SendMessageW(edit, WM_CHAR, c, 1);
    SendMessageW(edit, WM_CHAR, 0x08, 1);
    GetWindowTextW(edit, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"4");
}

TEST_F(Controls, CheckRadioButtonAndTapsFollowTheReference) {
    auto ref = reference("CheckRadioButton");
    HWND dlg = dialogClassWindow();
    // WS_GROUP on the first button begins the group and the second, without it, belongs to the
    // same one. That is what lets a click on either clear the other.
    HWND first = control(u"button", BS_AUTORADIOBUTTON | WS_GROUP, 1003, dlg, u"Brief");
    HWND second = control(u"button", BS_AUTORADIOBUTTON, 1004, dlg, u"Extended");
    // The second button starts out checked, so the first step has to move the mark and not merely
    // set it.
    SendMessageW(second, BM_SETCHECK, BST_CHECKED, 0);
    for (const char* step :
         {"CheckRadioButton(dlg,1003,1004,1003)", "CheckRadioButton(dlg,1003,1004,1004)"}) {
        // The step's text is also its key in the recording, and the target is read from its end:
        // "1004)" occurs only where 1004 is the last argument, while in the other step 1004 is
        // followed by a comma.
        int target = std::string(step).find("1004)") != std::string::npos ? 1004 : 1003;
        EXPECT_EQ(CheckRadioButton(dlg, 1003, 1004, target), ref[step]["ret"].get<int>()) << step;
        EXPECT_EQ(SendMessageW(first, BM_GETCHECK, 0, 0), ref[step]["BM_GETCHECK_1003"].get<LRESULT>())
            << step;
        EXPECT_EQ(SendMessageW(second, BM_GETCHECK, 0, 0), ref[step]["BM_GETCHECK_1004"].get<LRESULT>())
            << step;
    }

    // A tap clicks: the parent hears BN_CLICKED and the group moves with it.
    SetWindowLongPtrW(dlg, GWL_WNDPROC, LONG_PTR(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                          // The procedure must be a plain function pointer, so the lambda captures
                          // nothing and leaves the command in the window's user data. The button
                          // messages are sent, not posted, so the value is there when the second
                          // SendMessageW returns.
                          if (m == WM_COMMAND) SetWindowLongPtrW(w, GWL_USERDATA, LONG_PTR(wp));
                          return DefWindowProcW(w, m, wp, lp);
                      }));
    SendMessageW(first, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(first, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    WPARAM command = WPARAM(GetWindowLongPtrW(dlg, GWL_USERDATA));
    // The low word is the button's id and the high word the notification. The step before left
    // 1004 checked, so the two checks that follow show the mark moving to 1003.
    EXPECT_EQ(command, MAKEWPARAM(1003, BN_CLICKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1003), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1004), 0u);
    // Lifting the stylus outside the button does not click it.
    SendMessageW(second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    // x = 300 lies far beyond the button's 60 pixels. The press began inside, so this tests that
    // the place of the release decides; BM_CLICK then shows that the same button can still be
    // clicked.
    SendMessageW(second, WM_LBUTTONUP, 0, MAKELPARAM(300, 3));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1004), 0u);
    SendMessageW(second, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1004), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1003), 0u);
    SetWindowLongPtrW(dlg, GWL_WNDPROC, LONG_PTR(DefWindowProcW));
}

} // namespace

namespace {

nlohmann::json recorded(const char* part) {
    std::ifstream file(WCE_CONFORMANCE_DIR "/controls.json");
    return nlohmann::json::parse(file)[part];
}

void holdShift(bool down) {
    // The whole table is read first so that the other keys keep their state. The high bit, 0x80,
    // means that a key is down. Key messages do not carry Shift, and the state lasts until it is
    // changed, so each press needs a matching release.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

std::string textOf(HWND window) {
    // Text beyond 255 characters is cut off; the zeroed buffer reads as an empty string when
    // nothing is copied.
    WCHAR buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return wce::narrow(buffer);
}

std::vector<DWORD> selectionOf(HWND edit) {
    // The positions come back through the pointers because the message's return value has just 16
    // bits for each. The pair does not tell at which end the caret stands; equal numbers mean a
    // caret without a selection.
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return {start, end};
}

// One input step as the recording writes it: "char X", "backspace",
// "key NAME", "shift+key NAME", "tap X", "drag X1 X2", "replace TEXT",
// "limit N"; keys arrive as the window manager delivers them.
void feed(HWND edit, const std::string& step) {
    // A key name that is not in this table makes keys.at throw, which fails the test instead of
    // sending a wrong key.
    static const std::map<std::string, WPARAM> keys = {
        {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Home", VK_HOME}, {"End", VK_END}, {"Delete", VK_DELETE}};
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    RECT client{};
    GetClientRect(edit, &client);
    const int middle = client.bottom / 2;
    if (verb == "char") {
        // Taken from the step's own text, not from the stream, which would skip a space: "char "
        // followed by a space must type that space. Only the first character after the verb is
        // sent.
        SendMessageW(edit, WM_CHAR, wce::widen(step.substr(5))[0], 1);
    } else if (verb == "backspace") {
        // The key press and the character it produces are both sent, as for a real key. An edit
        // that deleted on both would lose two characters and differ from the recording.
        SendMessageW(edit, WM_KEYDOWN, VK_BACK, 1);
        SendMessageW(edit, WM_CHAR, 0x08, 1);
        SendMessageW(edit, WM_KEYUP, VK_BACK, 1);
    } else if (verb == "key" || verb == "shift+key") {
        std::string name;
        words >> name;
        holdShift(verb != "key");
        SendMessageW(edit, WM_KEYDOWN, keys.at(name), 1);
        SendMessageW(edit, WM_KEYUP, keys.at(name), 1);
        holdShift(false);
    } else if (verb == "tap" || verb == "drag") {
        int from = 0, to = 0;
        words >> from;
        // A tap has no second number, so the next extraction fails at the end of the text and
        // leaves to as set here. "tap 12" goes down and up at 12; "drag 30 5" goes down at 30,
        // then moves and goes up at 5.
        to = from;
        words >> to;
        SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, middle));
        if (verb == "drag") SendMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, middle));
        SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(to, middle));
    } else if (verb == "replace") {
        // Everything after "replace " counts, spaces included, and an empty rest deletes the
        // selection. The string is held in a variable so that the pointer stays valid during the
        // call.
        std::u16string with = wce::widen(step.substr(8));
        SendMessageW(edit, EM_REPLACESEL, TRUE, LPARAM(with.c_str()));
    } else if (verb == "limit") {
        int limit = 0;
        words >> limit;
        SendMessageW(edit, EM_LIMITTEXT, WPARAM(limit), 0);
    } else {
        ADD_FAILURE() << "unknown step " << step;
    }
}

std::string joinRows(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows)
        text += "  " + row + "\n";
    return text;
}

class EditControl : public UserTest {
protected:
    // The recording's dialog: an 8-point Tahoma dialog with a plain edit (100)
    // and a number edit (101), 100 dialog units wide each.
    HWND makeDialog(const std::u16string& text = u"") {
        DialogBuilder b(WS_POPUP | WS_VISIBLE, 151, 60, u"E");
        // In a dialog template 0x0081 is the predefined class number of the edit control and
        // 0x0080 that of the button.
        b.item(0x0081, 100, text, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 100, 14)
            .item(0x0081, 101, u"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, 10, 30, 100, 14);
        // A function called recorded exists here too, but a name before :: is looked up among
        // namespaces and types only, so this finds the namespace.
        HWND dialog = CreateDialogIndirectParamW(instance, b.get(), nullptr, recorded::focusFirstProc, 0);
        windows.push_back(dialog);
        return dialog;
    }
};

TEST_F(EditControl, KeysCharactersAndSelectionMessagesDoWhatTheRecordingDid) {
    HWND dialog = makeDialog();
    ASSERT_NE(dialog, nullptr);
    for (const auto& row : recorded("edit_table")) {
        HWND edit = GetDlgItem(dialog, row["number"].get<bool>() ? 101 : 100);
        // All rows share one dialog, so each must undo what the last one left. A limit of 0
        // restores the default after a "limit" step. The selection is set last, so that neither
        // the new text nor the focus can change it.
        SendMessageW(edit, EM_LIMITTEXT, 0, 0);
        SetWindowTextW(edit, wce::widen(row["text"].get<std::string>()).c_str());
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, WPARAM(row["select"][0].get<int>()),
                     LPARAM(row["select"][1].get<int>()));
        for (const auto& step : row["input"])
            feed(edit, step.get<std::string>());
        const std::string what =
            row["text"].get<std::string>() + " selected " + row["select"].dump() + ", " + row["input"].dump();
        EXPECT_EQ(textOf(edit), row["text_after"].get<std::string>()) << what;
        EXPECT_EQ(selectionOf(edit), row["selection_after"].get<std::vector<DWORD>>()) << what;
    }
}

TEST_F(EditControl, ATapPutsTheCaretAtTheNearestBoundaryByTheFontsAdvancesAndADragSelects) {
    auto taps = recorded("edit_taps");
    HWND dialog = makeDialog(u"12345");
    HWND edit = GetDlgItem(dialog, 100);
    // The text begins 2 pixels into our edit's client area; Wine's begins
    // where its caret stands at position 0. The advances are the font's on
    // both sides, so a tap the same distance from the text's start lands
    // at the same boundary.
    const int wineStart = taps["caret_pos_at_0"][0].get<int>(), ourStart = 2;
    const auto& caretAt = taps["caret_at_x"];
    // x counts in Wine's client area and is shifted to ours: if Wine's text began at 4, its tap at
    // 10 would be sent here at 8. Taps to the left of Wine's text start are not compared.
    for (int x = wineStart; x < int(caretAt.size()); ++x) {
        feed(edit, "tap " + std::to_string(x - wineStart + ourStart));
        // A tap leaves an empty selection, so start and end are both the recorded caret position.
        EXPECT_EQ(selectionOf(edit), std::vector<DWORD>(2, caretAt[size_t(x)].get<DWORD>()))
            << "a tap " << x - wineStart << " pixels from the text's start";
    }
    EXPECT_EQ(GetFocus(), edit) << "the tap gave the edit the focus";
    for (const char* drag : {"drag_30_5", "drag_5_30"}) {
        std::string name(drag);
        // stoi stops at the underscore: "drag_30_5" gives "30_5", read as 30, and what follows the
        // last underscore gives 5. The two drags cover both directions.
        int from = std::stoi(name.substr(5)), to = std::stoi(name.substr(name.rfind('_') + 1));
        feed(edit, "drag " + std::to_string(from - wineStart + ourStart) + " " +
                       std::to_string(to - wineStart + ourStart));
        EXPECT_EQ(selectionOf(edit), taps[drag].get<std::vector<DWORD>>()) << drag;
    }
}

TEST_F(EditControl, TheDialogManagerSelectsTheEditItFocusesAsTheRecordingShows) {
    auto focus = recorded("dialog_focus");
    DialogBuilder b(WS_POPUP | WS_VISIBLE, 151, 60, u"F");
    b.item(0x0080, 1003, u"Brief", BS_AUTORADIOBUTTON, 5, 0, 40, 10)
        .item(0x0081, 1005, u"2", WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 10, 12, 18, 14)
        .item(0x0081, 1006, u"5", WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 10, 30, 18, 14);
    HWND dialog = CreateDialogIndirectParamW(instance, b.get(), nullptr, recorded::focusFirstProc, 0);
    windows.push_back(dialog);
    auto expectState = [&](const char* when) {
        const auto& want = focus[when];
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), want["focus"].get<int>()) << when;
        // Both edits are checked at every stage, so a selection changed in the edit that lost the
        // focus is noticed as well as one in the edit that got it.
        for (int id : {1005, 1006}) {
            const std::string suffix = "_" + std::to_string(id);
            HWND edit = GetDlgItem(dialog, id);
            EXPECT_EQ(selectionOf(edit), want["selection" + suffix].get<std::vector<DWORD>>())
                << when << " " << id;
            EXPECT_EQ(textOf(edit), want["text" + suffix].get<std::string>()) << when << " " << id;
        }
    };
    auto keyDown = [&](WPARAM key, bool shift) {
        holdShift(shift);
        // Moving by Tab is the dialog manager's work, so the message goes through IsDialogMessageW
        // and not straight to the edit. Shift must be held during the call, since the direction is
        // taken from the key state.
        MSG msg{GetFocus(), WM_KEYDOWN, key, 1, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
        holdShift(false);
    };
    // The stages build on one another and nothing is reset between them: the 7 goes to whichever
    // control Tab has focused, and the later stages expect the text it left.
    expectState("created");
    keyDown(VK_TAB, false);
    expectState("after Tab");
    SendMessageW(GetFocus(), WM_CHAR, '7', 1);
    expectState("after Tab and 7");
    keyDown(VK_TAB, true);
    expectState("after Shift+Tab");
    HWND second = GetDlgItem(dialog, 1006);
    SendMessageW(second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
    SendMessageW(second, WM_LBUTTONUP, 0, MAKELPARAM(1, 5));
    expectState("after a tap at the left of 1006");
}

} // namespace

namespace {

class ButtonLook : public UserTest {};

// Each mark as the screen shows it, 11 by 11 at the button's left, centred
// on its 14-pixel height: F is the frame colour, W the window colour, T the
// text colour and . the dialog's background (the theme may make W and .
// alike).
TEST_F(ButtonLook, RadioButtonsAreCirclesWithADotAndCheckBoxesSquaresWithATick) {
    struct Case {
        DWORD style;
        bool checked;
        const char* what;
        std::vector<std::string> picture;
    } cases[] = {
        {BS_AUTORADIOBUTTON,
         false,
         "an empty circle",
         {"....FFF....", "..FFWWWFF..", ".FWWWWWWWF.", ".FWWWWWWWF.", "FWWWWWWWWWF", "FWWWWWWWWWF",
          "FWWWWWWWWWF", ".FWWWWWWWF.", ".FWWWWWWWF.", "..FFWWWFF..", "....FFF...."}},
        {BS_RADIOBUTTON,
         true,
         "a circle with a round dot in its middle",
         {"....FFF....", "..FFWWWFF..", ".FWWWWWWWF.", ".FWWTTTWWF.", "FWWTTTTTWWF", "FWWTTTTTWWF",
          "FWWTTTTTWWF", ".FWWTTTWWF.", ".FWWWWWWWF.", "..FFWWWFF..", "....FFF...."}},
        {BS_AUTOCHECKBOX,
         false,
         "an empty square",
         {"FFFFFFFFFFF", "FWWWWWWWWWF", "FWWWWWWWWWF", "FWWWWWWWWWF", "FWWWWWWWWWF", "FWWWWWWWWWF",
          "FWWWWWWWWWF", "FWWWWWWWWWF", "FWWWWWWWWWF", "FWWWWWWWWWF", "FFFFFFFFFFF"}},
        {BS_CHECKBOX,
         true,
         "a square with a tick from lower left to upper right",
         {"FFFFFFFFFFF", "FWWWWWWWWWF", "FWWWWWWWTWF", "FWWWWWWTTWF", "FWTWWWTTTWF", "FWTTWTTTWWF",
          "FWTTTTTWWWF", "FWWTTTWWWWF", "FWWWTWWWWWF", "FWWWWWWWWWF", "FFFFFFFFFFF"}},
    };
    HWND dlg = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                               instance, nullptr);
    windows.push_back(dlg);
    const auto colour = [](char c) -> uint32_t {
        // Any letter but F, W and T counts as background. The conversion is needed because a
        // COLORREF keeps red in its lowest byte, unlike a surface pixel.
        int index = c == 'F'   ? COLOR_WINDOWFRAME
                    : c == 'W' ? COLOR_WINDOW
                    : c == 'T' ? COLOR_WINDOWTEXT
                               : COLOR_STATIC;
        return wce::gdi::pixelFromColorref(GetSysColor(index));
    };
    // The buttons stand at 10, 30, 50 and 70; being 14 pixels high they never overlap, and top
    // serves as the id too.
    int top = 10;
    for (const Case& c : cases) {
        HWND button = CreateWindowExW(0, u"button", u"", WS_CHILD | WS_VISIBLE | c.style, 10, top, 60, 14,
                                      dlg, HMENU(intptr_t(top)), instance, nullptr);
        if (c.checked) SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
        // Painting is forced now, as the screen is read straight afterwards and a pending paint
        // would leave the mark undrawn.
        UpdateWindow(button);
        const wce::gdi::Surface& screen = wce::gdi::screen();
        std::vector<std::string> shown;
        for (int y = 0; y < 11; ++y) {
            std::string row;
            for (int x = 0; x < 11; ++x) {
                // The pixel as the picture names it, '?' when it is another colour.
                const uint32_t pixel = screen.at(10 + x, top + 1 + y);
                const char want = c.picture[size_t(y)][size_t(x)];
                // The pixel is compared with the one colour wanted at this place, not turned into
                // a letter by itself, which would be ambiguous when two of the colours are alike.
                row += pixel == colour(want) ? want : '?';
            }
            shown.push_back(row);
        }
        EXPECT_EQ(shown, c.picture) << c.what << ":\n" << joinRows(shown);
        top += 20;
    }
}

} // namespace
