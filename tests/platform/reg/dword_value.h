// Writing a DWORD value, for the registry tests.
#pragma once
#include <windows.h>

#include <string>

// RegSetValueExW's result for a four-byte REG_DWORD.
inline LONG setDword(HKEY key, const std::u16string& name, DWORD value) {
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
}
