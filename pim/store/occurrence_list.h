// Occurrences as a query hands them out: a run of the zone index's own list,
// shared with it rather than copied, or a list of its own. The shared list
// never changes; the index puts a new one in its place when it grows, so a
// run stays what it was for as long as it is held.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "store/occurrence.h"

namespace pim {

class OccurrenceList {
public:
    OccurrenceList() = default;
    explicit OccurrenceList(std::vector<Occurrence> own) : own_(std::move(own)) {}
    // Places [first, first + count) of shared.
    OccurrenceList(std::shared_ptr<const std::vector<Occurrence>> shared, size_t first, size_t count)
        : shared_(std::move(shared)), first_(first), count_(count) {}

    size_t size() const { return shared_ ? count_ : own_.size(); }
    bool empty() const { return size() == 0; }
    const Occurrence* begin() const { return shared_ ? shared_->data() + first_ : own_.data(); }
    const Occurrence* end() const { return begin() + size(); }
    const Occurrence& operator[](size_t index) const { return begin()[index]; }

    // The occurrences as a list of its own, to change; a shared run is
    // copied the first time.
    std::vector<Occurrence>& own() {
        if (shared_) {
            own_.assign(begin(), end());
            shared_.reset();
        }
        return own_;
    }

private:
    std::shared_ptr<const std::vector<Occurrence>> shared_;
    size_t first_ = 0, count_ = 0;
    std::vector<Occurrence> own_;
};

} // namespace pim
