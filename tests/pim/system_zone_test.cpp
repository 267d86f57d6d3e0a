// The system's zones answer an instant's offset as ICU does, whether the
// instants come in order (the offset between two change-overs is kept),
// right at a change-over, or scattered over two centuries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/tzrule.h>
#include <unicode/tztrans.h>
#include <unicode/unistr.h>

#include "store/civil_time.h"
#include "store/zone.h"

namespace {

int icuOffset(const icu::TimeZone& zone, int64_t utc) {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(double(utc) * 1000.0, false, raw, dst, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return (raw + dst) / 1000;
}

TEST(SystemZone, OffsetsAreIcusOwn) {
    for (const char* name : {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "Australia/Lord_Howe",
                             "Pacific/Apia", "America/Sao_Paulo"}) {
        SCOPED_TRACE(name);
        const pim::ZonePtr zone = pim::systemZone(name);
        ASSERT_NE(zone, nullptr);
        std::unique_ptr<icu::TimeZone> reference(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
        const auto* changes = dynamic_cast<const icu::BasicTimeZone*>(reference.get());
        ASSERT_NE(changes, nullptr);

        // Every hour of 2005 to 2012 in order; each change-over of 1900 to
        // 2100 and the seconds either side of it; a random time of every
        // week of those years, in a random order.
        std::vector<int64_t> instants;
        for (int64_t t = pim::wallSeconds(2005, 1, 1, 0, 0, 0); t < pim::wallSeconds(2013, 1, 1, 0, 0, 0);
             t += 3600)
            instants.push_back(t);
        const int64_t first = pim::wallSeconds(1900, 1, 1, 0, 0, 0),
                      end = pim::wallSeconds(2100, 1, 1, 0, 0, 0);
        icu::TimeZoneTransition change;
        for (double at = double(first) * 1000.0;
             changes->getNextTransition(at, false, change) && change.getTime() < double(end) * 1000.0;
             at = change.getTime()) {
            const int64_t t = int64_t(change.getTime() / 1000.0);
            instants.insert(instants.end(), {t - 1, t, t + 1, t - 1});
        }
        std::mt19937 random(1900);
        std::vector<int64_t> scattered;
        for (int64_t t = first; t < end; t += 7 * 86400)
            scattered.push_back(t + random() % (7 * 86400));
        std::shuffle(scattered.begin(), scattered.end(), random);
        instants.insert(instants.end(), scattered.begin(), scattered.end());

        int wrong = 0;
        for (int64_t utc : instants) {
            const int expected = icuOffset(*reference, utc), actual = zone->offsetAt(utc);
            if (actual != expected && ++wrong <= 5) {
                const pim::CivilTime at = pim::civilFromWall(utc);
                ADD_FAILURE() << at.year << "-" << at.month << "-" << at.day << " " << at.hour << ":"
                              << at.minute << ":" << at.second << " UTC: offset " << actual << ", ICU gives "
                              << expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << instants.size() << " instants";
    }
}

// A zone given as a POSIX rule, as $TZ gives it, changes over by its rule
// in every year.
TEST(SystemZone, APosixRuleChangesOverEveryYear) {
    const pim::ZonePtr rule = pim::systemZone("CET-1CEST,M3.5.0,M10.5.0/3");
    const pim::ZonePtr berlin = pim::systemZone("Europe/Berlin");
    ASSERT_NE(rule, nullptr);
    for (int64_t t = pim::wallSeconds(1997, 1, 1, 0, 0, 0); t < pim::wallSeconds(2037, 1, 1, 0, 0, 0);
         t += 1800)
        ASSERT_EQ(rule->offsetAt(t), berlin->offsetAt(t)) << pim::civilFromWall(t).year;
    EXPECT_EQ(rule->offsetAt(pim::wallSeconds(2300, 7, 1, 0, 0, 0)), 7200);
    EXPECT_EQ(rule->offsetAt(pim::wallSeconds(1700, 1, 1, 0, 0, 0)), 3600);
}

} // namespace
