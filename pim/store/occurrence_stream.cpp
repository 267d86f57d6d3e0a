#include "store/occurrence_stream.h"

#include <algorithm>

#include "store/civil_time.h"

namespace pim {

namespace {
// A slice begins a day long and is made longer while it holds few
// occurrences, shorter while it holds many.
constexpr int64_t kFirstLength = kSecondsPerDay;
constexpr int64_t kShortest = 3600;
constexpr int64_t kLongest = int64_t(1) << 60;
constexpr size_t kFew = 50'000;
constexpr size_t kMany = 100'000;
} // namespace

OccurrenceStream::OccurrenceStream(std::shared_ptr<const Calendar> calendar, ZonePtr device, int64_t from,
                                   int64_t to)
    : calendar_(std::move(calendar)), device_(std::move(device)), from_(from), to_(to), sliceEnd_(from),
      length_(kFirstLength) {}

void OccurrenceStream::restart() {
    sliceEnd_ = from_;
    length_ = kFirstLength;
    slice_.clear();
    at_ = 0;
}

bool OccurrenceStream::next(Occurrence& out) {
    while (at_ == slice_.size()) {
        if (sliceEnd_ >= to_) return false;
        const int64_t begin = sliceEnd_;
        // The difference taken unsigned: the range may span more than int64_t holds.
        const int64_t end = uint64_t(to_) - uint64_t(begin) <= uint64_t(length_) ? to_ : begin + length_;
        slice_ = calendar_->queryUnkept(device_, begin, end);
        at_ = 0;
        sliceEnd_ = end;
        if (slice_.size() < kFew) length_ = std::min(kLongest, length_ * 2);
        if (slice_.size() > kMany) length_ = std::max(kShortest, length_ / 2);
    }
    out = slice_[at_++];
    return true;
}

} // namespace pim
