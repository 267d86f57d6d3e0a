#include <gtest/gtest.h>

#include "fault/fault.h"
#include "wce/host.h"

namespace {

TEST(Faults, NthCallFailsOnlyOnce) {
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("CoInitializeEx:2", &error)) << error;
    EXPECT_FALSE(WCE_FAULT("CoInitializeEx"));
    EXPECT_TRUE(WCE_FAULT("CoInitializeEx"));
    EXPECT_FALSE(WCE_FAULT("CoInitializeEx"));
    EXPECT_FALSE(WCE_FAULT("RegCreateKeyExW"));
    wce::host::disarmFaults();
}

TEST(Faults, PlainNameFailsEveryCall) {
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("RegCreateKeyExW,CreateFileW:1", &error)) << error;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(WCE_FAULT("RegCreateKeyExW")) << "call " << i;
    EXPECT_TRUE(WCE_FAULT("CreateFileW"));
    EXPECT_FALSE(WCE_FAULT("CreateFileW"));
    wce::host::disarmFaults();
    EXPECT_FALSE(WCE_FAULT("RegCreateKeyExW"));
}

TEST(Faults, BadSpecificationsAreRefusedNamingTheCulprit) {
    struct Case {
        const char* spec;
        const char* mentions;
    } cases[] = {
        {"NoSuchCall", "NoSuchCall"},
        {"CreateFileW:0", "CreateFileW:0"},
        {"CreateFileW:x", "CreateFileW:x"},
        {"CreateFileW,,BitBlt", "empty"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(wce::host::armFaults(c.spec, &error)) << c.spec;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.spec << " gave: " << error;
    }
    EXPECT_TRUE(wce::host::isPlatformCall("SendMessageW"));
}

} // namespace

namespace {

TEST(Faults, InModulesOnlyModeTheProgramsOwnCallsAreNotCounted) {
    std::string error;
    wce::host::countModuleCallsOnly(true);
    ASSERT_TRUE(wce::host::armFaults("CreateFileW:1", &error)) << error;
    EXPECT_FALSE(WCE_FAULT("CreateFileW")) << "a call of the program itself";
    wce::host::countModuleCallsOnly(false);
    EXPECT_TRUE(WCE_FAULT("CreateFileW")) << "still the first counted call";
    wce::host::disarmFaults();
}

} // namespace
