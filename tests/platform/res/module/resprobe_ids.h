/*
 * Integer names by which the tests look up resprobe.dll's resources.
 */
#pragma once
#define IDD_PROBE 112
#define IDB_MARK 106
#define IDB_WIDE 120
#define IDI_PROBE 109
#define IDC_LIMIT 1005
