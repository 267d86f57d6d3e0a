#include "today_selection.h"

#include "todaycmn.h"

namespace today {

LRESULT TodaySelection::send(UINT message, WPARAM wParam) {
    const LRESULT reply = SendMessageW(item_.window(), message, wParam, 0);
    events_.reply(message, wParam, reply);
    return reply;
}

void TodaySelection::setSelected(bool selected) {
    if (selected == this->selected()) return;
    window_ = selected ? item_.window() : nullptr;
    events_.selection(selected);
}

void TodaySelection::select() {
    if (!item_.window()) return;
    send(WM_TODAYCUSTOM_RECEIVEDSELECTION, 0);
    setSelected(true);
}

bool TodaySelection::press(NavigationKey key) {
    if (!item_.window()) return false;
    const WPARAM code = navigationKeyCode(key);
    const bool vertical = key == NavigationKey::Up || key == NavigationKey::Down;
    if (!selected()) {
        if (!vertical) return false;
        // An item that declines is passed over, as the shell skips it for the next.
        if (send(WM_TODAYCUSTOM_RECEIVEDSELECTION, code)) setSelected(true);
        return true;
    }
    if (key == NavigationKey::Action) {
        send(WM_TODAYCUSTOM_ACTION, code);
        return true;
    }
    // Up or down that the item does not use takes the selection to the next
    // item; with this one item alone, off it.
    if (!send(WM_TODAYCUSTOM_USERNAVIGATION, code) && vertical) {
        send(WM_TODAYCUSTOM_LOSTSELECTION, 0);
        setSelected(false);
    }
    return true;
}

void TodaySelection::forget() {
    if (!window_) return;
    window_ = nullptr;
    events_.selection(false);
}

} // namespace today
