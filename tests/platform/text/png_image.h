// Reads the reference PNGs into 0x00RRGGBB pixels, row by row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// False with a message when the file cannot be read.
bool readPng(const std::string& path, PngImage* image, std::string* error);
