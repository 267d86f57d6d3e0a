// A lock for short sections taken very often with no one else waiting (a
// log line's append to its file's buffer): taking and giving it back are one
// atomic instruction each when no other thread waits. A waiter sleeps in the
// kernel, so a holder may take its time (a write into the file).
#pragma once
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace wce {

class QuickLock {
public:
    void lock() {
        int expected = kFree;
        if (state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire)) [[likely]]
            return;
        lockWaiting();
    }
    void unlock() {
        if (state_.exchange(kFree, std::memory_order_release) == kWaitedFor) [[unlikely]]
            wake();
    }

private:
    static constexpr int kFree = 0, kHeld = 1, kWaitedFor = 2;

    // Marks the lock waited for and sleeps until it is free; the thread that
    // takes it then keeps the mark, since others may still wait.
    [[gnu::noinline]] void lockWaiting() {
        while (state_.exchange(kWaitedFor, std::memory_order_acquire) != kFree)
            syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAIT_PRIVATE, kWaitedFor, nullptr,
                    nullptr, 0);
    }
    [[gnu::noinline]] void wake() {
        syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }

    std::atomic<int> state_{kFree};
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
};

} // namespace wce
