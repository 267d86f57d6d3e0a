#include "png_reader.h"

#include <cstdio>
#include <utility>

#include "png_read.h"

bool readPng(const std::string& path, PngPicture* picture, std::string* error) {
    today::Picture read;
    if (!today::readPng(path, &read, error)) return false;
    picture->width = read.width;
    picture->height = read.height;
    picture->pixels = std::move(read.pixels);
    return true;
}

std::string rgbText(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
    return text;
}
