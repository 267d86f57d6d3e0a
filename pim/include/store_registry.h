// Where the appointment store finds its calendar in the device registry: the
// string value kStoreCalendarValue under HKEY_LOCAL_MACHINE\kStoreKey, a host
// path to one .ics file or a folder of them. The host (or whoever sets up a
// device) writes it; the store only reads it. The key keeps the name that
// device registries already carry.
#pragma once
#include <windows.h>

inline constexpr const WCHAR kStoreKey[] = TEXT("SOFTWARE\\VarnoToday\\Store");
inline constexpr const WCHAR kStoreCalendarValue[] = TEXT("Calendar");
