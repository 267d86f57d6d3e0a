#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/address_table.h"

namespace {

// Entries added and removed at random, addresses crowded into a few slots'
// reach so that probe runs wrap around the end and removals have to move
// entries back: the table must agree with a plain map at every step.
TEST(AddressTable, AgreesWithAMapThroughRandomAddsAndRemovals) {
    std::vector<char> block(1 << 16);
    std::mt19937 random(1601);
    std::vector<const void*> few;
    for (int i = 0; i < 60; ++i)
        few.push_back(&block[random() % block.size()]);
    wce::AddressTable<std::string> table;
    std::map<const void*, std::string> expected;
    for (int step = 0; step < 100000; ++step) {
        // A few scattered addresses at first, so that the table stays small
        // and crowded; then many, so that it grows.
        const void* key = step < 60000 ? few[random() % few.size()] : &block[random() % block.size()];
        if (random() % (step < 60000 ? 2 : 3) == 0) {
            EXPECT_EQ(table.remove(key), expected.erase(key) == 1);
        } else {
            const std::string value = std::to_string(step);
            table.put(key, value);
            expected[key] = value;
        }
        if (step % 97 == 0) {
            // Every entry once, and each found where a search looks for it.
            std::map<const void*, std::string> seen;
            size_t entries = 0;
            table.forEach([&](const void* at, const std::string& value) {
                seen[at] = value;
                ++entries;
            });
            ASSERT_EQ(seen, expected) << "after step " << step;
            ASSERT_EQ(entries, expected.size()) << "after step " << step;
            for (const auto& [at, value] : expected) {
                const std::string* found = table.find(at);
                ASSERT_TRUE(found && *found == value) << "after step " << step;
            }
        }
    }
    const int outside = 0;
    EXPECT_EQ(table.find(&outside), nullptr);
}

TEST(AddressTable, AnEmptyTableFindsAndRemovesNothing) {
    wce::AddressTable<int> table;
    int object = 0;
    EXPECT_EQ(table.find(&object), nullptr);
    EXPECT_FALSE(table.remove(&object));
    table.put(&object, 7);
    EXPECT_TRUE(table.remove(&object));
    EXPECT_FALSE(table.remove(&object));
    EXPECT_EQ(table.find(&object), nullptr);
}

} // namespace
