// Zones given as POSIX TZ rules read as glibc reads them: the offsets they
// give at every change of a year match glibc's localtime for the same $TZ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "clock/posix_zone.h"

namespace {

// glibc's localtime under TZ=RULE for the scope's life.
class GlibcZone {
public:
    explicit GlibcZone(const char* rule) {
        if (const char* before = std::getenv("TZ")) saved_ = before;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~GlibcZone() {
        saved_.empty() ? unsetenv("TZ") : setenv("TZ", saved_.c_str(), 1);
        tzset();
    }
    // Seconds east of UTC at UTC.
    long offset(time_t utc) const {
        tm local{};
        localtime_r(&utc, &local);
        return local.tm_gmtoff;
    }

private:
    std::string saved_;
};

int icuOffset(const icu::TimeZone& zone, time_t utc) {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(static_cast<UDate>(utc) * 1000.0, false, raw, dst, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return (raw + dst) / 1000;
}

TEST(PosixRuleZone, GivesGlibcsOffsetsAroundEveryChange) {
    const char* rules[] = {
        "CET-1CEST,M3.5.0,M10.5.0/3",   // central Europe
        "AEST-10AEDT,M10.1.0,M4.1.0/3", // southern summer across the new year
        "<+0330>-3:30",                 // a quoted name and minutes, no summer time
        "AAA-2BBB-3,J60/0,J300/0",      // fixed days of the year
        "NST3:30NDT,M3.2.0/0:01,M11.1.0/0:01",
        "JST-9",
    };
    for (const char* rule : rules) {
        std::string why;
        auto zone = wce::clock::posixRuleZone(rule, &why);
        ASSERT_NE(zone, nullptr) << rule << ": " << why;
        // Every half hour of 2008 and 2009: each change falls between two of them.
        const GlibcZone glibc(rule);
        for (time_t utc = 1199145600; utc < 1262304000; utc += 1800)
            if (icuOffset(*zone, utc) != glibc.offset(utc)) {
                ADD_FAILURE() << rule << " at " << utc << ": " << icuOffset(*zone, utc) << " seconds, glibc "
                              << glibc.offset(utc);
                break;
            }
    }
}

TEST(PosixRuleZone, WithoutChangesSummerTimeFollowsTheUnitedStates) {
    // glibc shifts the changes it takes from posixrules by hours of its own;
    // the months are the same.
    std::string why;
    auto zone = wce::clock::posixRuleZone("XST5XDT", &why);
    ASSERT_NE(zone, nullptr) << why;
    EXPECT_EQ(icuOffset(*zone, 1215252000), -4 * 3600) << "5 July 2008";
    EXPECT_EQ(icuOffset(*zone, 1228471200), -5 * 3600) << "5 December 2008";
    EXPECT_EQ(icuOffset(*zone, 1205046000), -4 * 3600) << "9 March 2008, 07:00 UTC";
}

TEST(PosixRuleZone, RefusesWhatIsNoRuleSayingWhy) {
    struct Case {
        const char* rule;
        const char* says;
    } cases[] = {
        {"Mars/Olympus", "hh[:mm[:ss]] expected"},
        {"C-1", "at least 3 letters"},
        {"CET-1CEST,M13.5.0,M10.5.0", "Mm.w.d expected"},
        {"CET-1CEST,M3.5.0", "the end of summer time expected"},
        {"CET-1CEST,100,200", "the zero-based day of the year is not taken"},
        {"CET-1CEST,M3.5.0/27,M10.5.0", "0 to 24 hours"},
        {"CET-1CEST-0,M3.5.0,M10.5.0", "summer time ahead of standard time"},
        {"<+03", "an unclosed <name>"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(wce::clock::posixRuleZone(c.rule, &why), nullptr) << c.rule;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.rule << ": " << why;
    }
}

} // namespace
