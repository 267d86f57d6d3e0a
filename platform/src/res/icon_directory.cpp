/*
 * Reads both forms of icon directory with one parser and chooses an image from the result. The
 * entry length, 14 bytes in a group and 16 in a file, also decides how the last field is read.
 * Callers go on to bestIcon only after a successful read, which guarantees at least one entry.
 */
#include "icon_directory.h"

#include <cstdlib>

namespace wce::res {

namespace {
uint16_t word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t dword(const uint8_t* p) { return word(p) | static_cast<uint32_t>(word(p + 2)) << 16; }

bool readDirectory(const uint8_t* data, size_t size, size_t entrySize, std::vector<IconEntry>* entries) {
    if (size < 6 || word(data) != 0 || word(data + 2) != 1) return false;
    size_t count = word(data + 4);
    // Two group entries need 6 + 2 * 14 = 34 bytes; this one check covers each read in the loop.
    if (count == 0 || size < 6 + count * entrySize) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + 6 + i * entrySize;
        IconEntry entry;
        entry.width = p[0] ? p[0] : 256;
        entry.height = p[1] ? p[1] : 256;
        entry.bitCount = word(p + 6);
        entry.bytes = dword(p + 8);
        entry.idOrOffset = entrySize == 14 ? word(p + 12) : dword(p + 12);
        entries->push_back(entry);
    }
    return true;
}
} // namespace

bool readGroupIcon(const uint8_t* data, size_t size, std::vector<IconEntry>* entries) {
    return readDirectory(data, size, 14, entries);
}

bool readIcoFile(const uint8_t* data, size_t size, std::vector<IconEntry>* entries) {
    if (!readDirectory(data, size, 16, entries)) return false;
    // The offset is tested first so that the subtraction cannot wrap.
    for (const IconEntry& entry : *entries)
        if (entry.idOrOffset > size || entry.bytes > size - entry.idOrOffset) return false;
    return true;
}

const IconEntry& bestIcon(const std::vector<IconEntry>& entries, int cx, int cy) {
    const IconEntry* best = &entries.front();
    auto distance = [&](const IconEntry& entry) {
        return std::abs(entry.width - cx) + std::abs(entry.height - cy);
    };
    for (const IconEntry& entry : entries) {
        // For 32 x 32, entries of 16 x 16 and 48 x 48 are both 32 away, so the bit count decides;
        // on a full tie the earlier entry stays.
        if (distance(entry) < distance(*best) ||
            (distance(entry) == distance(*best) && entry.bitCount > best->bitCount))
            best = &entry;
    }
    return *best;
}

} // namespace wce::res
