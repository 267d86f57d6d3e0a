#include "ole/string_blocks.h"

#include <cstdlib>

#include "core/address_sanitizer.h"

namespace wce::ole {

namespace {

// Blocks are made in sizes of kStep bytes up to kLargest; larger ones come
// from the heap and go back to it.
constexpr size_t kStep = 32;
constexpr size_t kLargest = 256;
constexpr size_t kSizes = kLargest / kStep;
constexpr size_t kKeptPerSize = 4;

size_t sizeClass(size_t bytes) { return (bytes + kStep - 1) / kStep - 1; }

// A thread's freed blocks, by size; given back to the heap when the thread
// ends. A kept block is poisoned for the address sanitizer, so that a string
// read after it was freed is still reported.
struct KeptBlocks {
    void* blocks[kSizes][kKeptPerSize] = {};
    unsigned char count[kSizes] = {};
    KeptBlocks() = default;
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;
    ~KeptBlocks() {
        for (size_t size = 0; size < kSizes; ++size)
            for (unsigned i = 0; i < count[size]; ++i) {
                ASAN_UNPOISON_MEMORY_REGION(blocks[size][i], (size + 1) * kStep);
                std::free(blocks[size][i]);
            }
    }
};

// Reached straight from the thread pointer, as libwce is loaded with its
// program.
KeptBlocks& keptBlocks() {
    thread_local KeptBlocks kept __attribute__((tls_model("initial-exec")));
    return kept;
}

} // namespace

void* takeStringBlock(size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return std::malloc(bytes);
    const size_t size = sizeClass(bytes);
    KeptBlocks& kept = keptBlocks();
    if (kept.count[size] == 0) return std::malloc((size + 1) * kStep);
    void* block = kept.blocks[size][--kept.count[size]];
    ASAN_UNPOISON_MEMORY_REGION(block, (size + 1) * kStep);
    return block;
}

void giveStringBlock(void* block, size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return std::free(block);
    const size_t size = sizeClass(bytes);
    KeptBlocks& kept = keptBlocks();
    if (kept.count[size] == kKeptPerSize) return std::free(block);
    ASAN_POISON_MEMORY_REGION(block, (size + 1) * kStep);
    kept.blocks[size][kept.count[size]++] = block;
}

} // namespace wce::ole
