/*
 * Looks up default string values under HKEY_CLASSES_ROOT, and builds on that to find the library
 * registered for a class.
 */
#include "class_registry.h"

#include <vector>

#include "winreg.h"

namespace wce::com {

std::optional<std::u16string> classesRootDefault(const std::u16string& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    std::optional<std::u16string> result;
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The first query only reports type and size in bytes. The extra element leaves room for a
        // terminator: 10 bytes give 6 characters.
        std::vector<WCHAR> buffer(size / sizeof(WCHAR) + 1, 0);
        DWORD bufferSize = static_cast<DWORD>(buffer.size() * sizeof(WCHAR));
        if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                             &bufferSize) == ERROR_SUCCESS) {
            // Stored strings may or may not carry their terminator.
            buffer.back() = 0;
            // Built from a pointer, so the result ends at the first zero character.
            result = std::u16string(buffer.data());
        }
    }
    RegCloseKey(key);
    return result;
}

std::optional<std::u16string> inprocServerPath(REFCLSID clsid) {
    return classesRootDefault(u"CLSID\\" + guidText(clsid) + u"\\InprocServer32");
}

} // namespace wce::com
