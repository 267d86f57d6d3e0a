/*
 * Checks how a GrowableArray's capacity grows with appends, and that a copy has storage of its
 * own, which survives changes to the source.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/growable_array.h"

namespace {

TEST(GrowableArray, CapacityStartsAtOneThenDoubles) {
    IntArray array;
    // Growth happens only when the array is full: the third append takes 2 to 4, the ninth 8 to
    // 16.
    const uint32_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (uint32_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        ASSERT_TRUE(array.append(int32_t(i * 10)));
        EXPECT_EQ(array.count, i + 1);
        EXPECT_EQ(array.capacity, expected[i]) << "after " << i + 1 << " appends";
    }
    for (uint32_t i = 0; i < array.count; ++i)
        EXPECT_EQ(array[i], int32_t(i * 10));
}

TEST(GrowableArray, CopyIsIndependentAndTight) {
    GrowableArray<std::u16string> array;
    for (const char16_t* text : {u"a", u"bb", u"ccc"})
        array.append(text);
    GrowableArray<std::u16string> copy = array;
    EXPECT_EQ(copy.count, 3u);
    EXPECT_EQ(copy.capacity, 3u);
    array[0] = u"changed";
    EXPECT_EQ(copy[0], u"a");
    // Gives up the storage as well as the count, so the last check would catch a copy sharing it.
    array.empty();
    EXPECT_EQ(array.count, 0u);
    EXPECT_EQ(array.capacity, 0u);
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(copy[2], u"ccc");
}

} // namespace
