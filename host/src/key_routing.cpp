#include "key_routing.h"

#include <algorithm>
#include <iterator>

namespace today {

namespace {

// Shift down in the thread's keyboard state for the life of the object.
class HeldShift {
public:
    explicit HeldShift(bool hold) : hold_(hold) {
        if (hold_ && GetKeyboardState(saved_)) {
            BYTE keys[256];
            std::copy(std::begin(saved_), std::end(saved_), keys);
            keys[VK_SHIFT] = 0x80;
            SetKeyboardState(keys);
        } else {
            hold_ = false;
        }
    }
    ~HeldShift() {
        if (hold_) SetKeyboardState(saved_);
    }
    HeldShift(const HeldShift&) = delete;
    HeldShift& operator=(const HeldShift&) = delete;

private:
    bool hold_;
    BYTE saved_[256] = {};
};

// A message as the keyboard driver queues it, for the dialog manager to take
// or hand on to the window.
void toDialog(HWND dialog, HWND target, UINT message, WPARAM wParam) {
    MSG msg{target, message, wParam, 1, GetTickCount(), {0, 0}};
    if (!IsDialogMessageW(dialog, &msg)) SendMessageW(target, message, wParam, 1);
}

// Into a dialog: Tab, Enter and Escape are the dialog manager's; the others
// reach the focused control as its key and character messages, sent, so the
// control has acted before the next key comes.
void keyIntoDialog(HWND dialog, const KeyPress& press) {
    HWND focus = GetFocus();
    const UINT key = virtualKeyOf(press.key);
    if (press.key == KeyPress::Key::Escape) {
        // Escape closes the dialog as its close box would; not every dialog
        // has a Cancel button for the dialog manager's Escape to press.
        SendMessageW(dialog, WM_CLOSE, 0, 0);
        return;
    }
    if (press.key == KeyPress::Key::Tab || press.key == KeyPress::Key::Enter) {
        toDialog(dialog, focus ? focus : dialog, WM_KEYDOWN, key);
        return;
    }
    if (!focus) return;
    if (press.key == KeyPress::Key::Character) {
        SendMessageW(focus, WM_CHAR, WPARAM(press.character), 1);
        return;
    }
    SendMessageW(focus, WM_KEYDOWN, key, 1);
    // Backspace is a character too: the one TranslateMessage makes of it.
    if (press.key == KeyPress::Key::Backspace && IsWindow(focus)) SendMessageW(focus, WM_CHAR, 0x08, 1);
    if (IsWindow(focus)) SendMessageW(focus, WM_KEYUP, key, 1);
}

} // namespace

bool keyIntoModal(const KeyPress& press, const ModalTracker& modals) {
    if (!modals.any()) return false;
    HeldShift shift(press.shift);
    const ModalTracker::Modal& modal = modals.top();
    if (modal.kind == ModalTracker::Kind::Dialog) {
        keyIntoDialog(modal.window, press);
    } else if (press.key == KeyPress::Key::Enter || press.key == KeyPress::Key::Escape) {
        PostMessageW(modal.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     LPARAM(GetDlgItem(modal.window, IDOK)));
    }
    return true;
}

} // namespace today
