// A key of the device inside an open modal. CommandRunner::key is where every
// key goes, the script's and the window's; what no modal takes is the Today
// screen's.
#pragma once
#include "key_press.h"
#include "modal_tracker.h"
#include "windows.h"

namespace today {

// Delivers the key at once, as the device's keyboard would, and says whether a
// modal was open to take it:
// - in a dialog, to the control that has the focus, through the dialog's own
//   dialog manager (IsDialogMessageW), so Tab and Shift+Tab move the focus
//   and Enter is the default button; Escape closes the dialog;
// - in a message box, Enter and Escape press its OK.
// Shift is held, in the thread's keyboard state, while the key is delivered.
bool keyIntoModal(const KeyPress& press, const ModalTracker& modals);

} // namespace today
