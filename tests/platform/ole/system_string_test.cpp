/*
 * Checks the BSTR functions: the memory layout of a string, its length and contents, how it is
 * freed, and what happens when an allocation is made to fail. Strings come from SysAllocString or
 * SysAllocStringLen and are inspected through the length functions and the host's list of live
 * objects. That list and the armed faults outlive a single call, so the tests free the strings
 * they make and disarm the faults they arm.
 */
#include <oleauto.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "wce/host.h"

namespace {

// The description must match exactly, including the double quotes around the text, so callers pass
// the quotes as part of the string.
bool reportedAsLive(const std::string& description) {
    for (const auto& object : wce::host::liveObjects())
        if (object.kind == "bstr" && object.description == description) return true;
    return false;
}

TEST(SystemString, HasTheByteCountBeforeItAndATerminatorAfterIt) {
    BSTR text = SysAllocString(u"März");
    ASSERT_NE(text, nullptr);
    uint32_t prefix = 0;
    // The count lies in the four bytes before the address the caller holds. "März" is four UTF-16
    // units, so it reads 8.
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
    // Both sides are built with a length; built from a bare pointer, they would stop at the first
    // zero and compare only "a".
    EXPECT_EQ(std::u16string(text, 3), std::u16string(u"a\0b", 3));
    SysFreeString(text);

    BSTR blank = SysAllocStringLen(nullptr, 5);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 5u);
    // Runs to index 5 inclusive, which is the terminator after the five characters.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(blank[i], 0) << "index " << i;
    SysFreeString(blank);

    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr) << "an empty text is still a string";
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
    // A null source gives a null string, unlike the empty text above, which gives a real string of
    // length 0.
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

    // The first two units look like a byte count of 16 in front of foreign + 2. Reading the length
    // straight from memory would give 8, so an answer of 0 shows that the pointer itself was
    // refused.
    OLECHAR foreign[] = u"\x0010\0\0\0not ours";
    SysFreeString(foreign + 2);
    EXPECT_EQ(SysStringLen(foreign + 2), 0u);

    BSTR text = SysAllocString(u"twice");
    // Counted while the string is alive; freeing it twice must lower the count by one only.
    const size_t live = wce::host::liveObjects().size();
    SysFreeString(text);
    SysFreeString(text);
    EXPECT_EQ(wce::host::liveObjects().size(), live - 1);
}

// Freed strings' memory is used again for later ones: each new string has
// its own length, text and terminator whatever string its memory held,
// shorter or longer, and the strings freed stay refused until made again.
TEST(SystemString, StringsMadeAfterOthersWereFreedHoldOnlyTheirOwnText) {
    // With the four-byte count and the two-byte terminator, 13, 29, 61 and 125 characters take
    // exactly 32, 64, 128 and 256 bytes. The lengths next to them fall just off those sizes.
    const std::vector<size_t> lengths{0, 1, 12, 13, 14, 15, 29, 30, 31, 60, 61, 62, 125, 126, 127, 200, 400};
    auto text = [](size_t length, char16_t letter) { return std::u16string(length, letter); };
    for (int round = 0; round < 3; ++round) {
        std::vector<BSTR> freed;
        for (size_t length : lengths)
            freed.push_back(SysAllocString(text(length, u'o').c_str()));
        for (BSTR old : freed)
            SysFreeString(old);
        // Has to run before new strings are made, since a new one may get an old address and make
        // it valid again.
        for (BSTR old : freed)
            EXPECT_EQ(SysStringLen(old), 0u) << "a freed string is refused";

        // Made again in the other order, so that lengths meet memory that
        // held other lengths.
        std::vector<BSTR> made;
        for (auto length = lengths.rbegin(); length != lengths.rend(); ++length) {
            const std::u16string expected = text(*length, u'n');
            // The last round passes no text, so the string must read as zeros even where its
            // memory held letters before.
            BSTR fresh =
                round == 2 ? SysAllocStringLen(nullptr, UINT(*length)) : SysAllocString(expected.c_str());
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(SysStringLen(fresh), *length);
            EXPECT_EQ(fresh[*length], 0) << "terminator of a string of " << *length;
            EXPECT_EQ(std::u16string(fresh, *length), round == 2 ? text(*length, 0) : expected);
            made.push_back(fresh);
        }
        // The last round's strings hold zeros rather than letters, so there is no 'n' text to look
        // for. Length 13 is one of those in the list.
        if (round != 2) {
            EXPECT_TRUE(reportedAsLive("\"" + std::string(13, 'n') + "\""));
            EXPECT_FALSE(reportedAsLive("\"" + std::string(13, 'o') + "\""));
        }
        // Freed on another thread: its memory goes on with that thread.
        std::thread([&made] {
            for (BSTR fresh : made)
                SysFreeString(fresh);
        }).join();
        // Read only after join(), so all the frees are done; this thread must then refuse the
        // pointers as well.
        for (BSTR fresh : made)
            EXPECT_EQ(SysStringLen(fresh), 0u);
    }
}

// A name alone fails the first call, and ":2" fails the second call of that function. The
// SysAllocString call does not count towards SysAllocStringLen, whose first call still succeeds.
TEST(SystemString, ArmedFaultsFailTheAllocation) {
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("SysAllocString,SysAllocStringLen:2", &error)) << error;
    EXPECT_EQ(SysAllocString(u"x"), nullptr);
    BSTR first = SysAllocStringLen(u"x", 1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(SysAllocStringLen(u"x", 1), nullptr);
    // Disarmed so that later tests can allocate normally.
    wce::host::disarmFaults();
    SysFreeString(first);
}

} // namespace
