#include "command_runner.h"

#include <cstdio>

#include "screen_capture.h"
#include "utf.h"

namespace today {

namespace {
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

bool CommandRunner::needModal(ModalTracker::Kind kind, const Command& command, HWND* modal,
                              CommandFailure* failure) {
    *modal = modals_.innermost(kind);
    if (*modal) return true;
    return refuse(failure, 2,
                  "'" + command.source + "': no " +
                      (kind == ModalTracker::Kind::Dialog ? "dialog" : "message box") + " is open");
}

bool CommandRunner::needControl(HWND dialog, const Command& command, HWND* control, CommandFailure* failure) {
    *control = GetDlgItem(dialog, command.id);
    if (*control) return true;
    return refuse(failure, 2,
                  "'" + command.source + "': the dialog has no control " + std::to_string(command.id));
}

void CommandRunner::query() {
    const LRESULT reply = item_.queryRefresh();
    events_.reply(WM_TODAYCUSTOM_QUERYREFRESHCACHE, reply);
    if (reply) screen_.placeItem(item_.window(), item_.height());
}

void CommandRunner::flushPaints() {
    UpdateWindow(screen_.handle());
    if (item_.window()) UpdateWindow(item_.window());
}

bool CommandRunner::writeScreen(const std::string& file, std::string* error) {
    flushPaints();
    Picture picture;
    return captureWindow(nullptr, screenWidth_, screenHeight_, &picture, error) &&
           writePng(file, picture, error);
}

bool CommandRunner::run(const Command& c, CommandFailure* failure) {
    using K = Command::Kind;
    HWND modal = nullptr;
    HWND control = nullptr;
    switch (c.kind) {
    case K::Query:
        if (haveItem(c)) query();
        return true;
    case K::ClearCache:
        if (haveItem(c)) events_.reply(WM_TODAYCUSTOM_CLEARCACHE, item_.clearCache());
        return true;
    case K::Tap:
    case K::Down:
    case K::Up:
        if (!haveItem(c)) return true;
        if (c.kind != K::Up) SendMessageW(item_.window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        if (c.kind != K::Down) SendMessageW(item_.window(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        return true;
    case K::Paint:
        if (!haveItem(c)) return true;
        InvalidateRect(item_.window(), nullptr, TRUE);
        UpdateWindow(item_.window());
        return true;
    case K::Advance:
        services_.advanceClock(c.seconds);
        screen_.repaintTitleBar();
        return true;
    case K::SetClock: {
        std::string error;
        if (!services_.setClock(c.time, &error)) return refuse(failure, 2, "'" + c.source + "': " + error);
        screen_.repaintTitleBar();
        return true;
    }
    case K::SettingsChange:
        if (haveItem(c)) SendMessageW(item_.window(), WM_WININICHANGE, 0, 0);
        return true;
    case K::Rebuild:
        if (!item_.destroyWindow())
            return refuse(failure, 1, "'" + c.source + "': the old item window stays");
        if (HWND window = item_.create(screen_.handle())) screen_.placeItem(window, 0);
        return true;
    case K::Screenshot: {
        std::string error;
        if (!writeScreen(c.file, &error)) return refuse(failure, 1, "'" + c.source + "': " + error);
        return true;
    }
    case K::ItemShot: {
        if (!item_.window()) return refuse(failure, 2, "'" + c.source + "': the plug-in gave no item window");
        RECT client{};
        GetClientRect(item_.window(), &client);
        const int height = client.bottom - client.top;
        if (height <= 0)
            return refuse(failure, 2, "'" + c.source + "': the item has no height yet (run 'query')");
        flushPaints();
        Picture picture;
        std::string error;
        if (!captureWindow(item_.window(), screenWidth_, height, &picture, &error) ||
            !writePng(c.file, picture, &error))
            return refuse(failure, 1, "'" + c.source + "': " + error);
        return true;
    }
    case K::DialogClick: {
        if (!needModal(ModalTracker::Kind::Dialog, c, &modal, failure) ||
            !needControl(modal, c, &control, failure))
            return false;
        RECT r{};
        GetClientRect(control, &r);
        const LPARAM centre = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        SendMessageW(control, WM_LBUTTONUP, 0, centre);
        return true;
    }
    case K::DialogType: {
        if (!needModal(ModalTracker::Kind::Dialog, c, &modal, failure) ||
            !needControl(modal, c, &control, failure))
            return false;
        SetFocus(control);
        SendMessageW(control, EM_SETSEL, 0, -1);
        const WideString keys = toUtf16(c.text);
        // Typing nothing over a selection deletes it, as a backspace would.
        if (keys.empty()) SendMessageW(control, WM_CHAR, 0x08, 1);
        for (WCHAR key : keys)
            SendMessageW(control, WM_CHAR, WPARAM(key), 1);
        return true;
    }
    case K::DialogDone:
        if (!needModal(ModalTracker::Kind::Dialog, c, &modal, failure)) return false;
        SendMessageW(modal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    case K::DialogClose:
        if (!needModal(ModalTracker::Kind::Dialog, c, &modal, failure)) return false;
        SendMessageW(modal, WM_CLOSE, 0, 0);
        return true;
    case K::MessageBoxOk:
        if (!needModal(ModalTracker::Kind::MessageBox, c, &modal, failure)) return false;
        SendMessageW(modal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(modal, IDOK)));
        return true;
    }
    return refuse(failure, 2, "'" + c.source + "': not a command");
}

} // namespace today
