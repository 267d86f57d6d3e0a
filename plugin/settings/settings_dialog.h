// The Settings dialog: the appointment list's layout and filter and the two
// colouring limits. CalendarView is the toggle icon's alone.
#pragma once
#include <windows.h>

// Dialog procedure for resource dialog 112. Starts from the current
// itemSettings; Done stores the four values in memory and in the registry,
// closing stores nothing. TRUE for the messages it handles, FALSE otherwise.
INT_PTR CALLBACK settingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
