// The memory of system strings. A reload makes and frees thousands of short
// strings (times of day, subjects, log stamps), one after another, so each
// thread keeps a few freed blocks of each small size for the next string.
#pragma once
#include <cstddef>

namespace wce::ole {

// A block of at least `bytes` bytes, or null when memory runs out.
void* takeStringBlock(size_t bytes);
// A block from takeStringBlock, with the byte count it was asked for.
void giveStringBlock(void* block, size_t bytes);

} // namespace wce::ole
