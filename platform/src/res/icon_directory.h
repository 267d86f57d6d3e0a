// Icon directories: the RT_GROUP_ICON resource and the header of an .ico
// file list the same images, and the loader picks the one that fits best.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wce::res {

struct IconEntry {
    int width = 0; // 0 in the directory means 256
    int height = 0;
    int bitCount = 0;
    uint32_t bytes = 0;
    uint32_t idOrOffset = 0; // RT_ICON ordinal (group) or file offset (.ico)
};

// false when the directory is malformed or empty.
bool readGroupIcon(const uint8_t* data, size_t size, std::vector<IconEntry>* entries);
bool readIcoFile(const uint8_t* data, size_t size, std::vector<IconEntry>* entries);

// The closest size to cx x cy, then the most colours.
const IconEntry& bestIcon(const std::vector<IconEntry>& entries, int cx, int cy);

} // namespace wce::res
