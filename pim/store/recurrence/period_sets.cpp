/*
 * Lists or counts the wall-clock seconds that a recurrence rule names in one numbered period. The
 * constructor works out once what is the same in each period: the times of day, or below a day the
 * offsets inside a period. candidates() then finds what changes, the days through daysOfSpan or
 * the period starts through periodsOfDay, and hands them out as bases to be combined with those
 * offsets. A walk starts with periodOf, goes on with following and may stop after emptyRunLimit
 * empty periods. The RuleParts are held by reference and a Candidates points into its PeriodSets,
 * so both must outlive their users.
 */
#include "store/recurrence/period_sets.h"

#include <algorithm>
#include <numeric>

#include "store/recurrence/calendar_days.h"

namespace pim::recurrence {

namespace {

// The Gregorian calendar repeats itself every 400 years, to the weekday.
constexpr int64_t kCycleYears = 400;
constexpr int64_t kCycleDays = 146097;
// The division is exact (20871 weeks), which is why weekdays repeat with the cycle too.
constexpr int64_t kCycleWeeks = kCycleDays / 7;
// Day phases remembered for a rule below a day.
constexpr size_t kMaxPhases = 1 << 16;

std::vector<int> allValues(int count) {
    std::vector<int> values(count);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// Rounds up by flooring the negated value: for 7 and 3, floorDiv(-7, 3) is -3, so the result is 3.
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// The positions BYSETPOS keeps of a set of size elements, ascending.
std::vector<int64_t> pickedPositions(const std::vector<int>& setPositions, int64_t size) {
    std::vector<int64_t> picks;
    for (int position : setPositions) {
        // Positions count from 1, or from the end when negative. In a set of 5, 1 gives index 0,
        // -1 gives 4, and 6 gives 5, which is out of range and dropped.
        const int64_t index = position > 0 ? position - 1 : size + position;
        if (index >= 0 && index < size) picks.push_back(index);
    }
    // Two positions can name the same element, as 1 and -1 do in a set of one. Candidates needs
    // its picks ascending and without repeats.
    std::sort(picks.begin(), picks.end());
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    return picks;
}

} // namespace

// Binary search over at(), which relies on the candidates being in ascending order. Elements
// before low are at or before wall, those from high on are after it. An empty set returns 0
// without touching offsets, which may be null.
size_t Candidates::countThrough(int64_t wall) const {
    size_t low = 0, high = size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (at(middle) <= wall)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The test for byDay_ depends on the order of the Frequency values: those below a day must come
// before Daily.
PeriodSets::PeriodSets(const RuleParts& parts, int64_t start, bool dateOnly)
    : parts_(parts), start_(start), startDay_(floorDiv(start, kSecondsPerDay)), dateOnly_(dateOnly),
      byDay_(parts.frequency >= Frequency::Daily) {
    const CivilDate date = civilFromDays(startDay_);
    // With BYWEEKNO years are counted by weeks, and the two can differ: with weeks from Monday,
    // 2021-01-01 lies in the last week of 2020.
    baseYear_ = parts.byWeekNo ? weekDateOf(startDay_, parts.weekStart).year : date.year;
    // Months are numbered in one sequence across years, so steps over a year's end are plain
    // addition; beginOf splits the number again.
    baseMonth_ = date.year * 12 + date.month - 1;
    baseWeek_ = weekBegin(startDay_, parts.weekStart);

    if (byDay_) {
        for (int hour : parts.hours)
            for (int minute : parts.minutes)
                for (int second : parts.seconds)
                    times_.push_back(hour * 3600 + minute * 60 + second);
        // The limit counts periods, so the 400-year cycle is given in the unit of each frequency.
        switch (parts.frequency) {
        case Frequency::Yearly:
            emptyRunLimit_ = kCycleYears;
            break;
        case Frequency::Monthly:
            emptyRunLimit_ = kCycleYears * 12;
            break;
        case Frequency::Weekly:
            emptyRunLimit_ = kCycleWeeks;
            // BYDAY is not in the list because each week has the same seven weekdays, so it leaves
            // the count of a week constant.
            uniform_ = !parts.byMonth && !parts.byMonthDay && !parts.byYearDay && !parts.byWeekNo;
            break;
        default:
            emptyRunLimit_ = kCycleDays;
            uniform_ = !parts.anyDayPart();
            break;
        }
        return;
    }

    // Below a day the period's own level and those above it limit; the
    // levels below it expand.
    unit_ = parts.frequency == Frequency::Hourly ? 3600 : parts.frequency == Frequency::Minutely ? 60 : 1;
    step_ = unit_ * parts.interval;
    // The start is rounded down to its unit: for an hourly rule from 09:30:15 the first period
    // begins at 09:00:00.
    origin_ = floorDiv(start, unit_) * unit_;
    hourValues_ = parts.byHour ? parts.hours : allValues(24);
    // Levels finer than the unit are 0 here, as a period begins on a whole unit. Their BY values
    // go into the offsets instead.
    minuteValues_ = unit_ > 60 ? std::vector<int>{0} : parts.byMinute ? parts.minutes : allValues(60);
    secondValues_ = unit_ > 1 ? std::vector<int>{0} : parts.bySecond ? parts.seconds : allValues(60);
    std::vector<int64_t> offsets;
    if (dateOnly || unit_ == 1) {
        offsets.push_back(0);
    } else if (unit_ == 60) {
        offsets.assign(parts.seconds.begin(), parts.seconds.end());
    } else {
        // Seconds from the start of the hour: minutes 0 and 30 with second 0 give 0 and 1800.
        for (int minute : parts.minutes)
            for (int second : parts.seconds)
                offsets.push_back(minute * 60 + second);
    }
    // BYSETPOS picks within a single period, and the periods share these offsets, so it can be
    // applied once here. That is why candidates() leaves picked false below a day.
    if (parts.setPositions.empty()) {
        periodOffsets_ = std::move(offsets);
    } else {
        for (int64_t index : pickedPositions(parts.setPositions, static_cast<int64_t>(offsets.size())))
            periodOffsets_.push_back(offsets[index]);
    }
    // A day's periods fall the same way every day when the step divides it.
    const int64_t phases = step_ / std::gcd(step_, kSecondsPerDay);
    uniform_ = !parts.anyDayPart() && phases == 1;
    // Both the calendar and the phase have to come round, hence the product; the cap keeps it
    // bounded.
    emptyRunLimit_ = kCycleDays * std::min<int64_t>(phases, 1 << 20);
}

int64_t PeriodSets::periodOf(int64_t wall) const {
    const int64_t day = floorDiv(wall, kSecondsPerDay);
    // Below a day the number is the day counted from 1970-01-01, not from the start. It is not
    // rounded to a day that holds a period.
    if (!byDay_) return std::max(day, startDay_);
    int64_t period = 0;
    switch (parts_.frequency) {
    case Frequency::Yearly:
        period =
            (parts_.byWeekNo ? weekDateOf(day, parts_.weekStart).year : civilFromDays(day).year) - baseYear_;
        break;
    case Frequency::Monthly: {
        const CivilDate date = civilFromDays(day);
        period = date.year * 12 + date.month - 1 - baseMonth_;
        break;
    }
    case Frequency::Weekly:
        period = (weekBegin(day, parts_.weekStart) - baseWeek_) / 7;
        break;
    default:
        period = day - startDay_;
        break;
    }
    // With an interval of 3 and a base year of 2020, a time in 2027 gives 7 and is rounded down to
    // 6. Times before the base come out negative and are raised to 0.
    return std::max<int64_t>(floorDiv(period, parts_.interval) * parts_.interval, 0);
}

int64_t PeriodSets::following(int64_t period) const {
    if (byDay_) return period + parts_.interval;
    const int64_t next = (period + 1) * kSecondsPerDay;
    // A step of a day or less puts a start in each day. With a longer one, the line below finds
    // the first start at or after the next midnight: at 36 hours from midnight of day 0, day 1 is
    // followed by day 3.
    if (step_ <= kSecondsPerDay) return period + 1;
    return floorDiv(origin_ + ceilDiv(next - origin_, step_) * step_, kSecondsPerDay);
}

int64_t PeriodSets::beginOf(int64_t period) const {
    int64_t day = period;
    // Secondly stands in for the frequencies below a day and leads to the default case, since
    // period is already the day there.
    switch (byDay_ ? parts_.frequency : Frequency::Secondly) {
    case Frequency::Yearly:
        day = parts_.byWeekNo ? firstWeekBegin(baseYear_ + period, parts_.weekStart)
                              : daysFromCivil(baseYear_ + period, 1, 1);
        break;
    case Frequency::Monthly: {
        const int64_t month = baseMonth_ + period;
        // Month 24298 gives year 2024 and a rest of 10, which becomes November once 1 is added.
        day = daysFromCivil(floorDiv(month, 12), static_cast<int>(month - floorDiv(month, 12) * 12) + 1, 1);
        break;
    }
    case Frequency::Weekly:
        day = baseWeek_ + 7 * period;
        break;
    case Frequency::Daily:
        day = startDay_ + period;
        break;
    default:
        break;
    }
    return day * kSecondsPerDay;
}

// Appends the days of [first, last] that pass the rule, in ascending order. scopeYear is passed in
// because a span counted in weeks can begin in the December before its year.
void PeriodSets::daysOfSpan(int64_t first, int64_t last, int64_t scopeYear,
                            std::vector<int64_t>& days) const {
    // The days BYDAY's ordinals name, within each month or the year the
    // span belongs to.
    std::vector<int64_t> nth;
    auto addNth = [&](int64_t scopeFirst, int64_t scopeLast) {
        for (const RuleParts::NthWeekday& entry : parts_.nthWeekdays) {
            int64_t day = 0;
            if (nthWeekday(scopeFirst, scopeLast, entry.weekday, entry.ordinal, day)) nth.push_back(day);
        }
    };
    if (!parts_.nthWeekdays.empty()) {
        if (parts_.ordinalScope == OrdinalScope::Year) {
            addNth(daysFromCivil(scopeYear, 1, 1), daysFromCivil(scopeYear, 12, 31));
        } else if (parts_.frequency == Frequency::Monthly) {
            // In a monthly rule the span is itself the month in which the ordinals count.
            addNth(first, last);
        } else {
            for (int month = 1; month <= 12; ++month)
                if (parts_.months[month - 1])
                    addNth(daysFromCivil(scopeYear, month, 1),
                           daysFromCivil(scopeYear, month, daysInMonth(scopeYear, month)));
        }
        // The entries need not come in date order (a last Monday may be listed before a first
        // Friday), and the binary search below needs them sorted.
        std::sort(nth.begin(), nth.end());
    }
    CivilDate date = civilFromDays(first);
    for (int64_t day = first; day <= last; ++day, date = dayAfter(date)) {
        if (parts_.byMonth && !parts_.months[date.month - 1]) {
            // No day of the month passes: on to its last.
            const int rest = daysInMonth(date.year, date.month) - date.day;
            // Day and date must move together. From 10 January the rest is 21, both land on the
            // 31st, and the loop's own step takes them to 1 February.
            day += rest;
            date.day += rest;
            continue;
        }
        const bool selected = !nth.empty() && std::binary_search(nth.begin(), nth.end(), day);
        if (parts_.dayPasses(day, date, selected)) days.push_back(day);
    }
}

// Tests the levels from the unit upwards. Finer ones are already in the offsets: for an hourly
// rule with BYMINUTE=30, testing minute 0 of the period start would refuse each period.
bool PeriodSets::timePasses(int64_t second) const {
    if (parts_.byHour && !parts_.hourSet[second / 3600]) return false;
    if (unit_ <= 60 && parts_.byMinute && !parts_.minuteSet[second / 60 % 60]) return false;
    if (unit_ == 1 && parts_.bySecond && !parts_.secondSet[second % 60]) return false;
    return true;
}

// Seconds from the day's midnight to the first period start at or after it. With a step of 5 hours
// and an origin at 09:00, the origin's day gives 04:00 and the next day 00:00. Starts before the
// origin are thus included.
int64_t PeriodSets::phaseOf(int64_t day) const { return floorMod(origin_ - day * kSecondsPerDay, step_); }

void PeriodSets::periodsOfDay(int64_t day, std::vector<int64_t>& bases) const {
    bases.clear();
    if (!parts_.dayPasses(day, civilFromDays(day), false)) return;
    const int64_t first = phaseOf(day);
    // With a step longer than a day, the next start can lie beyond this day, which then has no
    // period.
    if (first >= kSecondsPerDay) return;
    const int64_t dayBegin = day * kSecondsPerDay;
    if (dateOnly_) {
        // A DATE series is on the day, however many of its periods it holds.
        bases.push_back(dayBegin);
        return;
    }
    // Walk whichever is shorter: the day's periods, or the period starts the
    // rule allows.
    const int64_t periods = (kSecondsPerDay - 1 - first) / step_ + 1;
    const int64_t allowed =
        static_cast<int64_t>(hourValues_.size() * minuteValues_.size() * secondValues_.size());
    if (periods <= allowed) {
        for (int64_t second = first; second < kSecondsPerDay; second += step_)
            if (timePasses(second)) bases.push_back(dayBegin + second);
        return;
    }
    for (int hour : hourValues_)
        for (int minute : minuteValues_)
            for (int second : secondValues_) {
                const int64_t at = hour * 3600 + minute * 60 + second;
                // Keeps the allowed times that lie on the step's grid for this day. The order of
                // the bases follows the order of the three lists.
                if (at >= first && (at - first) % step_ == 0) bases.push_back(dayBegin + at);
            }
}

// out can be used again for period after period, as it is cleared first. Below a day, period is a
// day number and goes to periodsOfDay as it is.
void PeriodSets::candidates(int64_t period, Candidates& out) const {
    out.clear();
    if (!byDay_) {
        out.offsets = &periodOffsets_;
        periodsOfDay(period, out.bases);
        return;
    }
    out.offsets = &times_;
    const int64_t first = floorDiv(beginOf(period), kSecondsPerDay);
    int64_t last = first;
    int64_t scopeYear = civilFromDays(first).year;
    switch (parts_.frequency) {
    case Frequency::Yearly:
        // With BYWEEKNO the first day may lie in December, so the year comes from the period
        // number and not from that day.
        scopeYear = baseYear_ + period;
        // Ends the day before period + 1, not before following(period), which would take in the
        // years that the interval skips.
        last = floorDiv(beginOf(period + 1), kSecondsPerDay) - 1;
        break;
    case Frequency::Monthly:
        last = floorDiv(beginOf(period + 1), kSecondsPerDay) - 1;
        break;
    case Frequency::Weekly:
        last = first + 6;
        break;
    default:
        break;
    }
    daysOfSpan(first, last, scopeYear, out.bases);
    for (int64_t& day : out.bases)
        day *= kSecondsPerDay;
    if (!parts_.setPositions.empty()) {
        out.picked = true;
        // Positions run over days times times of day, not over days alone: 22 days with two times
        // make a set of 44, and -1 picks index 43.
        out.picks =
            pickedPositions(parts_.setPositions, static_cast<int64_t>(out.bases.size() * times_.size()));
    }
}

// Below a day, days that pass the day rules and have the same phase hold the same number of
// candidates, so the count is remembered by phase. Once the table is full, counts are taken from a
// full listing, which keeps its memory bounded.
int64_t PeriodSets::countOf(int64_t period) {
    if (byDay_ || phaseCounts_.size() >= kMaxPhases) {
        Candidates scratch;
        candidates(period, scratch);
        return static_cast<int64_t>(scratch.size());
    }
    // Must come before the lookup: the remembered counts hold for days that pass, and a day that
    // fails can share their phase.
    if (!parts_.dayPasses(period, civilFromDays(period), false)) return 0;
    const int64_t phase = phaseOf(period);
    auto known = phaseCounts_.find(phase);
    if (known != phaseCounts_.end()) return known->second;
    std::vector<int64_t> bases;
    periodsOfDay(period, bases);
    const int64_t count = static_cast<int64_t>(bases.size() * periodOffsets_.size());
    phaseCounts_.emplace(phase, count);
    return count;
}

} // namespace pim::recurrence
