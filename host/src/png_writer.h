// Screen pictures as PNG files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace today {

// Pixels as 0x00RRGGBB words, row by row from the top, `width` words a row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool operator==(const Picture&) const = default;
};

// Writes an 8-bit RGB PNG; false with a message naming the file on failure.
bool writePng(const std::string& path, const Picture& picture, std::string* error);

} // namespace today
