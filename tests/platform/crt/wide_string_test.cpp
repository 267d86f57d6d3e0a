/*
 * Compares the wide string functions, the locale-aware lstr functions and LocalAlloc with
 * LocalFree against fixed expected results. The tests share no fixture, so each builds its own
 * buffers and most walk a small table of inputs. Where a comparison's magnitude is not part of the
 * contract, its result passes through one helper that keeps only the sign. The memory test also
 * counts the host's live objects around an allocation, then arms a fault and disarms it again
 * before it ends.
 */
#include <tchar.h>
#include <winbase.h>

#include <cstring>

#include <gtest/gtest.h>

#include "../nls/scoped_locale.h"
#include "guarded_page.h"
#include "wce/host.h"

namespace {

// The C standard promises only the sign of a comparison result, so a difference of 25 and a plain
// 1 must both count as 1 here.
int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Every length up to a few blocks, at each place a text can start within an
// aligned block with zeros before it, and texts that end on the last two
// bytes of a page followed by one that cannot be read: the length is where
// the terminator is, and nothing past the page is touched.
TEST(WideString, LengthIsWhereTheTerminatorIsWhereverTheTextLies) {
    const GuardedPage guarded;
    char* const start = guarded.start();
    ASSERT_NE(start, nullptr);
    const size_t page = guarded.size();
    for (size_t length = 0; length <= 40; ++length) {
        // Steps of two bytes keep each WCHAR aligned and cover all eight positions in a 16-byte
        // block. The second start ignores the offset: length 3 gives page - 8, which puts the
        // terminator on bytes page - 2 and page - 1.
        for (size_t offset = 0; offset < 16; offset += 2) {
            // At the start of the page, and ending on its last two bytes.
            for (char* text : {start + offset, start + page - 2 * (length + 1)}) {
                // Clearing the whole page also removes the text of the previous round, and a scan
                // that counted the zeros before the text would stop too early.
                std::memset(start, 0, page);
                for (size_t i = 0; i <= length; ++i) {
                    const WCHAR c = i < length ? WCHAR(u'a' + i % 26) : WCHAR(0);
                    std::memcpy(text + 2 * i, &c, sizeof c);
                }
                EXPECT_EQ(wcslen(reinterpret_cast<const WCHAR*>(text)), length)
                    << "length " << length << " at page offset " << (text - start);
            }
        }
    }
}

TEST(WideString, CopyConcatenateSearchAndCompare) {
    WCHAR buffer[16];
    EXPECT_EQ(wcslen(u"März"), 4u);
    EXPECT_EQ(wcslen(u""), 0u);
    EXPECT_EQ(wcscpy(buffer, u"Nov"), buffer);
    EXPECT_EQ(wcscat(buffer, u"ember"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"November");
    // "November" has an e at index 3 and another at 6; the first one must be returned.
    EXPECT_EQ(wcschr(buffer, u'e'), buffer + 3);
    EXPECT_EQ(wcschr(buffer, u'x'), nullptr);
    EXPECT_EQ(wcschr(buffer, 0), buffer + 8) << "the terminator is part of the string";

    // The '#' filler shows which units wcsncpy left alone: with n = 5, index 5 must still hold it.
    std::fill(buffer, buffer + 16, u'#');
    wcsncpy(buffer, u"ab", 5);
    EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"ab\0\0\0#", 6)) << "padded with zeros up to n";
    std::fill(buffer, buffer + 16, u'#');
    wcsncpy(buffer, u"abcdef", 3);
    EXPECT_EQ(std::u16string(buffer, 4), u"abc#") << "no terminator when the text fills n";

