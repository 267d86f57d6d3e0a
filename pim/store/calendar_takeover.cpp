// What a calendar takes over of the one its files replace (see
// Calendar::takeOver and calendar_tables.h).
#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "store/calendar.h"
#include "store/calendar_tables.h"
#include "store/zone_view.h"

namespace pim {

namespace {

// The UIDs whose components changed. Every event's UID is looked for in
// it, by its hash first; they are few as a rule, and then compared one by
// one.
class UidSet {
public:
    explicit UidSet(std::vector<std::string_view> uids) : uids_(std::move(uids)) {
        std::sort(uids_.begin(), uids_.end());
        uids_.erase(std::unique(uids_.begin(), uids_.end()), uids_.end());
        for (std::string_view uid : uids_)
            hashes_.push_back(uidHash(uid));
        if (uids_.size() > kFew) {
            manyHashes_.insert(hashes_.begin(), hashes_.end());
            many_.insert(uids_.begin(), uids_.end());
        }
    }
    bool empty() const { return uids_.empty(); }
    // False only for a UID that is not in the set.
    bool mayHold(uint64_t hash) const {
        if (uids_.size() > kFew) return manyHashes_.count(hash) != 0;
        return std::find(hashes_.begin(), hashes_.end(), hash) != hashes_.end();
    }
    bool holds(std::string_view uid) const {
        if (uids_.size() > kFew) return many_.count(uid) != 0;
        return std::find(uids_.begin(), uids_.end(), uid) != uids_.end();
    }

private:
    static constexpr size_t kFew = 16;
    std::vector<std::string_view> uids_;
    std::vector<uint64_t> hashes_;
    std::unordered_set<uint64_t> manyHashes_;
    std::unordered_set<std::string_view> many_;
};

} // namespace

bool Calendar::takeOver(const Calendar& previous, Calendar* spent) {
    const auto& was = previous.files_;
    if (was.size() != files_.size()) return false;
    for (size_t file = 0; file < files_.size(); ++file)
        if (files_[file] != was[file] && files_[file]->previous() != was[file].get()) return false;
    // No query on the old calendar parses an event or extends its index
    // meanwhile (see shareParsed).
    std::lock_guard lock(previous.viewMutex_);
    std::vector<uint32_t> oldBase(files_.size() + 1, 0), newBase(files_.size() + 1, 0);
    for (size_t file = 0; file < files_.size(); ++file) {
        oldBase[file + 1] = oldBase[file] + uint32_t(was[file]->size());
        newBase[file + 1] = newBase[file] + uint32_t(files_[file]->size());
    }
    const auto indexOf = [&](uint32_t file, uint32_t order) { return order - newBase[file] - 1; };
    // By old order, the new order of each event taken over (0 for none).
    // A component is taken over once, and only in the order of the old
    // file: one written twice, or moved before one it came after, counts as
    // added, so that the orders kept keep their order, and the versions and
    // ties of each UID left alone stay what they were.
    std::vector<uint32_t> moved(oldBase.back() + 1, 0);
    std::vector<EventPlace> remade;
    for (uint32_t file = 0; file < files_.size(); ++file) {
        const CalendarFile& now = *files_[file];
        if (&now == was[file].get()) {
            for (uint32_t at = 0; at < now.size(); ++at)
                moved[oldBase[file] + at + 1] = newBase[file] + at + 1;
            continue;
        }
        now.shareParsed(*was[file]);
        uint32_t last = 0;
        bool any = false;
        for (uint32_t at = 0; at < now.size(); ++at) {
            const uint32_t from = now.carriedFrom(at);
            if (from == CalendarFile::kNotCarried || (any && from <= last)) {
                remade.push_back({newBase[file] + at + 1, file, at});
                continue;
            }
            moved[oldBase[file] + from + 1] = newBase[file] + at + 1;
            last = from;
            any = true;
        }
    }
    // Every component of the UIDs of the events added or gone is made
    // again; an event without a UID stands alone.
    std::vector<std::string_view> uids;
    for (const EventPlace& place : remade) {
        const std::string_view uid = files_[place.file]->identity(place.index).uid;
        if (!uid.empty()) uids.push_back(uid);
    }
    for (uint32_t file = 0; file < files_.size(); ++file) {
        if (files_[file] == was[file]) continue;
        for (uint32_t at = 0; at < was[file]->size(); ++at)
            if (!moved[oldBase[file] + at + 1]) {
                const std::string_view uid = was[file]->identity(at).uid;
                if (!uid.empty()) uids.push_back(uid);
            }
    }
    const UidSet changed(std::move(uids));
    if (!changed.empty()) {
        for (uint32_t file = 0; file < files_.size(); ++file) {
            for (uint32_t at = 0; at < was[file]->size(); ++at) {
                uint32_t& order = moved[oldBase[file] + at + 1];
                if (!order || !changed.mayHold(previous.uidHashes_[oldBase[file] + at + 1]) ||
                    !changed.holds(was[file]->identity(at).uid))
                    continue;
                remade.push_back({order, file, indexOf(file, order)});
                order = 0;
            }
        }
    }
    std::sort(remade.begin(), remade.end(),
              [](const EventPlace& a, const EventPlace& b) { return a.order < b.order; });
    CalendarTables tables = assembleTables(files_, remade);
    uidHashes_.assign(newBase.back() + 1, 0);
    for (size_t order = 1; order < moved.size(); ++order)
        if (moved[order]) uidHashes_[moved[order]] = previous.uidHashes_[order];
    for (size_t at = 0; at < remade.size(); ++at)
        uidHashes_[remade[at].order] = tables.uidHashes[at];

    // The old tables less what is made again, renumbered, and the new
    // tables merged in.
    int64_t goneLongest = 0;
    series_.reserve(previous.series_.size() + tables.series.size());
    for (size_t at = 0; at < previous.series_.size(); ++at) {
        const Series& old = previous.series_[at];
        const uint32_t order = moved[old.order];
        if (!order) {
            goneLongest = std::max(goneLongest, lengthOf(*old.event));
            continue;
        }
        if (spent)
            series_.push_back(std::move(spent->series_[at]));
        else
            series_.push_back(old);
        series_.back().order = order;
    }
    series_.insert(series_.end(), std::make_move_iterator(tables.series.begin()),
                   std::make_move_iterator(tables.series.end()));
    // The overrides that wait for a series know it by its place among
    // those that wait.
    std::vector<uint32_t> waitingAt(previous.waiting_.size(), SingleEntry::kNoWaitingMaster);
    waiting_.reserve(previous.waiting_.size() + tables.waiting.size());
    for (size_t at = 0; at < previous.waiting_.size(); ++at) {
        const WaitingSeries& old = previous.waiting_[at];
        const uint32_t order = moved[old.order];
        if (!order) continue;
        waitingAt[at] = uint32_t(waiting_.size());
        WaitingSeries& kept =
            spent ? waiting_.emplace_back(std::move(spent->waiting_[at])) : waiting_.emplace_back(old);
        kept.order = order;
        kept.index = indexOf(old.file, order);
        for (auto& [file, index] : kept.overrides)
            index = indexOf(file, moved[oldBase[file] + index + 1]);
    }
    const uint32_t waitingBase = uint32_t(waiting_.size());
    waiting_.insert(waiting_.end(), std::make_move_iterator(tables.waiting.begin()),
                    std::make_move_iterator(tables.waiting.end()));
    for (SingleEntry& entry : tables.entries)
        if (entry.waitingMaster != SingleEntry::kNoWaitingMaster) entry.waitingMaster += waitingBase;
    entries_.reserve(previous.entries_.size() + tables.entries.size());
    auto nextEntry = tables.entries.begin();
    for (const SingleEntry& old : previous.entries_) {
        const uint32_t order = moved[old.order];
        if (!order) {
            const CalendarFile& file = *was[old.file];
            if (const Event* event = file.parsedEvent(old.index))
                goneLongest = std::max(goneLongest, lengthOf(*event));
            continue;
        }
        SingleEntry entry = old;
        entry.order = order;
        entry.index = indexOf(old.file, order);
        if (entry.waitingMaster != SingleEntry::kNoWaitingMaster)
            entry.waitingMaster = waitingAt[entry.waitingMaster];
        for (; nextEntry != tables.entries.end() && entryBefore(*nextEntry, entry); ++nextEntry)
            entries_.push_back(*nextEntry);
        entries_.push_back(entry);
    }
    entries_.insert(entries_.end(), nextEntry, tables.entries.end());
    // The longest of what is gone may have been the longest of all.
    if (goneLongest < previous.eventsLongest_) {
        eventsLongest_ = std::max(previous.eventsLongest_, tables.longest);
    } else {
        for (const Series& series : series_)
            eventsLongest_ = std::max(eventsLongest_, lengthOf(*series.event));
        for (const SingleEntry& entry : entries_)
            if (const Event* event = files_[entry.file]->parsedEvent(entry.index))
                eventsLongest_ = std::max(eventsLongest_, lengthOf(*event));
    }

    std::vector<bool> remadeOrders(newBase.back() + 1, false);
    for (const EventPlace& place : remade)
        remadeOrders[place.order] = true;
    for (const auto& [name, old] : previous.views_) {
        auto view = std::make_unique<ZoneView>(*this, old->device());
        view->takeOver(*old, moved, tables.entries, remadeOrders);
        views_[name] = std::move(view);
    }
    return true;
}

} // namespace pim
