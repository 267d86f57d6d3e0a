#include "store/vtimezone_zone.h"

#include <mutex>

namespace pim {

namespace {
class VtimezoneZone final : public Zone {
public:
    VtimezoneZone(icaltimezone* zone, std::string tzid) : zone_(zone), tzid_(std::move(tzid)) {}
    ~VtimezoneZone() override { icaltimezone_free(zone_, 1); }
    VtimezoneZone(const VtimezoneZone&) = delete;
    VtimezoneZone& operator=(const VtimezoneZone&) = delete;

    int offsetAt(int64_t utc) const override {
        icaltimetype time = icaltime_from_timet_with_zone(static_cast<time_t>(utc), 0, nullptr);
        int daylight = 0;
        // libical extends the zone's table of changes lazily.
        std::lock_guard lock(mutex_);
        return icaltimezone_get_utc_offset_of_utc_time(zone_, &time, &daylight);
    }
    std::string name() const override { return tzid_; }

private:
    icaltimezone* zone_;
    std::string tzid_;
    mutable std::mutex mutex_;
};
} // namespace

ZonePtr zoneFromVtimezone(icalcomponent* vtimezone, const std::string& tzid) {
    icaltimezone* zone = icaltimezone_new();
    if (!zone) {
        icalcomponent_free(vtimezone);
        return nullptr;
    }
    if (!icaltimezone_set_component(zone, vtimezone)) {
        icaltimezone_free(zone, 1);
        icalcomponent_free(vtimezone);
        return nullptr;
    }
    return std::make_shared<VtimezoneZone>(zone, tzid);
}

} // namespace pim