    // The bound n affects the second sign only: "abc" and "abd" differ in full but are equal over
    // 2 units. The 0xFFFF row needs unsigned code units, since as a signed 16-bit value it would
    // be -1 and sort before 'a'.
    const struct {
        const char16_t *a, *b;
        size_t n;
        int strcmpSign, strncmpSign;
    } comparisons[] = {
        {u"abc", u"abc", 3, 0, 0}, {u"abc", u"abd", 2, -1, 0}, {u"ab", u"abc", 5, -1, -1},
        {u"b", u"a", 1, 1, 1},     {u"\xFFFF", u"a", 1, 1, 1}, {u"", u"", 0, 0, 0},
    };
    for (const auto& c : comparisons) {
        EXPECT_EQ(sign(wcscmp(c.a, c.b)), c.strcmpSign) << wce::narrow(c.a) << " vs " << wce::narrow(c.b);
        EXPECT_EQ(sign(wcsncmp(c.a, c.b, c.n)), c.strncmpSign)
            << wce::narrow(c.a) << " vs " << wce::narrow(c.b);
    }
}

// Windows compares these as words of the user's language, not as code units.
TEST(WindowsStrings, CompareAsWordsOfTheUserLocale) {
    const struct {
        const char16_t *a, *b;
        int cmp, cmpi;
    } cases[] = {
        {u"apple", u"Banana", -1, -1}, // code units would put 'B' first
        {u"apple", u"Apple", -1, 0},   {u"co-op", u"coop", 1, 1},
        {u"", u"a", -1, -1},           {u"same", u"same", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(lstrcmpW(c.a, c.b)), c.cmp) << wce::narrow(c.a) << " vs " << wce::narrow(c.b);
        EXPECT_EQ(sign(lstrcmpiW(c.a, c.b)), c.cmpi) << wce::narrow(c.a) << " vs " << wce::narrow(c.b);
        EXPECT_EQ(sign(lstrcmpW(c.b, c.a)), -c.cmp) << wce::narrow(c.b) << " vs " << wce::narrow(c.a);
    }
    // Null equals null and sorts before text. These results are compared exactly, without reducing
    // them to a sign.
    EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
    EXPECT_EQ(lstrcmpW(nullptr, u"a"), -1);
    EXPECT_EQ(lstrcmpiW(u"a", nullptr), 1);
    ScopedLocale locale("sl-SI");
    EXPECT_EQ(lstrcmpW(u"č", u"d"), -1) << "č sorts after c, before d in Slovenian";
    // This row shows that č is a letter of its own: as a mere accented c it would be a prefix of
    // "cz" and sort before it.
    EXPECT_EQ(lstrcmpW(u"cz", u"č"), -1);
}

TEST(WindowsStrings, LengthAndCopyAcceptNull) {
    WCHAR buffer[8];
    EXPECT_EQ(lstrlenW(u"abc"), 3);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrcpyW(buffer, u"abc"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(lstrcpyW(buffer, nullptr), nullptr);
}

TEST(LocalMemory, BlocksAreZeroedOnRequestAndReportedUntilFreed) {
    // The count is taken first because the checks below depend on the difference, not on how many
    // objects already exist.
    const size_t live = wce::host::liveObjects().size();
    auto* block = static_cast<unsigned char*>(LocalAlloc(LPTR, 64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(block[i], 0) << "byte " << i;
    EXPECT_EQ(wce::host::liveObjects().size(), live + 1);
    EXPECT_EQ(LocalFree(block), nullptr);
    EXPECT_EQ(wce::host::liveObjects().size(), live);

    SetLastError(0);
    // LocalFree returns null on success and hands the pointer back on failure, so getting the same
    // address back means refusal.
    EXPECT_EQ(LocalFree(block), block) << "freed twice";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    int foreign = 0;
    EXPECT_EQ(LocalFree(&foreign), &foreign);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
    EXPECT_EQ(LocalAlloc(0x0002 /* LMEM_MOVEABLE */, 8), nullptr);

    std::string error;
    ASSERT_TRUE(wce::host::armFaults("LocalAlloc:1", &error)) << error;
    // Clears the code left by the failed frees above, so that the one read below must come from
    // the faulted allocation.
    SetLastError(0);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 8), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    wce::host::disarmFaults();
}

} // namespace
