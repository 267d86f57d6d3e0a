/*
 * Reads a PNG file into a Picture with libpng's simplified interface, which converts what the file
 * holds to the 8-bit RGB asked for. The picture is changed only after the whole file has been
 * decoded, so a failed read leaves it as it was.
 */
#include "png_read.h"

#include <png.h>

namespace today {

bool readPng(const std::string& path, Picture* picture, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        *error = "cannot read " + path + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    // The size depends on image.format, which must therefore be set before this line.
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        *error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    picture->width = int(image.width);
    picture->height = int(image.height);
    picture->pixels.clear();
    picture->pixels.reserve(rgb.size() / 3);
    // Three bytes make one word: 1F, 3F, 7F become 0x1F3F7F.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        picture->pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return true;
}

} // namespace today
