// The Today screen's selection, for the one item this host shows. The shell
// moves it with the navigation pad: a key that enters the item offers it the
// selection, which it may decline; a key on the selected item is the item's
// to use, and an up or down it declines moves the selection off it; the
// action key goes to the selected item.
#pragma once
#include "event_writer.h"
#include "item_host.h"
#include "today_keys.h"

namespace today {

class TodaySelection {
public:
    TodaySelection(ItemHost& item, EventWriter& events) : item_(item), events_(events) {}

    // The selection given other than by a key: the item has it whatever it replies.
    void select();
    // False when the key has nothing to reach: left, right or action with no item selected.
    bool press(NavigationKey key);
    // The item window went (a rebuild); no message reaches the old one.
    void forget();
    bool selected() const { return window_ && window_ == item_.window(); }

private:
    LRESULT send(UINT message, WPARAM wParam);
    void setSelected(bool selected);

    ItemHost& item_;
    EventWriter& events_;
    HWND window_ = nullptr; // the item window that has the selection
};

} // namespace today
