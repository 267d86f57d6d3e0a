// The device's system-colour index flag on desktop Windows. The device takes
// an index with or without SYS_COLOR_INDEX_FLAG; desktop Windows knows only
// the bare index and answers 0 for anything else, so the flag is taken off
// before the call.
#pragma once
#include <windows.h>

#ifndef SYS_COLOR_INDEX_FLAG
#define SYS_COLOR_INDEX_FLAG 0x40000000
#endif

inline DWORD deviceSysColor(int index) { return GetSysColor(index & ~SYS_COLOR_INDEX_FLAG); }
#define GetSysColor deviceSysColor
