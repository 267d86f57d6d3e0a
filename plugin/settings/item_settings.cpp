/*
 * Keeps the in-memory settings and a registry key of the current user in step. The first-run step
 * creates the key from the values in memory; reading then replaces the fields for which a usable
 * value is stored, and the others keep what they had. The two saves write separate groups of
 * values, so neither overwrites the other's. When the first-run step sets settingsUnavailable,
 * reading leaves the registry alone.
 */
#include "item_settings.h"

#include <windows.h>

#include "data/appointment_loading.h"

ItemSettings itemSettings;

namespace {

const WCHAR kParentKey[] = TEXT("SOFTWARE\\TolvaneWorks");
const WCHAR kSettingsKey[] = TEXT("SOFTWARE\\TolvaneWorks\\Today");

// Full access is requested even for reading, so a key that grants less counts as one that did not
// open. On success the caller must close the key.
bool openKey(const WCHAR* path, HKEY* key) {
    return RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, key) == ERROR_SUCCESS;
}

bool createKey(const WCHAR* path, HKEY* key) {
    DWORD disposition = 0;
    return RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                           nullptr, key, &disposition) == ERROR_SUCCESS;
}

// An open key that is closed when the scope that opened it ends.
struct ClosedAtEnd {
    HKEY key;
    explicit ClosedAtEnd(HKEY opened) : key(opened) {}
    // A copy would close the same key a second time.
    ClosedAtEnd(const ClosedAtEnd&) = delete;
    ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;
    ~ClosedAtEnd() { RegCloseKey(key); }
};

// Stores the value low byte first, the order readValue reassembles: 3 becomes 03 00 00 00. A
// failed write is not reported.
void writeValue(HKEY key, const WCHAR* name, int32_t value) {
    uint32_t bits = uint32_t(value);
    BYTE data[4] = {BYTE(bits), BYTE(bits >> 8), BYTE(bits >> 16), BYTE(bits >> 24)};
    RegSetValueExW(key, name, 0, REG_DWORD, data, 4);
}

// A value replaces the field only when it holds exactly four bytes; anything
// shorter would leave part of the field undefined.
void readValue(HKEY key, const WCHAR* name, int32_t* field) {
    BYTE data[4] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    // A value longer than the buffer makes the query fail, and a shorter one returns a smaller
    // size; both leave the field as it was.
    if (RegQueryValueExW(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS || size != 4) return;
    *field = int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                     uint32_t(data[3]) << 24);
}

} // namespace

// Must run before readSettings, which relies on the flag set here. An existing settings key is
// left untouched, so stored choices survive; only a newly created one receives the values from
// memory.
void ensureSettingsKey(SettingsOwner* item) {
    item->settingsUnavailable = false;
    HKEY key = nullptr;
    if (openKey(kParentKey, &key)) {
        RegCloseKey(key);
    } else if (!createKey(kParentKey, &key)) {
        item->settingsUnavailable = true;
    } else {
        RegCloseKey(key);
    }
    if (item->settingsUnavailable) return;

    if (openKey(kSettingsKey, &key)) {
        RegCloseKey(key);
        return;
    }
    if (!createKey(kSettingsKey, &key)) {
        item->settingsUnavailable = true;
        return;
    }
    // Closed after the log line, also when that line ends in an exception.
    ClosedAtEnd created{key};
    writeValue(key, TEXT("LowLimit"), itemSettings.LowLimit);
    writeValue(key, TEXT("HighLimit"), itemSettings.HighLimit);
    writeValue(key, TEXT("CalendarView"), itemSettings.CalendarView);
    writeValue(key, TEXT("NotesView"), itemSettings.NotesView);
    writeValue(key, TEXT("Upcoming"), itemSettings.Upcoming);
    RegFlushKey(key);
    item->writeLine(TEXT("Registry initialize"));
}

void readSettings(SettingsOwner* item) {
    item->writeLine(TEXT("Read registry"));
    if (item->settingsUnavailable) return;
    HKEY key = nullptr;
    if (!openKey(kSettingsKey, &key)) return;
    readValue(key, TEXT("LowLimit"), &itemSettings.LowLimit);
    readValue(key, TEXT("HighLimit"), &itemSettings.HighLimit);
    readValue(key, TEXT("CalendarView"), &itemSettings.CalendarView);
    readValue(key, TEXT("NotesView"), &itemSettings.NotesView);
    readValue(key, TEXT("Upcoming"), &itemSettings.Upcoming);
    RegCloseKey(key);
}

// The key is opened but never created here: if it is missing, the choice lasts only as long as the
// process.
void saveCalendarView() {
    HKEY key = nullptr;
    if (!openKey(kSettingsKey, &key)) return;
    writeValue(key, TEXT("CalendarView"), itemSettings.CalendarView);
    RegCloseKey(key);
}

void saveDialogSettings() {
    HKEY key = nullptr;
    if (!openKey(kSettingsKey, &key)) return;
    writeValue(key, TEXT("LowLimit"), itemSettings.LowLimit);
    writeValue(key, TEXT("HighLimit"), itemSettings.HighLimit);
    writeValue(key, TEXT("NotesView"), itemSettings.NotesView);
    writeValue(key, TEXT("Upcoming"), itemSettings.Upcoming);
    RegCloseKey(key);
}

int dayClass(const IntArray& startDays, int day) {
    return dayClass(startDays, day, itemSettings.LowLimit, itemSettings.HighLimit);
}
