#include "window_keys.h"

#include "cli/help_columns.h"

namespace today {

namespace {

const WindowKeySpec kWindowKeys[] = {
    {"mouse", "the stylus: a press and a release reach the item, or the open dialog's control; in an "
              "edit a press puts the caret there and a drag selects"},
    {"Up, Down", "move the Today screen's selection onto the item and in it (as 'key up', 'key down')"},
    {"Left, Right", "the navigation keys on the selected item (as 'key left', 'key right'); in a dialog's "
                    "edit they move the caret, with Shift they select"},
    {"Enter", "the action key on the selected item (as 'key action'); in a dialog Done, in a message box OK"},
    {"Escape", "closes the open dialog; OK in a message box"},
    {"Backspace, Delete", "in a dialog's edit: delete before or after the caret, or the selection"},
    {"Tab, Shift+Tab", "in a dialog: the next or previous box, its text selected"},
    {"End", "in a dialog's edit: the caret to the end, with Shift selecting"},
    {"F5", "send the refresh query, 1267 (as 'query')"},
    {"F6", "send clear-cache, 1266 (as 'clear-cache')"},
    {"F7", "force a reload as the shell does: 1266, then 1267 (as 'reload')"},
    {"F8", "destroy the item window and make it again, then query it (as 'rebuild', 'query')"},
    {"PageDown, PageUp", "the device clock an hour forward or back; with Shift a day"},
    {"Home", "the device clock back to where it was when the window opened; in a dialog's edit the caret "
             "to the start"},
    {"R", "turn the screen between portrait and landscape"},
    {"Ctrl+S",
     "save the screen as today-YYYYMMDD-HHMMSS.png in the current folder (-2, -3, ... for more in the "
     "same second)"},
};

} // namespace

std::span<const WindowKeySpec> windowKeyTable() { return kWindowKeys; }

std::string windowKeyHelpText() {
    return cli::helpColumns(kWindowKeys, [](const WindowKeySpec& spec) { return std::string(spec.key); });
}

} // namespace today
