/*
 * Checks the table that hands out handles for objects and finds them again by value and kind. A
 * small Thing stands in for a real object and poses as a pen. The table is a single instance
 * shared by the process, so each test removes what it added and compares counts with an earlier
 * reading. The last test runs look-ups against constant adding and removing on another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/handle_table.h"
#include "wce/host.h"

namespace {

// kKind lets get<Thing> know which kind to ask for, and kind() reports the same value for a stored
// object; the two must agree.
struct Thing : wce::HandleObject {
    static constexpr wce::HandleKind kKind = wce::HandleKind::Pen;
    explicit Thing(int v) : value(v) {}
    wce::HandleKind kind() const override { return kKind; }
    std::string describe() const override { return "thing " + std::to_string(value); }
    int value;
};

TEST(HandleTable, StaleHandleOfAReusedSlotIsRefused) {
    auto& table = wce::HandleTable::instance();
    void* first = table.add(std::make_unique<Thing>(1));
    ASSERT_NE(first, nullptr);
    // remove gives back the object it took out, so non-null means the handle was valid.
    ASSERT_NE(table.remove(first, wce::HandleKind::Pen), nullptr);
    void* second = table.add(std::make_unique<Thing>(2));
    EXPECT_NE(first, second) << "a reused slot must hand out a new value";
    EXPECT_EQ(table.get<Thing>(first), nullptr);
    ASSERT_NE(table.get<Thing>(second), nullptr);
    EXPECT_EQ(table.get<Thing>(second)->value, 2);
    // The old handle must not release the object that may now occupy its slot.
    EXPECT_EQ(table.remove(first, wce::HandleKind::Pen), nullptr) << "released twice";
    table.remove(second, wce::HandleKind::Pen);
}

TEST(HandleTable, WrongKindAndForeignValuesAreRefused) {
    auto& table = wce::HandleTable::instance();
    void* pen = table.add(std::make_unique<Thing>(3));
    // The handle is valid, but a look-up must match the kind as well.
    EXPECT_EQ(table.find(pen, wce::HandleKind::Font), nullptr);
    EXPECT_EQ(table.findAny(reinterpret_cast<void*>(uintptr_t{0x12345678})), nullptr);
    EXPECT_EQ(table.findAny(nullptr), nullptr);
    // A refused remove leaves the pen in the table, and the next line takes it out under its real
    // kind.
    EXPECT_EQ(table.remove(pen, wce::HandleKind::Font), nullptr);
    table.remove(pen, wce::HandleKind::Pen);
}

TEST(HandleTable, LiveReportListsWhatIsStillAlive) {
    auto& table = wce::HandleTable::instance();
    // Other objects may be alive already, so the test expects one more than this number.
    size_t before = wce::host::liveObjects().size();
    void* pen = table.add(std::make_unique<Thing>(4));
    auto live = wce::host::liveObjects();
    ASSERT_EQ(live.size(), before + 1);
    bool found = false;
    for (auto& object : live)
        found = found || (object.kind == "pen" && object.description == "thing 4");
    EXPECT_TRUE(found);
    table.remove(pen, wce::HandleKind::Pen);
    EXPECT_EQ(wce::host::liveObjects().size(), before);
}

// Look-ups take no lock: handles that stay alive must be found on other
// threads while the table grows into new blocks and slots are reused.
TEST(HandleTable, LiveHandlesAreFoundWhileOtherThreadsAddAndRemove) {
    auto& table = wce::HandleTable::instance();
    // Filled before the readers start and not changed until they are joined, so they may read the
    // vector without a lock.
    std::vector<void*> kept;
    for (int i = 0; i < 8; ++i)
        kept.push_back(table.add(std::make_unique<Thing>(100 + i)));
    std::atomic<bool> done{false};
    std::atomic<int> misses{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!done.load()) {
                for (size_t i = 0; i < kept.size(); ++i) {
                    Thing* thing = table.get<Thing>(kept[i]);
                    // The value is checked as well as the pointer: kept[3] must hold 103, so
                    // finding another object also counts as a miss.
                    if (!thing || thing->value != 100 + int(i)) ++misses;
                }
            }
        });
    std::vector<void*> churn;
    for (int round = 0; round < 4; ++round) {
        // Adds 3000 objects before removing any, so the table has to grow; the removals then free
        // slots for the following rounds.
        for (int i = 0; i < 3000; ++i)
            churn.push_back(table.add(std::make_unique<Thing>(i)));
        for (void* handle : churn)
            table.remove(handle, wce::HandleKind::Pen);
        churn.clear();
    }
    // Must be set before the joins, because the readers loop until they see it.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(misses.load(), 0);
    // Removed only after the readers have ended, since they still use the objects until then.
    for (void* handle : kept)
        table.remove(handle, wce::HandleKind::Pen);
}

} // namespace
