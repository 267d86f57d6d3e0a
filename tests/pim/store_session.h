// The store as the calendar item uses it: a device with pimstore.dll
// registered, a calendar written into the device's store setting, and range
// queries made the item's way (sort, recurrences, the restriction text, a
// second sort, Item(1), Item(2), ... until it fails).
#pragma once
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objbase.h"
#include "pimstore.h"
#include "store_registry.h"
#include "temp_device.h"
#include "wce/host.h"
#include "winbase.h"
#include "winreg.h"

namespace storetest {

// Day numbers and ISO text, worked out independently of the store.
inline double dayNumber(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    using namespace std::chrono;
    // Days are counted from 1899-12-30 and the time of day is added as a fraction of 86400
    // seconds: 1900-01-01 06:00 gives 2.25. The sum stays linear before the epoch too, so
    // 1899-12-29 18:00 is -0.25.
    const sys_days date{std::chrono::year(year) / month / day};
    const sys_days epoch{std::chrono::year(1899) / 12 / 30};
    return static_cast<double>((date - epoch).count()) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// The inverse of dayNumber, to the nearest second.
inline std::string isoText(double date) {
    using namespace std::chrono;
    // floor, not truncation, keeps the fraction between 0 and 1 for dates before the epoch: -0.25
    // splits into day -1 and 0.75, which prints as 1899-12-29T18:00:00.
    const double whole = std::floor(date);
    long seconds = std::lround((date - whole) * 86400.0);
    sys_days day = sys_days{std::chrono::year(1899) / 12 / 30} + days(static_cast<long>(whole));
    // A fraction just below one day can round up to 86400 seconds. Without this carry the text
    // would read T24:00:00 on the old day instead of T00:00:00 on the next.
    if (seconds == 86400) day += days(1), seconds = 0;
    const year_month_day ymd{day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// What a test compares for one item. The times are text to the second, so equality does not hang
// on the last bits of a double.
struct Found {
    std::string start;
    std::string end;
    std::string subject;
    bool allDay = false;

    bool operator==(const Found&) const = default;
};

// GoogleTest finds this through the namespace of Found and prints readable items when an
// expectation fails.
inline std::ostream& operator<<(std::ostream& out, const Found& found) {
    return out << "{" << found.start << " - " << found.end << " \"" << found.subject << "\""
               << (found.allDay ? " all-day" : "") << "}";
}

// The lower bound is inclusive and the upper one exclusive, so adjoining ranges share no start
// time. %f writes six decimals, steps of about 0.09 seconds, which is fine enough for bounds on
// whole seconds. One day from 46023 gives "[Start]>= <46023.000000 AND [Start]< <46024.000000".
inline std::string restrictionText(double from, double to) {
    char text[128];
    std::snprintf(text, sizeof text, "[Start]>= <%f AND [Start]< <%f", from, to);
    return text;
}

// The calendar's events wrapped in a VCALENDAR, with CRLF line ends.
inline std::string calendarText(const std::string& body) {
    // The body must use bare \n and end with one: a \r\n in it would become \r\r\n below, and
    // without the last line end END:VCALENDAR would run on from the body's last line.
    std::string text =
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//VarnoToday tests//EN\n" + body + "END:VCALENDAR\n";
    std::string crlf;
    for (char c : text)
        c == '\n' ? crlf += "\r\n" : crlf += c;
    return crlf;
}

// Takes the pointer by reference and clears it, so a null or already released pointer may be
// passed again.
template <class T> void release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// A test normally calls open with its events and then query with a range. The steps in between are
// separate methods, so that a test can also write several files, switch the setting, log on again
// or pass a restriction text of its own.
class StoreSession : public ::testing::Test {
protected:
    void SetUp() override {
        setZone("Europe/Berlin");
        HMODULE store = LoadLibraryW(wce::widen(WCE_BIN_DIR "/pimstore.dll").c_str());
        ASSERT_NE(store, nullptr) << "pimstore.dll does not load";
        // The detour through void (*)() avoids the compiler's warning about casting between unlike
        // function types.
        auto registerServer = reinterpret_cast<HRESULT (*)()>(
            reinterpret_cast<void (*)()>(GetProcAddressW(store, u"DllRegisterServer")));
        ASSERT_NE(registerServer, nullptr);
        ASSERT_EQ(registerServer(), S_OK);
        // The module is needed here just for the registration call; the tests reach the store
        // through CoCreateInstance.
        FreeLibrary(store);
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    }
    // The application object has to go before CoUninitialize, because COM objects must not be used
    // after it.
    void TearDown() override {
        release(app_);
        CoUninitialize();
    }

    // A failed ASSERT in a helper like this marks the test as failed but leaves just the helper;
    // the calling test goes on.
    void setZone(const std::string& zone) {
        std::string error;
        ASSERT_TRUE(wce::host::setTimeZone(zone, &error)) << error;
    }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        std::filesystem::path path = device_.path() / "calendars" / name;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
        // statement, so the file is complete when the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string calendar(const std::string& body) { return calendarText(body); }

    void useCalendar(const std::filesystem::path& path) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kStoreKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        std::u16string value = wce::widen(path.string());
        // The size of a REG_SZ value is in bytes and includes the terminating null: a path of 20
        // characters is stored as 42 bytes.
        ASSERT_EQ(RegSetValueExW(key, kStoreCalendarValue, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(value.c_str()),
                                 DWORD((value.size() + 1) * sizeof(WCHAR))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // A new application object, not logged on.
    IPOutlookApp* create() {
        // The caller owns the returned reference. EXPECT is used because ASSERT cannot leave a
        // function that returns a value; after a failure the result may be null, which logOn
        // checks.
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(u"PocketOutlook.Application", &clsid), S_OK);
        IPOutlookApp* app = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                   reinterpret_cast<void**>(&app)),
                  S_OK);
        return app;
    }

    // Writes the calendar, points the store at it and logs on.
    void open(const std::string& body) {
        // The file and the setting are in place before the new application object logs on.
        useCalendar(write("calendar.ics", calendar(body)));
        logOn();
    }
    void logOn() {
        // Released first, so that logging on again neither leaks the earlier object nor leaves it
        // in app_ if creation fails.
        release(app_);
        app_ = create();
        ASSERT_NE(app_, nullptr);
        ASSERT_EQ(app_->Logon(0), S_OK);
    }

    // The restricted collection of [from, to) as the item asks for it.
    IPOutlookItemCollection* restricted(const std::u16string& restriction, HRESULT* result = nullptr) {
        // Needs a successful logOn, as app_ is used unchecked. The caller releases the returned
        // collection, which may be null. The result is written once Restrict has been called; if
        // the folder or its items cannot be had, it keeps its old value.
        IFolder* folder = nullptr;
        IPOutlookItemCollection* items = nullptr;
        IPOutlookItemCollection* matches = nullptr;
        EXPECT_EQ(app_->GetDefaultFolder(olFolderCalendar, &folder), S_OK);
        if (folder) {
            EXPECT_EQ(folder->get_Items(&items), S_OK);
        }
        if (items) {
            items->Sort(const_cast<BSTR>(u"[Start]"), VARIANT_FALSE);
            items->put_IncludeRecurrences(VARIANT_TRUE);
            // The outcome is handed back rather than expected to be S_OK, so a test can pass a
            // restriction that the store refuses.
            HRESULT restrictResult = items->Restrict(const_cast<BSTR>(restriction.c_str()), &matches);
            if (result) *result = restrictResult;
            if (matches) matches->Sort(const_cast<BSTR>(u"[Start]"), VARIANT_FALSE);
        }
        release(items);
        release(folder);
        return matches;
    }

    static std::vector<Found> items(IPOutlookItemCollection* collection) {
        std::vector<Found> found;
        // Item counts from 1, and the first failure marks the end. A null collection gives an
        // empty list.
        for (int index = 1; collection; ++index) {
            IDispatch* item = nullptr;
            if (FAILED(collection->Item(index, &item))) break;
            // A plain cast, without QueryInterface: it relies on the collection holding
            // appointments, and adds no reference, so the single Release below balances Item.
            auto* appointment = static_cast<IAppointment*>(item);
            Found entry;
            DATE start = 0, end = 0;
            VARIANT_BOOL allDay = 0;
            BSTR subject = nullptr;
            EXPECT_EQ(appointment->get_Start(&start), S_OK);
            EXPECT_EQ(appointment->get_End(&end), S_OK);
            EXPECT_EQ(appointment->get_AllDayEvent(&allDay), S_OK);
            EXPECT_EQ(appointment->get_Subject(&subject), S_OK);
            // VARIANT_TRUE is -1, so a store that answers 1 fails here.
            EXPECT_TRUE(allDay == VARIANT_TRUE || allDay == VARIANT_FALSE) << allDay;
            entry.start = isoText(start);
            entry.end = isoText(end);
            entry.allDay = allDay == VARIANT_TRUE;
            // A null subject shows as "(none)" and stays distinct from an empty one.
            entry.subject = subject ? wce::narrow(subject) : "(none)";
            SysFreeString(subject);
            appointment->Release();
            found.push_back(entry);
        }
        return found;
    }

    // A refused restriction gives an empty list, just like a range without events; a test that
    // must tell them apart calls restricted with a result pointer.
    std::vector<Found> query(double from, double to) {
        IPOutlookItemCollection* matches = restricted(wce::widen(restrictionText(from, to)));
        std::vector<Found> found = items(matches);
        release(matches);
        return found;
    }

    // TearDown runs before members are destroyed, so app_ is released while the device still
    // exists.
    TempDevice device_;
    IPOutlookApp* app_ = nullptr;
};

} // namespace storetest
