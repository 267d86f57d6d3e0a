// Reads the PNG files the host writes, for checking sizes and pixels.
#pragma once
#include <cstdint>
#include <string>

#include "png_read.h"

using PngPicture = today::Picture;
using today::readPng;

std::string rgbText(uint32_t rgb);
