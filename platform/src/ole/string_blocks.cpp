#include "ole/string_blocks.h"

namespace wce::ole::blocks {

constinit thread_local Kept kept __attribute__((tls_model("initial-exec"))) = {};

namespace {

// Made on a thread when it first keeps a block; its end is the thread's.
struct FreedAtEnd {
    FreedAtEnd() = default;
    FreedAtEnd(const FreedAtEnd&) = delete;
    FreedAtEnd& operator=(const FreedAtEnd&) = delete;
    ~FreedAtEnd() {
        for (size_t size = 0; size < kSizes; ++size) {
            for (unsigned i = 0; i < kept.count[size]; ++i) {
                ASAN_UNPOISON_MEMORY_REGION(kept.blocks[size][i], (size + 1) * kStep);
                std::free(kept.blocks[size][i]);
            }
            kept.count[size] = 0;
        }
    }
};

} // namespace

void freeAtThreadEnd() {
    thread_local FreedAtEnd atEnd;
    static_cast<void>(atEnd);
    kept.freedAtEnd = true;
}

} // namespace wce::ole::blocks
