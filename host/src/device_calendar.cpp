/*
 * Decides which calendar file a run uses and stores a calendar's path in the registry.
 * chooseCalendar tries the given path, then recordedCalendar, then sampleCalendar; it only reads,
 * so keeping its result takes a separate call to recordCalendar.
 */
#include "device_calendar.h"

#include <filesystem>

#include "store_registry.h"
#include "utf.h"

namespace today {

namespace fs = std::filesystem;

std::string sampleCalendar(const std::string& programDirectory) {
    for (const fs::path& sample :
         {fs::path(programDirectory) / "examples" / "sample-calendar.ics",
          fs::path(programDirectory) / "../../share/varnotoday/sample-calendar.ics"}) {
        std::error_code ec;
        // From /usr/lib/varnotoday the second candidate comes out as
        // /usr/share/varnotoday/sample-calendar.ics.
        if (fs::exists(sample, ec)) return sample.lexically_normal().string();
    }
    return {};
}

std::string recordedCalendar() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStoreKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    WCHAR value[4096] = {};
    // One WCHAR of the zeroed buffer is withheld from the query, so the text ends in a zero even
    // if it was stored without one. A value that does not fit fails the query and reads as no
    // record.
    DWORD type = 0, size = sizeof value - sizeof(WCHAR);
    const LONG status =
        RegQueryValueExW(key, kStoreCalendarValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return {};
    return toUtf8(value);
}

bool recordCalendar(const std::string& calendar, std::FILE* err) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kStoreKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        std::fprintf(err, "today-host: cannot record the calendar in the device registry\n");
        return false;
    }
    const WideString value = toUtf16(calendar);
    // The size is in bytes and counts the closing zero: a path of 5 WCHARs is stored as 6.
    const LONG status =
        RegSetValueExW(key, kStoreCalendarValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       DWORD((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        std::fprintf(err, "today-host: cannot record the calendar in the device registry\n");
        return false;
    }
    return true;
}

std::string chooseCalendar(const std::string& given, const std::string& programDirectory, std::FILE* err) {
    // Taken as given, without looking whether the file exists.
    if (!given.empty()) return given;
    const std::string recorded = recordedCalendar();
    std::error_code ec;
    // With an error code exists does not throw; a path that cannot be examined counts as gone.
    if (!recorded.empty() && fs::exists(recorded, ec)) return recorded;
    const std::string sample = sampleCalendar(programDirectory);
    if (!recorded.empty())
        std::fprintf(err, "today-host: the device's calendar %s is gone; using %s\n", recorded.c_str(),
                     sample.empty() ? "none" : ("the sample calendar " + sample).c_str());
    return sample;
}

} // namespace today
