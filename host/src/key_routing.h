// Where a key of the device goes. This is the one place that decides it, for
// the script's `key` command and the desktop window alike.
#pragma once
#include "key_press.h"
#include "modal_tracker.h"
#include "windows.h"

namespace today {

// Delivers the key at once, as the device's keyboard would:
// - with a dialog open, to the control that has the focus, through the
//   dialog's own dialog manager (IsDialogMessageW), so Tab and Shift+Tab move
//   the focus and Enter is the default button; Escape closes the dialog;
// - with a message box open, Enter and Escape press its OK;
// - with neither, to the window that has the focus, if any.
// Shift is held, in the thread's keyboard state, while the key is delivered.
void routeKey(const KeyPress& press, const ModalTracker& modals);

} // namespace today
