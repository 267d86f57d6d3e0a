#include "store/zone.h"

#include <algorithm>

namespace pim {

int64_t Zone::toUtc(int64_t wall) const {
    // A day either side is far enough to see both offsets of a change-over
    // and near enough that no second change comes between.
    const int before = offsetAt(wall - 86400);
    const int after = offsetAt(wall + 86400);
    if (before == after) return wall - before;
    const int64_t asBefore = wall - before;
    const int64_t asAfter = wall - after;
    const bool beforeHolds = offsetAt(asBefore) == before;
    const bool afterHolds = offsetAt(asAfter) == after;
    if (beforeHolds && afterHolds) return std::min(asBefore, asAfter);
    if (afterHolds) return asAfter;
    return asBefore;
}

namespace {
class UtcZone final : public Zone {
public:
    int offsetAt(int64_t) const override { return 0; }
    std::string name() const override { return "UTC"; }
};
} // namespace

ZonePtr utcZone() {
    static const ZonePtr zone = std::make_shared<UtcZone>();
    return zone;
}

} // namespace pim
