// Resource numbers of VarnoToday.dll.
#pragma once

#define IDI_LOGO 101
#define IDB_MONTH 102
#define IDB_TODAY_NONE 105
#define IDB_MARK_LOW 106
#define IDB_MARK_MID 107
#define IDB_MARK_HIGH 108
#define IDI_TODAY 109
#define IDI_TOGGLE 110
#define IDI_SETTINGS 111
#define IDD_SETTINGS 112
#define IDB_TODAY_MID 113
#define IDB_TODAY_HIGH 114
#define IDB_TODAY_LOW 115

// Controls of the Settings dialog.
#define IDC_BRIEF 1003
// CheckRadioButton clears every button from its first number to its last, so each radio pair must
// stay ascending with no other control's number in between.
#define IDC_EXTENDED 1004
#define IDC_LOW_LIMIT 1005
#define IDC_HIGH_LIMIT 1006
#define IDC_ALL_IN_RANGE 1007
#define IDC_UPCOMING_ONLY 1008
