// Reads the PNG files the host writes, for checking sizes and pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// False with a message when the file is not a readable PNG.
bool readPng(const std::string& path, PngPicture* picture, std::string* error);

std::string rgbText(uint32_t rgb);
