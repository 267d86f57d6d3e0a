// One readable page followed by one that cannot be read: a text placed at
// the end of the first shows whether a function reads past what it was given
// (a read of the second page ends the test with a fault).
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

class GuardedPage {
public:
    GuardedPage() : size_(size_t(sysconf(_SC_PAGESIZE))) {
        void* mapped = mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return;
        start_ = static_cast<char*>(mapped);
        if (mprotect(start_ + size_, size_, PROT_NONE) != 0) {
            munmap(start_, 2 * size_);
            start_ = nullptr;
        }
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;
    ~GuardedPage() {
        if (start_) munmap(start_, 2 * size_);
    }

    // Null when the pages could not be had.
    char* start() const { return start_; }
    size_t size() const { return size_; }

private:
    size_t size_;
    char* start_ = nullptr;
};
