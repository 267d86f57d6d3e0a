// Records what a real Win32 does with the controls and the window manager,
// as JSON on standard output (tests/conformance/controls.json): the edit
// control's answers to keys, characters, taps and drags; the dialog
// manager's focus; and the messages of four window-manager operations, each
// delivery with its nesting depth.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"
#include "recorded_procedures.h"

using Json = nlohmann::json;

namespace {

// Set first thing in main, since the dialogs and the window class made further down are created
// with it.
HINSTANCE instance;

// UTF-16 to UTF-8 in two calls: the first, without a buffer, returns the byte count and the second
// fills a string of just that size. The length is passed explicitly, so no terminator is counted;
// L"\x6771" gives 3 bytes. Empty text returns early because the API treats a length of 0 as an
// error.
std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), 0);
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// The reverse of narrow, with the same two calls and the same early return for empty text.
std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n), 0);
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), n);
    return out;
}

// --- Dialog templates in memory ----------------------------------------------

class Template {
public:
    // Lays out the header the dialog manager expects: DLGTEMPLATE (18 bytes, 9 words), menu,
    // class, title, point size and typeface. The header fields are filled before the first
    // push_back, because growing the vector may move the storage t points into. The item count
    // starts at 0 from the resize.
    Template(DWORD style, short cx, short cy, const wchar_t* title) {
        words_.resize(sizeof(DLGTEMPLATE) / 2);
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words_.data());
        // DS_SETFONT tells the dialog manager that a point size and a typeface follow the title;
        // without it those words would be read as part of the first item.
        t->style = style | DS_SETFONT;
        t->cx = cx;
        t->cy = cy;
        words_.push_back(0); // menu
        words_.push_back(0); // class
        text(title);
        words_.push_back(8);
        text(L"Tahoma");
    }
    // Appends one control and returns the template for chaining. The atom is a predefined window
    // class: 0x0080 is a button, 0x0081 an edit.
    Template& item(WORD atom, WORD id, const wchar_t* title, DWORD style, short x, short y, short cx,
                   short cy) {
        // An item must start on a 4-byte boundary, so on an even word. With the title "E" the
        // header takes 9 + 2 + 2 + 1 + 7 = 21 words, and one word of padding puts the first item
        // at 22.
        if (words_.size() % 2) words_.push_back(0);
        size_t at = words_.size();
        words_.resize(at + sizeof(DLGITEMTEMPLATE) / 2);
        auto* i = reinterpret_cast<DLGITEMTEMPLATE*>(words_.data() + at);
        i->style = style | WS_CHILD | WS_VISIBLE;
        i->x = x;
        i->y = y;
        i->cx = cx;
        i->cy = cy;
        i->id = id;
        // 0xFFFF announces that the class is given as an atom in the next word, not as a string.
        words_.push_back(0xFFFF);
        words_.push_back(atom);
        text(title);
        // No creation data follows the item.
        words_.push_back(0);
        // The dialog manager reads as many items as this count says. The header address is taken
        // afresh because the pushes above may have moved the storage.
        ++reinterpret_cast<DLGTEMPLATE*>(words_.data())->cdit;
        return *this;
    }
    // The pointer goes into the vector's storage, so it holds until the next item() call or the
    // end of the Template.
    LPCDLGTEMPLATEW get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

private:
    // Copies the terminating zero as well; an empty string becomes a single 0 word.
    void text(const wchar_t* s) {
        for (; *s; ++s)
            words_.push_back(WORD(*s));
        words_.push_back(0);
    }
    std::vector<WORD> words_;
};

// --- The edit control ---------------------------------------------------------

