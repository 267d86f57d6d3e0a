#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "process_run.h"
#include "wce/host.h"

namespace {

// The zone is chosen once, on first use, so each case needs a process of its
// own: this binary again, running only the probe below.
TEST(DefaultZone, ComesFromTZ) {
    struct Case {
        const char* tz;
        const char* zone;
    } cases[] = {{"Asia/Tokyo", "Asia/Tokyo"}, {":Europe/Berlin", "Europe/Berlin"}};
    for (const Case& c : cases) {
        setenv("TZ", c.tz, 1);
        setenv("WCE_EXPECTED_ZONE", c.zone, 1);
        ProcessResult run = runProcess({WCE_BIN_DIR "/clock_tests", "--gtest_filter=DefaultZoneProbe.*"});
        unsetenv("WCE_EXPECTED_ZONE");
        unsetenv("TZ");
        EXPECT_EQ(run.exitCode, 0) << "TZ=" << c.tz << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << "TZ=" << c.tz << "\n" << run.out;
    }
}

TEST(DefaultZoneProbe, MatchesTheExpectedZone) {
    const char* expected = std::getenv("WCE_EXPECTED_ZONE");
    if (!expected) GTEST_SKIP() << "runs only as the child of DefaultZone.ComesFromTZ";
    EXPECT_EQ(wce::host::timeZone(), expected);
}

} // namespace
