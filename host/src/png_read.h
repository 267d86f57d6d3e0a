// Reading the PNG files the host writes (and any other 8-bit picture).
#pragma once
#include <string>

#include "png_writer.h"

namespace today {

// Reads the file's pixels as 0x00RRGGBB words (alpha dropped); false with a
// message naming the file when it is not a readable PNG.
bool readPng(const std::string& path, Picture* picture, std::string* error);

} // namespace today