std::wstring textOf(HWND window) {
    // Room for 255 characters and the terminator; longer text would come back cut.
    wchar_t buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

// EM_GETSEL reports the lower position first, whichever end the caret is at, so the direction of a
// selection is not recorded. When nothing is selected both numbers are the caret position.
Json selectionOf(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return Json::array({start, end});
}

// The steps are sent as messages, not typed, so nothing else marks Shift as down. This changes the
// calling thread's key state table, where 0x80 is the "down" bit; reading the table first keeps
// the other keys as they were.
void holdShift(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// One input step: "char X", "key NAME" or "shift+key NAME", "tap X",
// "drag X1 X2", "replace TEXT", "limit N".
void feed(HWND edit, const std::string& step) {
    // A key name that is not listed here makes keys.at throw.
    static const std::map<std::string, WPARAM> keys = {
        {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Home", VK_HOME}, {"End", VK_END}, {"Delete", VK_DELETE}};
    RECT client;
    GetClientRect(edit, &client);
    // Taps and drags vary only in x; half the client height keeps them on the single line of text.
    const int middle = client.bottom / 2;
    // The n-th space-separated word, counted from 0: in "drag 30 5" word(2) skips to offset 8 and
    // gives "5". The step must have that many words, because a failed find gives npos, and npos +
    // 1 starts again at offset 0.
    auto word = [&](size_t n) {
        size_t at = 0;
        for (size_t i = 0; i < n; ++i)
            at = step.find(' ', at) + 1;
        size_t end = step.find(' ', at);
        return step.substr(at, end == std::string::npos ? std::string::npos : end - at);
    };
    const std::string verb = word(0);
    if (verb == "char") {
        // Takes what follows "char " as it stands, not by word(), so a space could be given too.
        // Only the first UTF-16 unit is sent.
        std::wstring c = widen(step.substr(5));
        SendMessageW(edit, WM_CHAR, c[0], 1);
    } else if (verb == "backspace") {
        // Sent messages do not pass through TranslateMessage, so the WM_CHAR a real key press
        // would produce has to be sent by hand. The edit control deletes on that character, not on
        // the key-down.
        SendMessageW(edit, WM_KEYDOWN, VK_BACK, 1);
        SendMessageW(edit, WM_CHAR, 0x08, 1);
        SendMessageW(edit, WM_KEYUP, VK_BACK, 1);
    } else if (verb == "key" || verb == "shift+key") {
        // Shift has to be down while the edit handles the key, as it looks the state up then, and
        // up again afterwards so that the next step is not shifted.
        holdShift(verb != "key");
        SendMessageW(edit, WM_KEYDOWN, keys.at(word(1)), 1);
        SendMessageW(edit, WM_KEYUP, keys.at(word(1)), 1);
        holdShift(false);
    } else if (verb == "tap") {
        int x = std::stoi(word(1));
        // A sent WM_LBUTTONDOWN is never turned into a double click, which happens only when
        // messages are taken from the queue, so quick taps in a row stay single taps.
        SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, middle));
        SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(x, middle));
    } else if (verb == "drag") {
        int from = std::stoi(word(1)), to = std::stoi(word(2));
        // The button-down fixes one end of the selection and the move, with the button still held,
        // carries the other end to the second x.
        SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, middle));
        SendMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, middle));
        SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(to, middle));
    } else if (verb == "replace") {
        // The text is everything after "replace ", spaces included. The temporary wide string
        // lives until SendMessageW has returned.
        SendMessageW(edit, EM_REPLACESEL, TRUE, LPARAM(widen(step.substr(8)).c_str()));
    } else if (verb == "limit") {
        SendMessageW(edit, EM_LIMITTEXT, WPARAM(std::stoi(word(1))), 0);
    }
}

// One row of the table: the starting text and selection, then the steps for feed in order.
struct EditCase {
    const char* text;
    // 0, -1 selects the whole text; an anchor above the caret, as in 3, 1, asks for a backward
    // selection.
    int anchor, caret; // EM_SETSEL(anchor, caret)
    std::vector<std::string> input;
    // Picks the edit with ES_NUMBER (control 101) instead of the plain one (100).
    bool number = false;
};

