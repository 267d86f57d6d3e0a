// One reload of the calendar item against pimstore.dll: log on, the two
// month queries and the today and tomorrow queries, every property read,
// every reference released. Cold runs see a changed file each time (a new
// modification time), so the store reads and expands afresh; warm runs see
// the unchanged file; one-changed runs see the file with one event's subject
// changed, as after an edit on the desktop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include "generated_calendar.h"
#include "objbase.h"
#include "pimstore.h"
#include "store_registry.h"
#include "wce/host.h"
#include "winbase.h"
#include "winreg.h"

namespace {

namespace fs = std::filesystem;

// While ready is false the benchmarks skip themselves instead of running.
struct Setup {
    fs::path folder;
    bool ready = false;
};

// Runs once per process, on first use, and keeps the result. Each early return leaves ready false.
// The device is set before the library is loaded and registered, so the registration is made with
// that device in place.
Setup& setup() {
    static Setup state = [] {
        Setup made;
        std::string base = (fs::temp_directory_path() / "pim-bench-XXXXXX").string();
        if (!mkdtemp(base.data())) return made;
        made.folder = base;
        std::string error;
        if (!wce::host::setDevice((made.folder / "device").string(), &error)) return made;
        wce::host::setTimeZone("Europe/Berlin", &error);
        HMODULE store = LoadLibraryW(wce::widen(WCE_BIN_DIR "/pimstore.dll").c_str());
        if (!store) return made;
        // The pointer goes through void (*)() as a neutral function type before it gets its real
        // signature.
        auto registerServer = reinterpret_cast<HRESULT (*)()>(
            reinterpret_cast<void (*)()>(GetProcAddressW(store, u"DllRegisterServer")));
        const bool registered = registerServer && registerServer() == S_OK;
        FreeLibrary(store);
        // SUCCEEDED also accepts S_FALSE, which COM returns when the thread was already
        // initialised.
        made.ready = registered && SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        return made;
    }();
    return state;
}

// Writes the file only the first time a size is asked for, but points the store's registry value
// at it on every call, so the latest call decides which calendar reload() reads.
fs::path calendarOf(int events) {
    fs::path path = setup().folder / ("calendar-" + std::to_string(events) + ".ics");
    if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << generatedCalendar(events);
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, kStoreKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    std::u16string value = wce::widen(path.string());
    // The registry takes the size in bytes with the terminator included: a path of 20 characters
    // gives 42.
    RegSetValueExW(key, kStoreCalendarValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return path;
}

// Counts the occurrences starting from the first date up to but not including the second. Returns
// -1 if the calendar folder cannot be had, and 0 if the restriction is refused.
long rangeQuery(IPOutlookApp* app, double from, double to) {
    IFolder* folder = nullptr;
    IPOutlookItemCollection* items = nullptr;
    IPOutlookItemCollection* matches = nullptr;
    long count = 0;
    if (FAILED(app->GetDefaultFolder(olFolderCalendar, &folder))) return -1;
    folder->get_Items(&items);
    // Outlook's object model wants the collection sorted by start before recurrences are included,
    // so this order matters.
    items->Sort(const_cast<BSTR>(u"[Start]"), VARIANT_FALSE);
    items->put_IncludeRecurrences(VARIANT_TRUE);
    char text[128];
    // For November this yields "[Start]>= <39753.000000 AND [Start]< <39783.000000". Leaving out
    // the upper bound keeps a start at midnight on 1 December from counting in both months.
    std::snprintf(text, sizeof text, "[Start]>= <%f AND [Start]< <%f", from, to);
    std::u16string restriction = wce::widen(text);
    if (SUCCEEDED(items->Restrict(const_cast<BSTR>(restriction.c_str()), &matches))) {
        matches->Sort(const_cast<BSTR>(u"[Start]"), VARIANT_FALSE);
        // Items are numbered from 1, and the first index that fails ends the loop; no count is
        // asked for beforehand.
        for (int index = 1;; ++index) {
            IDispatch* item = nullptr;
            if (FAILED(matches->Item(index, &item))) break;
            auto* appointment = static_cast<IAppointment*>(item);
            DATE start, end;
            VARIANT_BOOL allDay;
            BSTR subject = nullptr;
            appointment->get_AllDayEvent(&allDay);
            appointment->get_Start(&start);
            appointment->get_End(&end);
            appointment->get_Subject(&subject);
            // The caller owns the returned string, so each one is freed here, and that cost
            // belongs to the reload.
            SysFreeString(subject);
            appointment->Release();
            ++count;
        }
        matches->Release();
    }
    items->Release();
    folder->Release();
    return count;
}

// Creates and releases the application object on every call, so nothing is carried over on this
// side. Returns -1 if it cannot be created or the log on fails.
long reload() {
    CLSID clsid;
    IPOutlookApp* app = nullptr;
    if (FAILED(CLSIDFromProgID(u"PocketOutlook.Application", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                reinterpret_cast<void**>(&app))))
        return -1;
    long found = -1;
    // Dates are days since 30 December 1899: 39753 is 1 November, and 30 days later 39783 is 1
    // December. An occurrence on 5 November counts twice, in its month and in its day.
    if (SUCCEEDED(app->Logon(0))) {
        // November and December 2008, then 5 and 6 November.
        found = rangeQuery(app, 39753.0, 39783.0) + rangeQuery(app, 39783.0, 39814.0) +
                rangeQuery(app, 39757.0, 39758.0) + rangeQuery(app, 39758.0, 39759.0);
        app->Logoff();
    }
    app->Release();
    return found;
}

// Linux gives ru_maxrss in kilobytes. It is the peak of the whole process so far and never falls,
// so a benchmark's figure includes what earlier ones reached.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void reportOccurrences(benchmark::State& state, long found) {
    state.counters["occurrences"] = static_cast<double>(found);
    state.counters["peak_rss_MB"] = peakMegabytes();
}

void ColdReload(benchmark::State& state) {
    if (!setup().ready) return state.SkipWithError("the store cannot be set up");
    const fs::path calendar = calendarOf(static_cast<int>(state.range(0)));
    long found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Steps on from the file's own stamp, so each iteration sees a time not used before, with
        // the text unchanged.
        fs::last_write_time(calendar, fs::last_write_time(calendar) + std::chrono::seconds(1));
        state.ResumeTiming();
        found = reload();
    }
    reportOccurrences(state, found);
}

