// One thread that stays up between the calls it is given and runs each to
// its end before run returns: what a thread remembers from one call is
// still there for the next, while the test changes things in between.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class SteadyThread {
public:
    SteadyThread() : thread_([this] { serve(); }) {}
    SteadyThread(const SteadyThread&) = delete;
    SteadyThread& operator=(const SteadyThread&) = delete;
    ~SteadyThread() {
        run(nullptr);
        thread_.join();
    }

    // Runs call on the thread and waits for it; a null call ends the thread.
    void run(std::function<void()> call) {
        std::unique_lock lock(mutex_);
        call_ = std::move(call);
        pending_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !pending_; });
    }

private:
    void serve() {
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return pending_; });
            const bool last = !call_;
            if (call_) call_();
            pending_ = false;
            changed_.notify_all();
            if (last) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> call_;
    bool pending_ = false;
    std::thread thread_;
};