// Runs the cases one after another on the two edits of a single dialog, so whatever a case changes
// must be reset before the next one starts.
Json editTable() {
    const std::vector<EditCase> cases = {
        {"2", 0, 0, {"backspace"}},
        {"2", 0, 0, {"key Right", "backspace", "char 5"}},
        {"2", 0, 0, {"key End", "char 5"}},
        {"2", 0, 1, {"char 5"}},
        {"12345", 0, -1, {"key Left"}},
        {"12345", 0, -1, {"key Right"}},
        {"12345", 2, 2, {"key Left", "key Left", "key Left"}},
        {"12345", 4, 4, {"key Right", "key Right"}},
        {"12345", 3, 3, {"key Home"}},
        {"12345", 1, 1, {"key End"}},
        {"12345", 2, 2, {"key Delete"}},
        {"12345", 5, 5, {"key Delete"}},
        {"12345", 1, 4, {"key Delete"}},
        {"12345", 2, 2, {"shift+key Delete"}},
        {"12345", 2, 2, {"backspace", "backspace", "backspace"}},
        {"12345", 1, 3, {"backspace"}},
        {"12345", 2, 2, {"shift+key Right", "shift+key Right"}},
        {"12345", 2, 2, {"shift+key Left", "shift+key Left", "shift+key Left"}},
        {"12345", 2, 2, {"shift+key Home"}},
        {"12345", 2, 2, {"shift+key End"}},
        {"12345", 1, 4, {"shift+key Left"}},
        {"12345", 4, 1, {"shift+key Right"}},
        {"12345", 2, 2, {"shift+key End", "char 9"}},
        {"12345", 3, 1, {"char 0"}},
        {"12345", 0, -1, {"replace ab"}},
        {"12345", 2, 2, {"replace xyz"}},
        {"12345", 2, 2, {"limit 6", "char 7", "char 8"}},
        {"12345", 1, 2, {"limit 5", "char 7"}},
        {"12", 0, 0, {"char a", "char 3"}, true},
        {"12", 0, 0, {"replace x"}, true},
    };
    Json table = Json::array();
    Template t(WS_POPUP | WS_VISIBLE, 151, 60, L"E");
    t.item(0x0081, 100, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 100, 14)
        .item(0x0081, 101, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, 10, 30, 100, 14);
    HWND dialog = CreateDialogIndirectParamW(instance, t.get(), nullptr, recorded::focusFirstProc, 0);
    for (const EditCase& c : cases) {
        HWND edit = GetDlgItem(dialog, c.number ? 101 : 100);
        // A limit of 0 restores the control's default, so that "limit 6" in one case does not hold
        // in those after it.
        SendMessageW(edit, EM_LIMITTEXT, 0, 0);
        // The text has to be set before the selection, because setting it moves the caret back to
        // the start.
        SetWindowTextW(edit, widen(c.text).c_str());
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, WPARAM(c.anchor), LPARAM(c.caret));
        for (const std::string& step : c.input)
            feed(edit, step);
        // Start state and steps are stored beside the outcome, so a row can be replayed without
        // this source.
        Json row;
        row["text"] = c.text;
        row["select"] = Json::array({c.anchor, c.caret});
        row["number"] = c.number;
        row["input"] = c.input;
        row["text_after"] = narrow(textOf(edit));
        row["selection_after"] = selectionOf(edit);
        table.push_back(row);
    }
    DestroyWindow(dialog);
    return table;
}

