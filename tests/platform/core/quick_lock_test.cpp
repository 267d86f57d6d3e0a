#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "core/quick_lock.h"

namespace {

// Threads that take the lock in turn, some while another holds it for a
// while (as a write into a file does): each section runs alone, and every
// waiter is woken when the lock comes free, so none is left asleep.
TEST(QuickLock, SectionsRunOneAtATimeAndWaitersWake) {
    wce::QuickLock lock;
    long counter = 0;
    int inside = 0;
    bool overlapped = false;
    constexpr int kThreads = 6;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                std::lock_guard guard(lock);
                if (++inside != 1) overlapped = true;
                const long seen = counter;
                // Now and then a long hold, so that others go to sleep.
                if (round % 5000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2 + t));
                counter = seen + 1;
                --inside;
            }
        });
    }
    // A waiter never woken would hang the run: it ends it with a message.
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock wait(doneMutex);
        if (!doneChanged.wait_for(wait, std::chrono::seconds(60), [&] { return done; })) {
            std::fprintf(stderr, "QuickLock: a waiter was never woken\n");
            std::abort();
        }
    });
    for (auto& thread : threads)
        thread.join();
    {
        std::lock_guard guard(doneMutex);
        done = true;
    }
    doneChanged.notify_one();
    watchdog.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(counter, long(kThreads) * kRounds);
}

} // namespace
