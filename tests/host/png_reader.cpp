/*
 * Formats the low 24 bits of a colour as six upper-case hex digits.
 */
#include "png_reader.h"

#include <cstdio>

std::string rgbText(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
    return text;
}