// Where a tap puts the caret in "12345" (an edit 100 dialog units wide, in
// an 8-point Tahoma dialog), for each client x, and a drag's selection.
Json editTaps() {
    Template t(WS_POPUP | WS_VISIBLE, 151, 60, L"E");
    t.item(0x0081, 100, L"12345", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 100, 14);
    HWND dialog = CreateDialogIndirectParamW(instance, t.get(), nullptr, recorded::focusFirstProc, 0);
    HWND edit = GetDlgItem(dialog, 100);
    Json out;
    RECT client;
    GetClientRect(edit, &client);
    out["client"] = Json::array({client.right, client.bottom});
    // Left margin in the low word, right margin in the high word.
    DWORD margins = DWORD(SendMessageW(edit, 0x00D4 /* EM_GETMARGINS */, 0, 0));
    out["margins"] = Json::array({LOWORD(margins), HIWORD(margins)});
    Json caret = Json::array();
    // The array index is the client x. A tap leaves an empty selection, so its end is the caret
    // position.
    for (int x = 0; x < 40; ++x) {
        feed(edit, "tap " + std::to_string(x));
        caret.push_back(selectionOf(edit)[1]);
    }
    out["caret_at_x"] = caret;
    POINT at;
    // With the caret put back before the first character, its position shows where the text begins
    // inside the client area.
    feed(edit, "tap 0");
    GetCaretPos(&at);
    out["caret_pos_at_0"] = Json::array({at.x, at.y});
    // The same two points dragged leftwards and then rightwards.
    feed(edit, "drag 30 5");
    out["drag_30_5"] = selectionOf(edit);
    feed(edit, "drag 5 30");
    out["drag_5_30"] = selectionOf(edit);
    DestroyWindow(dialog);
    return out;
}

// The dialog manager's focus: the first tab stop gets it with its text
// selected; Tab and Shift+Tab move it, selecting the edit reached.
Json dialogFocus() {
    Template t(WS_POPUP | WS_VISIBLE, 151, 60, L"F");
    // The radio button is created without WS_TABSTOP, which leaves the edits 1005 and 1006 as the
    // tab stops.
    t.item(0x0080, 1003, L"Brief", BS_AUTORADIOBUTTON, 5, 0, 40, 10)
        .item(0x0081, 1005, L"2", WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 10, 12, 18, 14)
        .item(0x0081, 1006, L"5", WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 10, 30, 18, 14);
    HWND dialog = CreateDialogIndirectParamW(instance, t.get(), nullptr, recorded::focusFirstProc, 0);
    Json out;
    // Stores a snapshot of the focus and both edits under the given key; a repeated key would
    // overwrite the earlier snapshot.
    auto state = [&](const char* when) {
        Json s;
        s["focus"] = GetDlgCtrlID(GetFocus());
        s["selection_1005"] = selectionOf(GetDlgItem(dialog, 1005));
        s["selection_1006"] = selectionOf(GetDlgItem(dialog, 1006));
        s["text_1005"] = narrow(textOf(GetDlgItem(dialog, 1005)));
        s["text_1006"] = narrow(textOf(GetDlgItem(dialog, 1006)));
        out[when] = s;
    };
    state("created");
    // There is no message loop here, so the key message is built by hand for the focused control
    // and given to the dialog manager directly. Shift is held around the call because the dialog
    // manager reads it to choose the direction. The results collect in one array, in the order of
    // the presses.
    auto keyDown = [&](WPARAM key, bool shift) {
        holdShift(shift);
        MSG msg{GetFocus(), WM_KEYDOWN, key, 1, 0, {0, 0}};
        out["IsDialogMessageW"].push_back(IsDialogMessageW(dialog, &msg));
        holdShift(false);
    };
    keyDown(VK_TAB, false);
    state("after Tab");
    // Shows whether Tab selected the text it reached: the text becomes "7" if the "5" was
    // selected, and keeps the 5 if it was not.
    SendMessageW(GetFocus(), WM_CHAR, '7', 1);
    state("after Tab and 7");
    keyDown(VK_TAB, true);
    state("after Shift+Tab");
    // A tap on the box's left half puts the caret before the text.
    HWND second = GetDlgItem(dialog, 1006);
    SendMessageW(second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
    SendMessageW(second, WM_LBUTTONUP, 0, MAKELPARAM(1, 5));
    state("after a tap at the left of 1006");
    DestroyWindow(dialog);
    return out;
}

// --- Message orders --------------------------------------------------------------

std::map<HWND, std::string> names;
// Filled by the hooks through note and emptied by take.
Json trace = Json::array();
// How many sent messages are being handled at the moment; sentHook raises it and returnHook lowers
// it.
int depth = 0;
// The hooks stay installed through all the scenarios, and this flag limits the recording to the
// operation of interest. Switch it only while no sent message is under way, or the raising and
// lowering of depth no longer match.
bool tracing = false;

const char* messageName(UINT m) {
    static const std::map<UINT, const char*> known = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_SETFONT, "WM_SETFONT"},
        {WM_GETFONT, "WM_GETFONT"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_GETDLGCODE, "WM_GETDLGCODE"},
        {WM_INITDIALOG, "WM_INITDIALOG"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
        {EM_SETSEL, "EM_SETSEL"},
        {EM_GETSEL, "EM_GETSEL"},
    };
    auto found = known.find(m);
    // Shared by all unknown messages, so a returned hex name holds only until the next one; note
    // copies it into the JSON at once. Message 0x0281 becomes "0x0281".
    static char hex[16];
    if (found != known.end()) return found->second;
    std::snprintf(hex, sizeof hex, "0x%04x", m);
    return hex;
}

