// The candidate instances of one period of a rule, before DTSTART, COUNT
// and UNTIL have their say. Periods of a day or longer are numbered from the
// one holding DTSTART (years, months, weeks or days); for frequencies below
// a day, whose periods never cross midnight, all the periods of one day are
// taken together and numbered by the day.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "store/recurrence/rule_parts.h"

namespace pim::recurrence {

// Instances as bases (days, or periods below a day) each followed by the
// same offsets; with BYSETPOS over a whole period, only some positions of
// that sequence. Always in order, each value once.
struct Candidates {
    std::vector<int64_t> bases;
    const std::vector<int64_t>* offsets = nullptr;
    bool picked = false;
    std::vector<int64_t> picks; // positions in the full sequence, ascending

    size_t size() const { return picked ? picks.size() : bases.empty() ? 0 : bases.size() * offsets->size(); }
    void clear() {
        bases.clear();
        picks.clear();
        picked = false;
    }
    int64_t at(size_t index) const {
        const size_t position = picked ? static_cast<size_t>(picks[index]) : index;
        const size_t perBase = offsets->size();
        return bases[position / perBase] + (*offsets)[position % perBase];
    }
    // How many lie at or before wall.
    size_t countThrough(int64_t wall) const;
};

class PeriodSets {
public:
    PeriodSets(const RuleParts& parts, int64_t start, bool dateOnly);

    bool byDay() const { return byDay_; }
    int64_t start() const { return start_; }
    // The number of the period (or, below a day, the day) holding wall,
    // rounded down to the interval, and never before the first.
    int64_t periodOf(int64_t wall) const;
    // The period after the given one: the interval on, or below a day the
    // next day with a period in it.
    int64_t following(int64_t period) const;
    // The first wall second of the period.
    int64_t beginOf(int64_t period) const;
    // Fills out with the period's candidates.
    void candidates(int64_t period, Candidates& out) const;
    // The number of candidates of the period, without listing them.
    int64_t countOf(int64_t period);
    // Whether no period can hold anything (BYSETPOS past every set's end,
    // say).
    bool holdsNothing() const { return byDay_ ? times_.empty() : periodOffsets_.empty(); }
    // Whether every period has the same count (then counting is arithmetic).
    bool uniform() const { return uniform_; }
    // Empty periods in a row after which none can follow: the calendar's
    // pattern of weekdays and leap years repeats every 400 years.
    int64_t emptyRunLimit() const { return emptyRunLimit_; }

private:
    void daysOfSpan(int64_t first, int64_t last, int64_t scopeYear, std::vector<int64_t>& days) const;
    void periodsOfDay(int64_t day, std::vector<int64_t>& bases) const;
    int64_t phaseOf(int64_t day) const;
    bool timePasses(int64_t secondOfDay) const;

    const RuleParts& parts_;
    int64_t start_;
    int64_t startDay_;
    bool dateOnly_;
    bool byDay_; // periods of a day or longer
    int64_t baseYear_ = 0, baseMonth_ = 0, baseWeek_ = 0;
    // Below a day: the length of a period, the step between periods, and the
    // first period's beginning.
    int64_t unit_ = 0, step_ = 0, origin_ = 0;
    std::vector<int64_t> times_;         // times of day of a day's instances
    std::vector<int64_t> periodOffsets_; // below a day: offsets in a period, BYSETPOS applied
    std::vector<int> hourValues_, minuteValues_, secondValues_; // period starts a day can have
    bool uniform_ = false;
    int64_t emptyRunLimit_ = 0;
    std::unordered_map<int64_t, int64_t> phaseCounts_;
};

} // namespace pim::recurrence
