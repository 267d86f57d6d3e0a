/*
 * Checks the system string functions: the memory layout around the text, counted and uncounted
 * allocation, freeing, and armed allocation faults. The list from wce::host::liveObjects serves as
 * the witness for which strings are still allocated.
 */
#include <oleauto.h>

#include <cstring>

#include <gtest/gtest.h>

#include "wce/host.h"

namespace {

bool reportedAsLive(const std::string& description) {
    // The description holds the text in its own quotes, so callers pass those too. The kind must
    // match as well.
    for (const auto& object : wce::host::liveObjects())
        if (object.kind == "bstr" && object.description == description) return true;
    return false;
}

TEST(SystemString, HasTheByteCountBeforeItAndATerminatorAfterIt) {
    BSTR text = SysAllocString(u"März");
    ASSERT_NE(text, nullptr);
    uint32_t prefix = 0;
    // The pointer addresses the first character, and the four bytes before it hold the size: four
    // characters of two bytes give 8.
    std::memcpy(&prefix, reinterpret_cast<const char*>(text) - 4, 4);
    EXPECT_EQ(prefix, 8u) << "the prefix counts bytes, not characters";
    EXPECT_EQ(SysStringLen(text), 4u);
    EXPECT_EQ(SysStringByteLen(text), 8u);
    EXPECT_EQ(text[4], 0);
    EXPECT_EQ(std::u16string(text), u"März");
    SysFreeString(text);
}

TEST(SystemString, CountedStringsKeepEmbeddedZerosAndStartZeroedWithoutText) {
    BSTR text = SysAllocStringLen(u"a\0b", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(std::u16string(text, 3), std::u16string(u"a\0b", 3));
    SysFreeString(text);

    BSTR blank = SysAllocStringLen(nullptr, 5);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 5u);
    // Index 5 is the terminator after the five counted characters.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(blank[i], 0) << "index " << i;
    SysFreeString(blank);

    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr) << "an empty text is still a string";
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

TEST(SystemString, LiveStringsShowInTheReportUntilFreed) {
    BSTR text = SysAllocString(u"leak check");
    EXPECT_TRUE(reportedAsLive("\"leak check\""));
    SysFreeString(text);
    EXPECT_FALSE(reportedAsLive("\"leak check\""));
}

TEST(SystemString, NullStaleAndForeignPointersAreHarmless) {
    SysFreeString(nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);

    // The first two units place the bytes of 16 directly before foreign + 2. Relying on that
    // prefix would report 8 characters; the expected 0 requires recognising that the pointer was
    // never allocated here.
    OLECHAR foreign[] = u"\x0010\0\0\0not ours";
    SysFreeString(foreign + 2);
    EXPECT_EQ(SysStringLen(foreign + 2), 0u);

    BSTR text = SysAllocString(u"twice");
    // Taken while the string is live, so two frees must lower the count by exactly one.
    const size_t live = wce::host::liveObjects().size();
    SysFreeString(text);
    SysFreeString(text);
    EXPECT_EQ(wce::host::liveObjects().size(), live - 1);
}

TEST(SystemString, ArmedFaultsFailTheAllocation) {
    std::string error;
    // The suffix ":2" lets the first counted allocation through and fails the second.
    ASSERT_TRUE(wce::host::armFaults("SysAllocString,SysAllocStringLen:2", &error)) << error;
    EXPECT_EQ(SysAllocString(u"x"), nullptr);
    BSTR first = SysAllocStringLen(u"x", 1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(SysAllocStringLen(u"x", 1), nullptr);
    wce::host::disarmFaults();
    SysFreeString(first);
}

} // namespace
