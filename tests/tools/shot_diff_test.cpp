// The pixel comparison behind scripts/wine-check: which pixels form one
// region, the boxes and counts it reports, and the side-by-side picture.
#include <gtest/gtest.h>

#include "shot_diff.h"

namespace {

shots::Image blank(int width, int height, uint32_t colour = 0xFFFFFF) {
    return {width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour)};
}

// Pixels are stored row by row: in a 10-wide image (3, 2) is index 23. The caller keeps x and y
// inside the image.
void set(shots::Image& image, int x, int y, uint32_t colour) {
    image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = colour;
}

// Expected regions are compared by index, so they must be listed in the order reported: by their
// first pixel, top row first, then left to right.
struct RegionCase {
    const char* name;
    std::vector<std::pair<int, int>> changed; // pixels of b that differ from a
    std::vector<shots::Region> expected;
};

TEST(ShotDiffTest, DifferingPixelsThatTouchFormOneRegion) {
    const RegionCase cases[] = {
        {"nothing differs", {}, {}},
        {"one pixel", {{3, 2}}, {{3, 2, 1, 1, 1}}},
        {"two apart", {{0, 0}, {1, 0}, {8, 5}}, {{0, 0, 2, 1, 2}, {8, 5, 1, 1, 1}}},
        {"diagonal neighbours", {{2, 2}, {3, 3}, {4, 4}}, {{2, 2, 3, 3, 3}}},
        // Reached from its first pixel through a row below: one region, its
        // box the extent of both arms.
        {"a U shape", {{1, 1}, {1, 2}, {2, 3}, {3, 2}, {3, 1}}, {{1, 1, 3, 3, 5}}},
        {"the corners",
         {{0, 0}, {9, 0}, {0, 5}, {9, 5}},
         {{0, 0, 1, 1, 1}, {9, 0, 1, 1, 1}, {0, 5, 1, 1, 1}, {9, 5, 1, 1, 1}}},
    };
    for (const RegionCase& c : cases) {
        // Both images start white and only b gets black pixels. At 10 x 6, (9, 5) is the very last
        // pixel, so the corner case covers the image's edges.
        shots::Image a = blank(10, 6), b = blank(10, 6);
        for (auto [x, y] : c.changed)
            set(b, x, y, 0x000000);
        const std::vector<shots::Region> regions = shots::differingRegions(a, b);
        // ASSERT leaves the test here on a wrong count, since the loop below indexes both lists
        // with one i.
        ASSERT_EQ(regions.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < regions.size(); ++i) {
            const shots::Region &got = regions[i], &want = c.expected[i];
            // Comparing the five numbers as one vector makes a failure print the whole region, not
            // just the first field that is off.
            EXPECT_EQ((std::vector<long>{got.x, got.y, got.width, got.height, got.pixels}),
                      (std::vector<long>{want.x, want.y, want.width, want.height, want.pixels}))
                << c.name << ", region " << i << " (x, y, width, height, pixels)";
        }
    }
}

TEST(ShotDiffTest, OnlyTheColourCountsNotTheUnusedTopByte) {
    shots::Image a = blank(4, 4, 0x00123456), b = blank(4, 4, 0xFF123456);
    EXPECT_TRUE(shots::differingRegions(a, b).empty());
}

TEST(ShotDiffTest, APictureWideRegionNeedsNoRecursion) {
    // All 120,000 pixels differ and touch, so a fill that called itself for each neighbour could
    // nest that deep and exhaust the stack.
    shots::Image a = blank(400, 300, 0x000000), b = blank(400, 300, 0xFFFFFF);
    const std::vector<shots::Region> regions = shots::differingRegions(a, b);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].pixels, 400L * 300L);
}

TEST(ShotDiffTest, SideBySideShowsBothAndMarksTheDifferencesRed) {
    shots::Image a = blank(5, 3, 0x00FF00), b = blank(5, 3, 0x00FF00);
    set(b, 2, 1, 0x0000FF);
    const shots::Image out = shots::sideBySide(a, b);
    // Three 5-wide panels with two gaps of 4 between them: a at columns 0 to 4, b from 9, the
    // differences from 18. ASSERT guards the unchecked indexing in at().
    ASSERT_EQ(out.width, 5 + 5 + 5 + 8);
    ASSERT_EQ(out.height, 3);
    auto at = [&](int x, int y) { return out.pixels[size_t(y) * size_t(out.width) + size_t(x)]; };
    EXPECT_EQ(at(2, 1), 0x00FF00u) << "a at (2, 1)";
    EXPECT_EQ(at(5, 1), 0x808080u) << "the gap at (5, 1)";
    EXPECT_EQ(at(9 + 2, 1), 0x0000FFu) << "b at (2, 1)";
    EXPECT_EQ(at(18 + 2, 1), 0xFF0000u) << "the difference at (2, 1)";
    const uint32_t same = at(18, 0);
    // The shift keeps the top byte too, so this holds only if that byte is 0 and red equals blue.
    EXPECT_EQ(same >> 16, same & 0xFF) << "an equal pixel is grey, got " << std::hex << same;
    EXPECT_NE(same, 0xFF0000u) << "an equal pixel is not marked";
}

} // namespace
