/*
 * Turns a parsed command into window messages and calls on the item, the screen or an open modal.
 * The run method finds the command's table entry and calls the handler it names. A handler that
 * meets an obstacle either notes it on the error stream and returns true, so that the script goes
 * on, or returns false with an exit code and message. Replies of the item go out as events, and
 * pictures are taken only after pending paints are delivered.
 */
#include "command_runner.h"

#include <cstdio>

#include "command_table.h"
#include "dialog_controls.h"
#include "key_routing.h"
#include "screen_capture.h"
#include "utf.h"

namespace today {

namespace {
// Returns false in every case, so that a handler can fill in the failure and leave in a single
// return statement.
bool refuse(CommandFailure* failure, int code, const std::string& message) {
    failure->exitCode = code;
    failure->message = message;
    return false;
}
} // namespace

// Without an item window (the plug-in's entry returned null) the item's
// commands have nobody to reach; the run goes on, as the device shell would.
bool CommandRunner::haveItem(const Command& command) {
    if (item_.window()) return true;
    std::fprintf(err_, "today-host: %s: no item window; '%s' skipped\n", command.where.c_str(),
                 command.source.c_str());
    return false;
}

// On success modal holds the innermost open window of that kind, so with nested dialogs a command
// reaches the last one opened. Callers must not use it after a false return, when it is null.
bool CommandRunner::needModal(ModalTracker::Kind kind, const Command& command, HWND* modal,
                              CommandFailure* failure) {
    *modal = modals_.innermost(kind);
    if (*modal) return true;
    return refuse(failure, 2,
                  "'" + command.source + "': no " +
                      (kind == ModalTracker::Kind::Dialog ? "dialog" : "message box") + " is open");
}

// GetDlgItem looks only among the dialog's direct children, so a control nested inside another
// control is not found by its number.
bool CommandRunner::needControl(HWND dialog, const Command& command, HWND* control, CommandFailure* failure) {
    *control = GetDlgItem(dialog, command.id);
    if (*control) return true;
    return refuse(failure, 2,
                  "'" + command.source + "': the dialog has no control " + std::to_string(command.id));
}

// The reply is reported whatever it is, but only a nonzero one has the item placed again, at the
// height item_ gives after the query.
void CommandRunner::sendQuery() {
    const LRESULT reply = item_.queryRefresh();
    events_.reply(WM_TODAYCUSTOM_QUERYREFRESHCACHE, reply);
    if (reply) screen_.placeItem(item_.window(), item_.height());
}

// UpdateWindow sends WM_PAINT at once when something is invalid, without waiting for the message
// loop, so a capture that follows sees finished pixels.
void CommandRunner::flushPaints() {
    UpdateWindow(screen_.handle());
    if (item_.window()) UpdateWindow(item_.window());
}

// A failed capture stops before writePng, so no file is written then, and error comes from the
// step that failed.
bool CommandRunner::writeScreen(const std::string& file, std::string* error) {
    flushPaints();
    Picture picture;
    return captureWindow(nullptr, screen_.width(), screen_.height(), &picture, error) &&
           writePng(file, picture, error);
}

// The handler is a pointer to a member function, hence the call through this. A kind without a
// table entry is refused with exit code 2.
bool CommandRunner::run(const Command& c, CommandFailure* failure) {
    const CommandSpec* spec = findCommand(c.kind);
    if (!spec) return refuse(failure, 2, "'" + c.source + "': not a command");
    return (this->*spec->handler)(c, failure);
}

bool CommandRunner::query(const Command& c, CommandFailure*) {
    if (haveItem(c)) sendQuery();
    return true;
}

bool CommandRunner::clearCache(const Command& c, CommandFailure*) {
    if (haveItem(c)) events_.reply(WM_TODAYCUSTOM_CLEARCACHE, item_.clearCache());
    return true;
}

// clearCache returns true even when it skips, so the query always follows. Without an item window
// each half prints its own note.
bool CommandRunner::reload(const Command& c, CommandFailure* failure) {
    return clearCache(c, failure) && query(c, failure);
}

bool CommandRunner::select(const Command& c, CommandFailure*) {
    if (haveItem(c)) selection_.select();
    return true;
}

// The order decides who gets the key: an open modal first, then the selection. A key the Today
// screen does not know is noted before the item window is even looked for. None of these cases
// fails the script.
bool CommandRunner::key(const Command& c, CommandFailure*) {
    // An open dialog or message box has the keys; else they are the Today screen's.
    if (keyIntoModal(c.key, modals_)) return true;
    const std::optional<NavigationKey> key = navigationKeyOf(c.key);
    if (!key) {
        std::fprintf(err_, "today-host: %s: the Today screen has no use for that key; '%s' skipped\n",
                     c.where.c_str(), c.source.c_str());
        return true;
    }
    if (!haveItem(c)) return true;
    if (!selection_.press(*key))
        std::fprintf(err_, "today-host: %s: no item is selected; '%s' skipped\n", c.where.c_str(),
                     c.source.c_str());
    return true;
}

// Returns silently without an item window, where haveItem would print a note at every period. With
// reportAlways the two captures are not needed and are left out.
void CommandRunner::periodicQuery(bool reportAlways) {
    HWND window = item_.window();
    if (!window) return;
    if (reportAlways) {
        sendQuery();
        return;
    }
    // What the item shows before and after tells whether the query repainted it.
    auto shown = [&](Picture* picture) {
        RECT client{};
        GetClientRect(window, &client);
        std::string unused;
        flushPaints();
        // An item without height leaves its picture empty, so going from no height to some still
        // counts as a change. A failed capture is not reported.
        if (client.bottom <= client.top) return;
        captureWindow(window, screen_.width(), client.bottom - client.top, picture, &unused);
    };
    Picture before, after;
    shown(&before);
    const LRESULT reply = item_.queryRefresh();
    // Placing comes before the second capture, so that picture already has the new height.
    if (reply) screen_.placeItem(window, item_.height());
    shown(&after);
    if (reply || before != after) events_.reply(WM_TODAYCUSTOM_QUERYREFRESHCACHE, reply);
}

bool CommandRunner::stylus(const Command& c, CommandFailure*) {
    if (!haveItem(c)) return true;
    // A modal dialog disables its owner's window; on the device the stylus
    // then reaches neither that window nor the item inside it.
    for (HWND w = item_.window(); w; w = GetParent(w))
        if (!IsWindowEnabled(w)) return true;
    // Up sends only the release and Down only the press; any other kind sends both at the same
    // point, which makes a whole tap.
    if (c.kind != Command::Kind::Up)
        SendMessageW(item_.window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    if (c.kind != Command::Kind::Down) SendMessageW(item_.window(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    return true;
}

bool CommandRunner::paint(const Command& c, CommandFailure*) {
    if (!haveItem(c)) return true;
    InvalidateRect(item_.window(), nullptr, TRUE);
    UpdateWindow(item_.window());
    return true;
}

bool CommandRunner::advance(const Command& c, CommandFailure*) {
    services_.advanceClock(c.seconds);
    screen_.repaintTitleBar();
    return true;
}

bool CommandRunner::setClock(const Command& c, CommandFailure* failure) {
    std::string error;
    // A refused time returns before the title bar is repainted, so the screen stays as it was.
    if (!services_.setClock(c.time, &error)) return refuse(failure, 2, "'" + c.source + "': " + error);
    screen_.repaintTitleBar();
    return true;
}

bool CommandRunner::settingsChange(const Command& c, CommandFailure*) {
    if (haveItem(c)) SendMessageW(item_.window(), WM_WININICHANGE, 0, 0);
    return true;
}

// The selection is dropped before the window it refers to goes away. If the old window stays, no
// second one is made. The new window starts with height 0 and gets its real one from a later
// query; a plug-in that gives no window does not fail the command.
bool CommandRunner::rebuild(const Command& c, CommandFailure* failure) {
    selection_.forget();
    if (!item_.destroyWindow()) return refuse(failure, 1, "'" + c.source + "': the old item window stays");
    if (HWND window = item_.create(screen_.handle())) screen_.placeItem(window, 0);
    return true;
}

bool CommandRunner::screenshot(const Command& c, CommandFailure* failure) {
    std::string error;
    if (!writeScreen(c.file, &error)) return refuse(failure, 1, "'" + c.source + "': " + error);
    return true;
}

// Missing windows are an error here, not a skipped step, because the requested file could not be
// made. After a rebuild the height is 0, so a query must come first.
bool CommandRunner::itemShot(const Command& c, CommandFailure* failure) {
    if (!item_.window()) return refuse(failure, 2, "'" + c.source + "': the plug-in gave no item window");
    RECT client{};
    GetClientRect(item_.window(), &client);
    const int height = client.bottom - client.top;
    if (height <= 0)
        return refuse(failure, 2, "'" + c.source + "': the item has no height yet (run 'query')");
    flushPaints();
    Picture picture;
    std::string error;
    if (!captureWindow(item_.window(), screen_.width(), height, &picture, &error) ||
        !writePng(c.file, picture, &error))
        return refuse(failure, 1, "'" + c.source + "': " + error);
    return true;
}

bool CommandRunner::dialogClick(const Command& c, CommandFailure* failure) {
    HWND modal = nullptr, control = nullptr;
    if (!needModal(ModalTracker::Kind::Dialog, c, &modal, failure) ||
        !needControl(modal, c, &control, failure))
        return false;
    RECT r{};
    GetClientRect(control, &r);
    // Mouse positions are relative to the control's own client area: a control of 60 by 20 is
    // pressed at (30, 10).
    const LPARAM centre = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    SendMessageW(control, WM_LBUTTONUP, 0, centre);
    return true;
}

bool CommandRunner::dialogTap(const Command& c, CommandFailure* failure) {
    HWND modal = nullptr;
    if (!needModal(ModalTracker::Kind::Dialog, c, &modal, failure)) return false;
    const POINT point{c.x, c.y};
    RECT r{};
    // The point is in screen coordinates. The right and bottom edges of a RECT lie just outside
    // it, so the message subtracts 1: a right edge of 240 is shown as 239.
    if (!GetWindowRect(modal, &r) || !PtInRect(&r, point))
        return refuse(failure, 2,
                      "'" + c.source + "': (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                          ") is not on the open dialog (" + std::to_string(r.left) + ", " +
                          std::to_string(r.top) + ")-(" + std::to_string(r.right - 1) + ", " +
                          std::to_string(r.bottom - 1) + ")");
    HWND target = windowAt(modal, point);
    POINT inside = point;
    ScreenToClient(target, &inside);
    const LPARAM at = MAKELPARAM(inside.x, inside.y);
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // The press may already have closed the dialog and destroyed the target, so the release is
    // sent only if the window still exists.
    if (IsWindow(target)) SendMessageW(target, WM_LBUTTONUP, 0, at);
    return true;
}

bool CommandRunner::dialogType(const Command& c, CommandFailure* failure) {
    HWND modal = nullptr, control = nullptr;
    if (!needModal(ModalTracker::Kind::Dialog, c, &modal, failure) ||
        !needControl(modal, c, &control, failure))
        return false;
    SetFocus(control);
    // Selects the whole text, so the first character typed replaces what was there.
    SendMessageW(control, EM_SETSEL, 0, -1);
    const WideString keys = toUtf16(c.text);
    // Typing nothing over a selection deletes it, as a backspace would.
    if (keys.empty()) SendMessageW(control, WM_CHAR, 0x08, 1);
    // Sends one WM_CHAR for each UTF-16 unit, so a character beyond the 16-bit range arrives as
    // two messages, its surrogates in order.
    for (WCHAR key : keys)
        SendMessageW(control, WM_CHAR, WPARAM(key), 1);
    return true;
}

// Sends the OK command straight to the dialog's procedure, so it works without an OK button too;
// whether the dialog closes is up to that procedure.
bool CommandRunner::dialogDone(const Command& c, CommandFailure* failure) {
    HWND modal = nullptr;
    if (!needModal(ModalTracker::Kind::Dialog, c, &modal, failure)) return false;
    SendMessageW(modal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return true;
}

bool CommandRunner::dialogClose(const Command& c, CommandFailure* failure) {
    HWND modal = nullptr;
    if (!needModal(ModalTracker::Kind::Dialog, c, &modal, failure)) return false;
    SendMessageW(modal, WM_CLOSE, 0, 0);
    return true;
}

bool CommandRunner::messageBoxOk(const Command& c, CommandFailure* failure) {
    HWND modal = nullptr;
    if (!needModal(ModalTracker::Kind::MessageBox, c, &modal, failure)) return false;
    // Unlike dialogDone, this passes the OK button's handle in lParam, as a real click on the
    // button would.
    SendMessageW(modal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(modal, IDOK)));
    return true;
}

} // namespace today