void WarmReload(benchmark::State& state) {
    if (!setup().ready) return state.SkipWithError("the store cannot be set up");
    calendarOf(static_cast<int>(state.range(0)));
    // This untimed reload takes the first read of the file, so the timed ones meet a calendar
    // already seen.
    long found = reload();
    for (auto _ : state)
        found = reload();
    reportOccurrences(state, found);
}

void OneChangedReload(benchmark::State& state) {
    if (!setup().ready) return state.SkipWithError("the store cannot be set up");
    const int events = static_cast<int>(state.range(0));
    const fs::path calendar = calendarOf(events);
    const std::string text = generatedCalendar(events);
    // Picks the middle event: 5000 out of 10,000. The line ending is part of the search text
    // because the insertion below counts back from it.
    const std::string subject = "SUMMARY:Event number " + std::to_string(events / 2) + "\r\n";
    const size_t at = text.find(subject);
    if (at == std::string::npos) return state.SkipWithError("the event to change is not in the file");
    long found = reload();
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string changed = text;
        // Going back 2 puts the edit before the line ending, as in "Event number 5000 (edit 1)".
        // Each round starts from the original text, so edits do not pile up.
        changed.insert(at + subject.size() - 2, " (edit " + std::to_string(++edits) + ")");
        std::ofstream(calendar, std::ios::binary | std::ios::trunc) << changed;
        // Rewriting stamps the file with the current time; adding 1, 2, 3 seconds keeps the stamps
        // apart even when rewrites fall close together.
        fs::last_write_time(calendar, fs::last_write_time(calendar) + std::chrono::seconds(edits));
        state.ResumeTiming();
        found = reload();
    }
    // Other benchmarks of the same size reuse this file, as calendarOf does not rewrite an
    // existing one, so the original text is put back.
    std::ofstream(calendar, std::ios::binary | std::ios::trunc) << text;
    reportOccurrences(state, found);
}

// The runs that alter the file are held to three iterations; the warm ones leave the count to the
// library.
BENCHMARK(ColdReload)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WarmReload)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(OneChangedReload)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
