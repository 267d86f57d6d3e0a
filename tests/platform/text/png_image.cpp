/*
 * Decodes a PNG file through libpng's simplified API into one 32-bit word per pixel, with the
 * header read first to size the buffer.
 */
#include "png_image.h"

#include <png.h>

bool readPng(const std::string& path, PngImage* image, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        *error = path + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_BGRA; // little-endian words of 0xAARRGGBB
    image->width = int(png.width);
    image->height = int(png.height);
    image->pixels.assign(size_t(png.width) * png.height, 0);
    if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) {
        *error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    // Opaque white decodes as 0xFFFFFFFF; clearing the alpha byte makes it equal 0xFFFFFF.
    for (uint32_t& p : image->pixels)
        p &= 0xFFFFFF;
    return true;
}
