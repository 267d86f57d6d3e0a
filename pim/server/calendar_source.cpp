/*
 * Reads the calendar path from the registry in two steps, first its type and size, then its text.
 */
#include "server/calendar_source.h"

#include <vector>

#include "store_registry.h"
#include "wce/diagnostics.h"
#include "winreg.h"

namespace pim {

std::optional<std::string> calendarSource() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStoreKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::string> path;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, kStoreCalendarValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // One more WCHAR than the value needs: a registry string may be stored without its
        // terminator, so the last element is set to zero. A 10-byte value gets 6.
        std::vector<WCHAR> text(size / sizeof(WCHAR) + 1, 0);
        DWORD bufferSize = static_cast<DWORD>(text.size() * sizeof(WCHAR));
        if (RegQueryValueExW(key, kStoreCalendarValue, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                             &bufferSize) == ERROR_SUCCESS) {
            text.back() = 0;
            path = wce::narrow(text.data());
        }
    }
    RegCloseKey(key);
    // An empty path counts as no calendar source.
    if (path && path->empty()) return std::nullopt;
    return path;
}

} // namespace pim
