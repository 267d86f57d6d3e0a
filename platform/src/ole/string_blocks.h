// The memory of system strings. A reload makes and frees thousands of short
// strings (times of day, subjects, log stamps), one after another, so each
// thread keeps a few freed blocks of each small size for the next string.
// Taking and giving back are inline: each is a few steps from the thread
// pointer.
#pragma once
#include <cstddef>
#include <cstdlib>

#include "core/address_sanitizer.h"

namespace wce::ole {

namespace blocks {

// Blocks are made in sizes of kStep bytes up to kLargest; larger ones come
// from the heap and go back to it.
constexpr size_t kStep = 32;
constexpr size_t kLargest = 256;
constexpr size_t kSizes = kLargest / kStep;
constexpr size_t kKeptPerSize = 4;

constexpr size_t sizeClass(size_t bytes) { return (bytes + kStep - 1) / kStep - 1; }

// A thread's freed blocks, by size. Plain data, made before any code runs;
// the blocks still kept when the thread ends go back to the heap (see
// freeAtThreadEnd). A kept block is poisoned for the address sanitizer, so
// that a string read after it was freed is still reported.
struct Kept {
    void* blocks[kSizes][kKeptPerSize];
    unsigned char count[kSizes];
    bool freedAtEnd;
};
extern constinit thread_local Kept kept __attribute__((tls_model("initial-exec")));

// Arranges for the calling thread's kept blocks to be freed when it ends.
void freeAtThreadEnd();

} // namespace blocks

// A block of at least `bytes` bytes, or null when memory runs out.
inline void* takeStringBlock(size_t bytes) {
    using namespace blocks;
    if (bytes == 0 || bytes > kLargest) return std::malloc(bytes);
    const size_t size = sizeClass(bytes);
    if (kept.count[size] == 0) return std::malloc((size + 1) * kStep);
    void* block = kept.blocks[size][--kept.count[size]];
    ASAN_UNPOISON_MEMORY_REGION(block, (size + 1) * kStep);
    return block;
}

// A block from takeStringBlock, with the byte count it was asked for.
inline void giveStringBlock(void* block, size_t bytes) {
    using namespace blocks;
    if (bytes == 0 || bytes > kLargest) return std::free(block);
    const size_t size = sizeClass(bytes);
    if (kept.count[size] == kKeptPerSize) return std::free(block);
    if (!kept.freedAtEnd) [[unlikely]]
        freeAtThreadEnd();
    ASAN_POISON_MEMORY_REGION(block, (size + 1) * kStep);
    kept.blocks[size][kept.count[size]++] = block;
}

} // namespace wce::ole