// Registered windows come first. A dialog's controls are created inside the dialog call, too early
// to be registered by handle, so they are known by control id, which only child windows have. What
// remains is "other", such as the modal box's OK button.
std::string nameOf(HWND window) {
    auto found = names.find(window);
    if (found != names.end()) return found->second;
    if (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
        switch (GetDlgCtrlID(window)) {
        case 1003:
            return "radio";
        case 1005:
            return "edit";
        }
    }
    return "other";
}

// The depth is the one before this message counts itself, so a message sent from the top level has
// 0. "posted" is written only when true.
void note(HWND window, UINT message, WPARAM wParam, bool posted) {
    Json m;
    m["depth"] = depth;
    m["window"] = nameOf(window);
    m["message"] = messageName(message);
    m["w"] = wParam;
    if (posted) m["posted"] = true;
    trace.push_back(m);
}

// Dialogs are named as they are made, before their first message.
std::string dialogName;
LRESULT CALLBACK creationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && tracing) {
        auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        // The dialog class arrives as the atom 32770 in place of a string pointer, so it is
        // compared by value and must not be read as text.
        if (create->lpcs->lpszClass == MAKEINTRESOURCEW(32770)) names[HWND(wParam)] = dialogName;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs before the window procedure. Noting first and then raising the depth puts messages sent
// during the handling one level deeper than their cause.
LRESULT CALLBACK sentHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && tracing) {
        auto* m = reinterpret_cast<CWPSTRUCT*>(lParam);
        note(m->hwnd, m->message, m->wParam, false);
        ++depth;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs after the window procedure and undoes the step of sentHook; the two hooks have to be
// installed together.
LRESULT CALLBACK returnHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && tracing) --depth;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK postedHook(int code, WPARAM wParam, LPARAM lParam) {
    // A message that is only peeked at stays in the queue and would be noted again on its removal.
    // The depth is left alone, since dispatching a posted message does not call the sent-message
    // hooks.
    if (code == HC_ACTION && tracing && wParam == PM_REMOVE) {
        auto* m = reinterpret_cast<MSG*>(lParam);
        note(m->hwnd, m->message, m->wParam, true);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Once the box is shown and painted, Done comes through the queue.

LRESULT CALLBACK plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// Empties the queue and returns without waiting. Run before tracing starts, it keeps the messages
// of the preparation out of the record.
void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Hands over the recording and leaves an empty one at depth 0 for the next scenario.
Json take() {
    Json out = trace;
    trace = Json::array();
    depth = 0;
    return out;
}

// The class must have been registered by messageOrders. The id goes in the menu parameter, which
// is a control id for a child; the popups pass 0, meaning no menu.
HWND makeWindow(DWORD style, int x, int y, int w, int h, HWND parent, int id) {
    return CreateWindowExW(0, L"RecordWindow", L"", style, x, y, w, h, parent, HMENU(INT_PTR(id)), instance,
                           nullptr);
}

Json messageOrders() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = instance;
    wc.hbrBackground = HBRUSH(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = L"RecordWindow";
    RegisterClassW(&wc);
    // Hooks for this thread only, with procedures in this program, hence no module handle.
    HHOOK hooks[] = {SetWindowsHookExW(WH_CALLWNDPROC, sentHook, nullptr, GetCurrentThreadId()),
                     SetWindowsHookExW(WH_CALLWNDPROCRET, returnHook, nullptr, GetCurrentThreadId()),
                     SetWindowsHookExW(WH_GETMESSAGE, postedHook, nullptr, GetCurrentThreadId()),
                     SetWindowsHookExW(WH_CBT, creationHook, nullptr, GetCurrentThreadId())};
    Json out;

    // DestroyWindow of a shown popup with a shown child.
    {
        HWND parent = makeWindow(WS_POPUP, 0, 0, 240, 120, nullptr, 0);
        HWND child = makeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, 7);
        ShowWindow(parent, SW_SHOWNA);
        pump();
        // Replaced as a whole for the scenario, so a handle value reused by Windows cannot bring
        // an old name along.
        names = {{parent, "parent"}, {child, "child"}};
        tracing = true;
        DestroyWindow(parent);
        tracing = false;
        out["DestroyWindow(shown parent with a shown child)"] = take();
    }
    // A dialog's controls tell their parent nothing of their creation.
    {
        HWND owner = makeWindow(WS_POPUP, 0, 0, 240, 320, nullptr, 0);
        Template t(WS_POPUP | WS_CAPTION, 100, 50, L"D");
        t.item(0x0080, 1003, L"Brief", BS_AUTORADIOBUTTON, 5, 5, 40, 10)
            .item(0x0081, 1005, L"", WS_BORDER | ES_NUMBER, 5, 20, 20, 12);
        names = {{owner, "owner"}};
        tracing = true;
        // Has to be set before the creation call, during which creationHook reads it.
        dialogName = "dialog";
        HWND dialog = CreateDialogIndirectParamW(instance, t.get(), owner, recorded::focusFirstProc, 0x77);
        tracing = false;
        Json created = take();
        out["CreateDialogIndirectParamW(radio, edit)"] = created;
        out["dialog_control_exstyles"] = Json::array({GetWindowLongW(GetDlgItem(dialog, 1003), GWL_EXSTYLE),
                                                      GetWindowLongW(GetDlgItem(dialog, 1005), GWL_EXSTYLE)});
        DestroyWindow(dialog);
        DestroyWindow(owner);
    }
    // A modal dialog ended from its queue once shown: the owner's WM_ENABLE
    // and the box's hiding.
    {
        HWND owner = makeWindow(WS_POPUP, 0, 0, 240, 320, nullptr, 0);
        ShowWindow(owner, SW_SHOWNA);
        pump();
        names = {{owner, "owner"}};
        Template t(WS_POPUP | WS_CAPTION, 100, 50, L"M");
        t.item(0x0080, IDOK, L"OK", BS_PUSHBUTTON, 5, 5, 40, 14);
        dialogName = "box";
        tracing = true;
        // Runs its own message loop and returns only when the box has ended, so the trace covers
        // the box's whole life, including messages taken from the queue.
        INT_PTR result = DialogBoxIndirectParamW(instance, t.get(), owner, recorded::endFromQueueProc, 0);
        tracing = false;
        out["DialogBoxIndirectParamW ended by EndDialog"] = take();
        out["DialogBoxIndirectParamW_result"] = result;
        DestroyWindow(owner);
    }
    // SetWindowPos showing a hidden popup, and hiding it again.
    {
        HWND popup = makeWindow(WS_POPUP, 10, 20, 100, 50, nullptr, 0);
        names = {{popup, "popup"}};
        tracing = true;
        // The zero position and size are ignored because of the NOMOVE and NOSIZE flags. The queue
        // is not pumped before take, so only messages sent during the call are recorded.
        SetWindowPos(popup, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        tracing = false;
        out["SetWindowPos(SWP_SHOWWINDOW)"] = take();
        tracing = true;
        SetWindowPos(popup, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        tracing = false;
        out["SetWindowPos(SWP_HIDEWINDOW)"] = take();
        DestroyWindow(popup);
    }
    for (HHOOK h : hooks)
        UnhookWindowsHookEx(h);
    return out;
}

// --- DrawTextW of what is not plain text ----------------------------------------

// Each case drawn black on white into a 240x20 DIB with 7-point Tahoma
// (-9 pixels), DT_SINGLELINE|DT_NOPREFIX at (2, 2): the rows of the
// pixels' bounding box ('#' black, '.' white, 'o' anything else), its place,
// and the advance the text measures.
Json drawnText() {
    // Literals such as L"a\x01" L"b" are split because a hex escape takes every hex digit that
    // follows: "\x01b" would be the one character 0x1b.
    const struct {
        const char* name;
        std::wstring text;
    } cases[] = {
        {"tab", L"a\tb"},
        {"control_01", L"a\x01"
                       L"b"},
        {"control_1f", L"a\x1f"
                       L"b"},
        {"carriage_return", L"a\rb"},
        {"line_feed", L"a\nb"},
        {"delete_7f", L"a\x7f"
                      L"b"},
        {"cjk", L"a\x6771\x4eac"
                L"b"},
        {"hebrew", L"a\x05e9\x05dc\x05d5\x05dd"
                   L"b"},
    };
    Json out;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 240;
    // A negative height makes the first row in memory the top one. At 32 bits a pixel the rows
    // need no padding, so pixel (x, y) is at y * 240 + x.
    info.bmiHeader.biHeight = -20;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    LOGFONTW lf{};
    lf.lfHeight = -9;
    lf.lfWeight = 400;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (const auto& c : cases) {
        RECT all{0, 0, 240, 20};
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        RECT at{2, 2, 238, 18};
        DrawTextW(dc, c.text.c_str(), int(c.text.size()), &at, DT_SINGLELINE | DT_NOPREFIX);
        // GDI may batch its drawing, so it must be flushed before the pixels are read straight
        // from memory.
        GdiFlush();
        auto* px = static_cast<const DWORD*>(bits);
        // Starts inside out, so the first inked pixel sets all four edges. If nothing is drawn,
        // the box stays 240, 20, -1, -1 and there are no rows.
        int left = 240, right = -1, top = 20, bottom = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 240; ++x)
                if ((px[y * 240 + x] & 0xFFFFFF) != 0xFFFFFF) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        Json rows = Json::array();
        for (int y = top; y <= bottom; ++y) {
            std::string row;
            for (int x = left; x <= right; ++x) {
                // The top byte of a 32-bit pixel is not part of the colour and is masked off.
                DWORD p = px[y * 240 + x] & 0xFFFFFF;
                row += p == 0 ? '#' : p == 0xFFFFFF ? '.' : 'o';
            }
            rows.push_back(row);
        }
        // DT_CALCRECT draws nothing and moves the right edge to the end of the text. The result
        // includes the starting 2: text 12 pixels wide gives 14.
        RECT measured{2, 2, 238, 18};
        DrawTextW(dc, c.text.c_str(), int(c.text.size()), &measured,
                  DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        Json e;
        e["text"] = narrow(c.text);
        e["box"] = Json::array({left, top, right, bottom});
        e["rows"] = rows;
        e["calcrect_right"] = measured.right;
        out[c.name] = e;
    }
    wchar_t face[64] = {};
    // The face really in use, as Windows substitutes another font when Tahoma is not installed.
    GetTextFaceW(dc, 64, face);
    out["face"] = narrow(face);
    // The old objects go back first, because a font or bitmap still selected into a device context
    // must not be deleted. Deleting the DIB also frees the pixels that bits points to.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(dib);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return out;
}

} // namespace

int main() {
    instance = GetModuleHandleW(nullptr);
    Json out;
    out["edit_table"] = editTable();
    out["edit_taps"] = editTaps();
    out["dialog_focus"] = dialogFocus();
    out["message_orders"] = messageOrders();
    out["drawn_text"] = drawnText();
    // Indented by one space per level. The JSON object sorts its keys, so the order of the calls
    // above does not show in the output.
    std::string text = out.dump(1);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
