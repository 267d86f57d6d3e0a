// Where the test item draws and where it takes taps, in item pixels, and the
// numbers of its resources. The host tests read it too.
#pragma once

#define IDI_TESTPLUGIN 101
#define IDB_TESTPLUGIN 102
#define IDD_TESTPLUGIN 200
#define IDC_VIEW_SHORT 1001
#define IDC_VIEW_LONG 1002
#define IDC_COUNT 1003

#define TESTPLUGIN_HEIGHT 40
// The icon's 12x12 red square starts 2 pixels into the 16x16 icon.
#define TESTPLUGIN_ICON_X 4
#define TESTPLUGIN_ICON_Y 4
#define TESTPLUGIN_BITMAP_X 26
#define TESTPLUGIN_BITMAP_Y 6
#define TESTPLUGIN_BITMAP_WIDTH 20
#define TESTPLUGIN_BITMAP_HEIGHT 12
#define TESTPLUGIN_LABEL_LEFT 52
#define TESTPLUGIN_DASH_Y 36

// Taps: left of DIALOG_RIGHT the settings dialog, up to MESSAGEBOX_RIGHT the
// message box, the rest launches the calendar.
#define TESTPLUGIN_DIALOG_RIGHT 24
#define TESTPLUGIN_MESSAGEBOX_RIGHT 50
