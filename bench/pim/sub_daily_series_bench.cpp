// Series of seconds and minutes that began long before the asked range: the
// four queries of a reload (two months, today, tomorrow) on a calendar
// freshly read each time, so nothing expanded before is reused; and the rule
// expander alone beginning a day of seconds decades into a counted series.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include <sys/resource.h>

#include "store/calendar.h"
#include "store/civil_time.h"
#include "store/ics_reader.h"
#include "store/recurrence/rule_expander.h"

namespace {

const char* const kRules[] = {
    "FREQ=SECONDLY;COUNT=1000000000",
    "FREQ=SECONDLY",
    "FREQ=MINUTELY;COUNT=1000000000",
    "FREQ=MINUTELY;INTERVAL=7",
};

std::string calendarOf(const char* rule) {
    return std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//VarnoToday bench//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:sub-daily@bench\r\nDTSTART:20000101T000000\r\nRRULE:") +
           rule + "\r\nSUMMARY:Often\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// November and December 2026, then 5 and 6 November.
void Reload(benchmark::State& state) {
    const char* rule = kRules[state.range(0)];
    const std::string text = calendarOf(rule);
    const pim::ZonePtr zone = pim::systemZone("Europe/Berlin");
    const int64_t november = pim::wallSeconds(2026, 11, 1, 0, 0, 0);
    const int64_t december = pim::wallSeconds(2026, 12, 1, 0, 0, 0);
    const int64_t january = pim::wallSeconds(2027, 1, 1, 0, 0, 0);
    const int64_t fifth = pim::wallSeconds(2026, 11, 5, 0, 0, 0);
    size_t found = 0;
    for (auto _ : state) {
        std::ostringstream warnings;
        pim::Calendar calendar({pim::readCalendarText(text, "bench.ics", warnings)});
        found =
            calendar.query(zone, november, december, true).size() +
            calendar.query(zone, december, january, true).size() +
            calendar.query(zone, fifth, fifth + pim::kSecondsPerDay, true).size() +
            calendar.query(zone, fifth + pim::kSecondsPerDay, fifth + 2 * pim::kSecondsPerDay, true).size();
    }
    state.SetLabel(rule);
    state.counters["occurrences"] = static_cast<double>(found);
    state.counters["peak_rss_MB"] = peakMegabytes();
}

void DayOfSecondsDecadesIn(benchmark::State& state) {
    pim::recurrence::RuleProblem problem;
    const pim::recurrence::RecurrenceRule rule = *pim::recurrence::readRecurrenceRule(kRules[0], &problem);
    const int64_t from = pim::wallSeconds(2026, 11, 5, 0, 0, 0);
    int64_t count = 0;
    for (auto _ : state) {
        pim::recurrence::RuleExpander expander(rule, pim::wallSeconds(2000, 1, 1, 0, 0, 0), false);
        expander.seek(from);
        int64_t wall = 0;
        count = 0;
        while (expander.next(wall) && wall < from + pim::kSecondsPerDay)
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.counters["instances"] = static_cast<double>(count);
}

BENCHMARK(Reload)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DayOfSecondsDecadesIn)->Unit(benchmark::kMillisecond);

} // namespace
