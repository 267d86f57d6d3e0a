// One reload of the calendar item against pimstore.dll: log on, the two
// month queries and the today and tomorrow queries, every property read,
// every reference released. Cold runs see a changed file each time (a new
// modification time), so the store reads and expands afresh; warm runs see
// the unchanged file; one-changed runs see the file with one event's subject
// changed, as after an edit on the desktop.
//
// Each kind of reload runs on both mixes of calendar (calendar_mix.h) at
// 1,000 to 100,000 events, or, with --calendar FILE, on a copy of that file
// only (the one-changed runs change the subject of the event nearest the
// middle of the file):
//
//   store_reload_bench [--calendar FILE] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "calendar_mix.h"
#include "objbase.h"
#include "pimstore.h"
#include "store_registry.h"
#include "wce/host.h"
#include "winbase.h"
#include "winreg.h"

namespace {

namespace fs = std::filesystem;

// The outcome of the one-time preparation. ready stays false unless every checked step succeeded,
// and each benchmark tests it before touching the store.
struct Setup {
    fs::path folder;
    bool ready = false;
};

// The static initializer runs on the first call only, so all benchmarks in the process share one
// temporary folder, one device and one registration of the store.
Setup& setup() {
    static Setup state = [] {
        Setup made;
        std::string base = (fs::temp_directory_path() / "pim-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside base itself, so base names the real folder only after
        // this call.
        if (!mkdtemp(base.data())) return made;
        made.folder = base;
        std::string error;
        if (!wce::host::setDevice((made.folder / "device").string(), &error)) return made;
        wce::host::setTimeZone("Europe/Berlin", &error);
        HMODULE store = LoadLibraryW(wce::widen(WCE_BIN_DIR "/pimstore.dll").c_str());
        if (!store) return made;
        auto registerServer = reinterpret_cast<HRESULT (*)()>(
            reinterpret_cast<void (*)()>(GetProcAddressW(store, u"DllRegisterServer")));
        const bool registered = registerServer && registerServer() == S_OK;
        FreeLibrary(store);
        // COM must be initialized before reload() can create the store's object, and this happens
        // once for the whole process.
        made.ready = registered && SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        return made;
    }();
    return state;
}

// A calendar the runs read: its text, and the file the store is pointed at.
struct Calendar {
    std::string name;
    std::string text;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes sure the calendar's text is on disk and points the store at it. Every benchmark calls this
// first, because the registry value still names whichever calendar ran before.
fs::path calendarFile(const Calendar& calendar) {
    std::string name = calendar.name;
    // A slash in the name would be taken for a folder: "x/1000" becomes calendar-x-1000.ics.
    std::replace(name.begin(), name.end(), '/', '-');
    fs::path path = setup().folder / ("calendar-" + name + ".ics");
    // Written only when absent, so the benchmarks of one calendar share the file. Whoever edits it
    // has to put the text back.
    if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << calendar.text;
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, kStoreKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    std::u16string value = wce::widen(path.string());
    // The size is in bytes and includes the terminating null: a path of 30 characters is stored as
    // 31 * sizeof(WCHAR) bytes.
    RegSetValueExW(key, kStoreCalendarValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return path;
}

// Counts the items starting from FROM up to but not including TO, both in days as OLE dates count
// them, reading four properties of each.
long rangeQuery(IPOutlookApp* app, double from, double to) {
    IFolder* folder = nullptr;
    IPOutlookItemCollection* items = nullptr;
    IPOutlookItemCollection* matches = nullptr;
    long count = 0;
    if (FAILED(app->GetDefaultFolder(olFolderCalendar, &folder))) return -1;
    folder->get_Items(&items);
    items->Sort(const_cast<BSTR>(u"[Start]"), VARIANT_FALSE);
    items->put_IncludeRecurrences(VARIANT_TRUE);
    char text[128];
    std::snprintf(text, sizeof text, "[Start]>= <%f AND [Start]< <%f", from, to);
    std::u16string restriction = wce::widen(text);
    if (SUCCEEDED(items->Restrict(const_cast<BSTR>(restriction.c_str()), &matches))) {
        matches->Sort(const_cast<BSTR>(u"[Start]"), VARIANT_FALSE);
        // Item counts from 1. The loop asks for no total but ends at the first index that fails.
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
            // The getter hands over a string that the caller owns, so it is freed for each item.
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

long reload() {
    CLSID clsid;
    IPOutlookApp* app = nullptr;
    if (FAILED(CLSIDFromProgID(u"PocketOutlook.Application", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                reinterpret_cast<void**>(&app))))
        return -1;
    // Stays -1 when the logon fails, which sets a failure apart from a calendar without matches.
    long found = -1;
    if (SUCCEEDED(app->Logon(0))) {
        // November and December 2008, then 5 and 6 November.
        found = rangeQuery(app, 39753.0, 39783.0) + rangeQuery(app, 39783.0, 39814.0) +
                rangeQuery(app, 39757.0, 39758.0) + rangeQuery(app, 39758.0, 39759.0);
        app->Logoff();
    }
    app->Release();
    return found;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes. It is the peak of the whole process so far and never
    // falls, so a small calendar run after a large one reports at least the large one's peak.
    return usage.ru_maxrss / 1024.0;
}

void reportOccurrences(benchmark::State& state, long found) {
    // The sum over all four queries: an occurrence on 5 November is counted in its month and again
    // in its day.
    state.counters["occurrences"] = static_cast<double>(found);
    state.counters["peak_rss_MB"] = peakMegabytes();
}

void ColdReload(benchmark::State& state, const Calendar& source) {
    if (!setup().ready) return state.SkipWithError("the store cannot be set up");
    const fs::path calendar = calendarFile(source);
    long found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Moves the time on from the file's own value, so three iterations give three different
        // times, one second apart, while the text stays the same.
        fs::last_write_time(calendar, fs::last_write_time(calendar) + std::chrono::seconds(1));
        state.ResumeTiming();
        found = reload();
    }
    reportOccurrences(state, found);
}

void WarmReload(benchmark::State& state, const Calendar& source) {
    if (!setup().ready) return state.SkipWithError("the store cannot be set up");
    // Called for its effect on the registry; the path is not needed because the file stays
    // untouched.
    calendarFile(source);
    // An untimed reload first, so that the timed ones all find a file that was read before.
    long found = reload();
    for (auto _ : state)
        found = reload();
    reportOccurrences(state, found);
}

// Where the subject of the event nearest the middle of the text ends (its
// first physical line's end), or npos.
size_t middleSubjectEnd(const std::string& text) {
    // Takes the first match from the middle onwards, and failing that the last one before it. The
    // leading line break keeps the match to the start of a line.
    size_t at = text.find("\nSUMMARY", text.size() / 2);
    if (at == std::string::npos) at = text.rfind("\nSUMMARY", text.size() / 2);
    if (at == std::string::npos) return at;
    size_t end = text.find('\n', at + 1);
    if (end == std::string::npos) return end;
    // Steps back over the CR of a CRLF ending, so inserted text lands inside the line:
    // "SUMMARY:Tea" becomes "SUMMARY:Tea (edit 1)" with its line ending whole.
    return text[end - 1] == '\r' ? end - 1 : end;
}

void OneChangedReload(benchmark::State& state, const Calendar& source) {
    if (!setup().ready) return state.SkipWithError("the store cannot be set up");
    const fs::path calendar = calendarFile(source);
    const std::string& text = source.text;
    const size_t at = middleSubjectEnd(text);
    if (at == std::string::npos) return state.SkipWithError("the file has no SUMMARY to change");
    // Reads the unedited text untimed, so the first timed reload already differs from the last by
    // one event.
    long found = reload();
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each edit starts from the original text, so edits do not pile up: the third file holds
        // "(edit 3)" alone.
        std::string changed = text;
        changed.insert(at, " (edit " + std::to_string(++edits) + ")");
        std::ofstream(calendar, std::ios::binary | std::ios::trunc) << changed;
        // The growing offset keeps the times apart even when two writes fall within the same tick
        // of the file system's clock.
        fs::last_write_time(calendar, fs::last_write_time(calendar) + std::chrono::seconds(edits));
        state.ResumeTiming();
        found = reload();
    }
    // calendarFile() does not rewrite an existing file, so without this a later benchmark of the
    // same calendar would read the last edit.
    std::ofstream(calendar, std::ios::binary | std::ios::trunc) << text;
    reportOccurrences(state, found);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Calendar> calendars;
    // Arguments not taken here go on to the benchmark library, which expects the program's name
    // first.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--calendar" && i + 1 < argc) {
            const fs::path path = argv[++i];
            std::string text = readText(path);
            if (text.empty()) {
                std::fprintf(stderr, "%s: cannot be read, or empty\n", path.c_str());
                return 2;
            }
            calendars.push_back({path.stem().string(), std::move(text)});
        } else {
            rest.push_back(argv[i]);
        }
    }
    // Files of 1,000 events are too small for one change to tell anything.
    std::vector<bool> changed(calendars.size(), true);
    if (calendars.empty())
        for (CalendarMix mix : kCalendarMixes)
            for (int events : {1'000, 10'000, 100'000}) {
                calendars.push_back(
                    {std::string(mixName(mix)) + "/" + std::to_string(events), calendarOfMix(mix, events)});
                // Kept in step with calendars: entry i says whether calendar i gets a one-changed
                // run.
                changed.push_back(events > 1'000);
            }
    for (size_t i = 0; i < calendars.size(); ++i) {
        // The lambdas below hold references to this element and run later, so calendars must not
        // grow or go away before the benchmarks have finished.
        const Calendar& calendar = calendars[i];
        const std::string label = "/" + calendar.name;
        benchmark::RegisterBenchmark(("ColdReload" + label).c_str(),
                                     [&calendar](benchmark::State& state) { ColdReload(state, calendar); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("WarmReload" + label).c_str(), [&calendar](benchmark::State& state) {
            WarmReload(state, calendar);
        })->Unit(benchmark::kMillisecond);
        if (changed[i])
            benchmark::RegisterBenchmark(
                ("OneChangedReload" + label).c_str(),
                [&calendar](benchmark::State& state) { OneChangedReload(state, calendar); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    // Initialize takes out the options it recognizes and lowers the count, so it needs a variable
    // of its own.
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
