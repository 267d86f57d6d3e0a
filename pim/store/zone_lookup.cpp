// Zones of the system's database, through ICU, which also maps Windows zone
// names to IANA ones.
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/tzrule.h>
#include <unicode/tztrans.h>
#include <unicode/unistr.h>

#include "store/zone.h"
#include "wce/device_zone.h"

namespace pim {

namespace {
// Instants asked one after another mostly lie between the same two
// change-overs, so the offset is kept with the span between those that
// holds the last instant asked.
class IcuZone final : public Zone {
public:
    IcuZone(std::unique_ptr<icu::TimeZone> zone, std::string name)
        : zone_(std::move(zone)), changes_(dynamic_cast<const icu::BasicTimeZone*>(zone_.get())),
          name_(std::move(name)) {}
    int offsetAt(int64_t utc) const override {
        const UDate at = static_cast<UDate>(utc) * 1000.0;
        std::lock_guard lock(mutex_);
        if (at >= spanFrom_ && at < spanTo_) return spanOffset_;
        int32_t raw = 0, dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        zone_->getOffset(at, false, raw, dst, status);
        if (U_FAILURE(status)) return 0;
        const int offset = (raw + dst) / 1000;
        if (changes_) {
            // Before the first change-over and after the last, the offset
            // holds for ever.
            icu::TimeZoneTransition before, after;
            spanFrom_ = changes_->getPreviousTransition(at, true, before) ? before.getTime() : -HUGE_VAL;
            spanTo_ = changes_->getNextTransition(at, false, after) ? after.getTime() : HUGE_VAL;
            spanOffset_ = offset;
        }
        return offset;
    }
    std::string name() const override { return name_; }

private:
    std::unique_ptr<icu::TimeZone> zone_;
    const icu::BasicTimeZone* changes_; // null if the zone cannot tell its change-overs
    std::string name_;
    mutable std::mutex mutex_;
    // [spanFrom_, spanTo_) in ICU's milliseconds holds no change-over.
    mutable UDate spanFrom_ = 0;
    mutable UDate spanTo_ = 0;
    mutable int spanOffset_ = 0;
};

ZonePtr lookUp(const std::string& name) {
    icu::UnicodeString id = icu::UnicodeString::fromUTF8(name);
    icu::UnicodeString canonical;
    UBool isSystem = false;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(id, canonical, isSystem, status);
    if (U_FAILURE(status) || !isSystem) {
        status = U_ZERO_ERROR;
        icu::TimeZone::getIDForWindowsID(id, nullptr, canonical, status);
        // Neither a zone nor a Windows name: a POSIX rule, as the device takes $TZ.
        if (U_FAILURE(status) || canonical.isEmpty()) {
            std::unique_ptr<icu::TimeZone> rule = wce::host::zoneRules(name);
            return rule ? std::make_shared<IcuZone>(std::move(rule), name) : nullptr;
        }
    }
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(canonical));
    if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
    return std::make_shared<IcuZone>(std::move(zone), name);
}
} // namespace

ZonePtr systemZone(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name == "UTC" || name == "Z" || name == "Etc/UTC") return utcZone();
    static std::mutex mutex;
    static std::map<std::string, ZonePtr> known;
    std::lock_guard lock(mutex);
    auto found = known.find(name);
    if (found != known.end()) return found->second;
    ZonePtr zone = lookUp(name);
    // A name that finds nothing is stored too, as null, and is not looked up again.
    known[name] = zone;
    return zone;
}

ZonePtr tzidZone(const std::string& tzid) {
    if (tzid.size() > kLongestZoneName) return nullptr;
    ZonePtr zone = systemZone(tzid);
    // Some producers prefix the database name with a path of their own,
    // as in "/freeassociation.sourceforge.net/Tzfile/Europe/Ljubljana".
    for (size_t slash = tzid.find('/'); !zone && slash != std::string::npos;
         slash = tzid.find('/', slash + 1))
        zone = systemZone(tzid.substr(slash + 1));
    return zone;
}

ZonePtr deviceZone(const std::string& name) {
    if (ZonePtr zone = systemZone(name)) return zone;
    if (const char* tz = std::getenv("TZ"); tz && *tz)
        if (ZonePtr zone = systemZone(tz[0] == ':' ? tz + 1 : tz)) return zone;
    // Without a host zone text stays empty, which systemZone answers with null; UTC is then the
    // last resort, so the result is not null.
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    std::string text;
    if (host) host->getID(id).toUTF8String(text);
    if (ZonePtr zone = systemZone(text)) return zone;
    return utcZone();
}

} // namespace pim
