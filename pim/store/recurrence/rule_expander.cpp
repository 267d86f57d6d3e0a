/*
 * Walks a rule's instances period by period, with PeriodSets supplying the candidates of each
 * period. restart picks the period to begin in and works out how much of COUNT is left there; next
 * then hands out candidates, loading the following period when one runs dry. Both work on the same
 * position and remaining count, so restart has to come before the first next, which the
 * constructor sees to. RuleExpander itself just forwards to this state.
 */
#include "store/recurrence/rule_expander.h"

#include <algorithm>
#include <limits>

#include "store/recurrence/period_sets.h"
#include "store/recurrence/rule_parts.h"

namespace pim::recurrence {

namespace {
// Series end with the year 9999.
const int64_t kEndOfCalendar = wallSeconds(10000, 1, 1, 0, 0, 0);
// Kept apart from 0, which means that COUNT is used up.
constexpr int64_t kNoCount = -1;
} // namespace

struct ExpanderState {
    ExpanderState(const RecurrenceRule& rule, int64_t start, bool dateOnly)
        : parts(readRuleParts(rule, start, dateOnly)), sets(parts, start, dateOnly) {}

    void restart(int64_t from);
    // Candidates of the periods in [first, end), stopping once limit is reached.
    int64_t countBetween(int64_t first, int64_t end, int64_t limit);
    bool next(int64_t& wall);

    // Declared ahead of sets, which is built from it: members are initialised in this order.
    const RuleParts parts;
    PeriodSets sets;

    // Instances before this are passed over but still use up COUNT.
    int64_t floor = std::numeric_limits<int64_t>::min();
    bool startDue = true;
    bool ended = false;
    int64_t remaining = kNoCount; // rule instances still allowed after DTSTART
    int64_t period = 0;
    bool loaded = false;
    Candidates current;
    size_t cursor = 0;
    int64_t emptyRun = 0;
};

int64_t ExpanderState::countBetween(int64_t first, int64_t end, int64_t limit) {
    if (first >= end) return 0;
    if (sets.uniform()) {
        // Every period counts alike: only the number of periods is needed.
        const int64_t step = sets.following(first) - first;
        // Rounded up, as a period that begins before end counts whole: from 0 to 10 in steps of 4
        // there are three, at 0, 4 and 8.
        const int64_t periods = (end - first + step - 1) / step;
        const int64_t each = sets.countOf(first);
        // Capping the periods keeps the product small yet lets it reach limit: with 3 in each and
        // a limit of 10, at most 4 periods give 12. The result may thus exceed limit, and restart
        // clamps the difference at 0.
        return each == 0 ? 0 : std::min(periods, limit / each + 1) * each;
    }
    int64_t total = 0, empty = 0;
    for (int64_t at = first; at < end && sets.beginOf(at) < kEndOfCalendar; at = sets.following(at)) {
        const int64_t count = sets.countOf(at);
        total += count;
        if (total >= limit) break;
        empty = count == 0 ? empty + 1 : 0;
        if (empty > sets.emptyRunLimit()) break;
    }
    return total;
}

void ExpanderState::restart(int64_t from) {
    const int64_t start = sets.start();
    floor = from;
    startDue = start >= from;
    ended = false;
    // DTSTART takes one of COUNT whether or not it is returned. For a plain daily rule with
    // COUNT=10, a seek to the seventh day starts from 9, takes off the 5 days between and leaves
    // 4.
    remaining = parts.count > 0 ? parts.count - 1 : kNoCount;
    if (sets.holdsNothing()) remaining = 0;
    loaded = false;
    cursor = 0;
    emptyRun = 0;
    const int64_t first = sets.periodOf(start);
    period = from > start ? sets.periodOf(from) : first;
    if (remaining == kNoCount || remaining == 0 || period <= first) return;
    // What the periods before from's have already used up of COUNT: the
    // first period only after DTSTART, the others whole.
    Candidates opening;
    sets.candidates(first, opening);
    int64_t used = static_cast<int64_t>(opening.size() - opening.countThrough(start));
    if (used < remaining) used += countBetween(sets.following(first), period, remaining - used);
    remaining = std::max<int64_t>(remaining - used, 0);
    // No DTSTART is lost by ending here: period lies past first only when from is after start, and
    // then startDue is already false.
    if (remaining == 0) ended = true;
}

bool ExpanderState::next(int64_t& wall) {
    if (ended) return false;
    const int64_t start = sets.start();
    // Comes before any look at the periods, so DTSTART is returned even when remaining is 0.
    if (startDue) {
        startDue = false;
        wall = start;
        return true;
    }
    for (;;) {
        if (!loaded) {
            if (sets.beginOf(period) >= kEndOfCalendar || remaining == 0) {
                ended = true;
                return false;
            }
            // Below a day, a day without instances is known by its count.
            if (!sets.byDay() && sets.countOf(period) == 0) {
                current.clear();
            } else {
                sets.candidates(period, current);
            }
            loaded = true;
            emptyRun = current.size() == 0 ? emptyRun + 1 : 0;
            // Stops a rule that can find no further day from being walked on to the year 9999.
            if (emptyRun > sets.emptyRunLimit()) {
                ended = true;
                return false;
            }
            // Instances up to DTSTART belong to it; those before a seek's
            // start still count.
            const size_t throughStart = current.countThrough(start);
            // Counting through floor - 1 leaves an instance exactly at floor to be returned.
            cursor = floor > start ? std::max(throughStart, current.countThrough(floor - 1)) : throughStart;
            if (remaining != kNoCount)
                remaining = std::max<int64_t>(remaining - static_cast<int64_t>(cursor - throughStart), 0);
        }
        if (cursor < current.size()) {
            const int64_t instance = current.at(cursor++);
            // remaining is tested here as well as before loading, since it can reach 0 in the
            // middle of a period.
            if ((parts.hasUntil && instance > parts.until) || instance >= kEndOfCalendar || remaining == 0) {
                ended = true;
                return false;
            }
            if (remaining != kNoCount) --remaining;
            wall = instance;
            return true;
        }
        period = sets.following(period);
        loaded = false;
    }
}

RuleExpander::RuleExpander(const RecurrenceRule& rule, int64_t start, bool dateOnly)
    : state_(std::make_unique<ExpanderState>(rule, start, dateOnly)) {
    state_->restart(std::numeric_limits<int64_t>::min());
}

// Defaulted here rather than in the header, where ExpanderState is incomplete and unique_ptr could
// not delete it.
RuleExpander::~RuleExpander() = default;
RuleExpander::RuleExpander(RuleExpander&&) noexcept = default;
RuleExpander& RuleExpander::operator=(RuleExpander&&) noexcept = default;

void RuleExpander::seek(int64_t from) { state_->restart(from); }

bool RuleExpander::next(int64_t& wall) { return state_->next(wall); }

} // namespace pim::recurrence
