// The store's own part of a warm reload, without the object model around
// it: the four queries of the item (two months, today, tomorrow) answered
// from the index of an unchanged calendar. The reload through the object
// model (store_reload_bench) adds an object and a system string for each
// item it reads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "calendar_mix.h"
#include "store/calendar_cache.h"
#include "store/civil_time.h"
#include "store/zone.h"

namespace {

namespace fs = std::filesystem;

std::string fileOf(int events, CalendarMix mix) {
    static const fs::path folder = [] {
        std::string base = (fs::temp_directory_path() / "pim-index-bench-XXXXXX").string();
        return fs::path(mkdtemp(base.data()) ? base : std::string());
    }();
    const fs::path path =
        folder / ("calendar-" + std::string(mixName(mix)) + "-" + std::to_string(events) + ".ics");
    if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << calendarOfMix(mix, events);
    return path.string();
}

void WarmQueries(benchmark::State& state) {
    const std::string path = fileOf(static_cast<int>(state.range(0)), kCalendarMixes[state.range(1)]);
    const pim::ZonePtr zone = pim::systemZone("Europe/Berlin");
    using pim::wallSeconds;
    const int64_t november = wallSeconds(2008, 11, 1, 0, 0, 0), december = wallSeconds(2008, 12, 1, 0, 0, 0);
    const int64_t january = wallSeconds(2009, 1, 1, 0, 0, 0), fifth = wallSeconds(2008, 11, 5, 0, 0, 0);
    const int64_t day = pim::kSecondsPerDay;
    size_t found = 0;
    auto reload = [&] {
        // As the item's reload does: the calendar looked up again (its files'
        // stamps compared), then the four ranges.
        const pim::LoadResult loaded = pim::loadCalendar(path);
        if (!loaded.calendar) return size_t(0);
        return loaded.calendar->query(zone, november, december, true).size() +
               loaded.calendar->query(zone, december, january, true).size() +
               loaded.calendar->query(zone, fifth, fifth + day, true).size() +
               loaded.calendar->query(zone, fifth + day, fifth + 2 * day, true).size();
    };
    found = reload();
    if (found == 0) return state.SkipWithError("the calendar cannot be read");
    for (auto _ : state)
        benchmark::DoNotOptimize(found = reload());
    state.counters["occurrences"] = static_cast<double>(found);
}

BENCHMARK(WarmQueries)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {0, 1}})
    ->ArgNames({"events", "exported"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
