/*
 * Writes a Picture as a PNG file by unpacking its words into RGB bytes and handing them to
 * libpng's simplified interface.
 */
#include "png_writer.h"

#include <png.h>

namespace today {

bool writePng(const std::string& path, const Picture& picture, std::string* error) {
    // libpng reads as many bytes as width and height call for, so a pixel count that does not
    // match them must be stopped here.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height)) {
        *error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    std::vector<png_byte> rgb;
    rgb.reserve(picture.pixels.size() * 3);
    for (uint32_t p : picture.pixels) {
        // The casts keep the low eight bits: 0x1F3F7F gives 1F, 3F, 7F, and the top byte is
        // dropped.
        rgb.push_back(png_byte(p >> 16));
        rgb.push_back(png_byte(p >> 8));
        rgb.push_back(png_byte(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows follow each other without padding, as they were
    // packed above.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        *error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace today
