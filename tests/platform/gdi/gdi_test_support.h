// Shared helpers of the GDI tests: a memory DC over a 32-bpp DIB section,
// pixel assertions that name coordinate and colours, and the reference data.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "windows.h"

namespace gditest {

// Pads to six digits but prints larger values in full, so CLR_INVALID shows as 0xFFFFFFFF. Tests
// compare these strings instead of numbers to get readable failure messages.
inline std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", unsigned(value));
    return text;
}

// A top-down 32-bpp DIB section selected into a memory DC; pixels are
// 0x00RRGGBB words.
struct Canvas {
    // Creates the DC, then the section, selects it and fills it through the raw pointer. Nothing
    // is checked here, so a failed section would show up as a null write in the fill.
    Canvas(int w, int h, uint32_t fill) : width(w), height(h) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // Negative for top-down rows, which at() relies on when it computes y * width + x.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* raw = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        bits = static_cast<uint32_t*>(raw);
        previous = static_cast<HBITMAP>(SelectObject(dc, bitmap));
        for (int i = 0; i < w * h; ++i)
            bits[i] = fill;
    }
    ~Canvas() {
        // The order matters: the bitmap is deselected first so that DeleteObject really frees it,
        // and the DC goes last.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // A copy would release the same handles a second time in its destructor.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Rows of 32-bit pixels need no padding, so width is also the stride: on a canvas 10 wide, (2,
    // 6) is word 62. Coordinates are not range-checked.
    uint32_t at(int x, int y) const { return bits[y * width + x]; }

    int width, height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HBITMAP previous = nullptr;
    // Points into memory owned by bitmap and is valid only as long as that is.
    uint32_t* bits = nullptr;
};

// Reads the section's memory, not GetPixel, so expected is 0x00RRGGBB and not a COLORREF.
inline ::testing::AssertionResult pixelIs(const Canvas& canvas, int x, int y, uint32_t expected) {
    uint32_t actual = canvas.at(x, y);
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << hex(actual) << ", expected " << hex(expected);
}

// A file that cannot be opened or parsed makes parse throw, which fails the calling test.
inline nlohmann::json conformance(const std::string& name) {
    std::ifstream in(std::string(WCE_CONFORMANCE_DIR) + "/" + name);
    return nlohmann::json::parse(in);
}

// A conformance PNG as 0x00RRGGBB words, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// On any read error the picture stays 0x0 with no pixels, and matchesPicture then reports a size
// mismatch.
inline Picture readPng(const std::string& name) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::string path = std::string(WCE_CONFORMANCE_DIR) + "/" + name;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // Must be set between the two read calls: PNG_IMAGE_SIZE and the decoded layout both depend on
    // it. RGB gives three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    // Packs each triple into one word, for example 0A C8 1E into 0x0AC81E.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        picture.pixels.push_back((uint32_t(rgb[i]) << 16) | (uint32_t(rgb[i + 1]) << 8) | rgb[i + 2]);
    return picture;
}

// Every pixel of the canvas against the picture; reports the first few
// differences by coordinate.
inline ::testing::AssertionResult matchesPicture(const Canvas& canvas, const Picture& picture) {
    // Also keeps picture.at() in range below, since both loops run over the canvas size.
    if (picture.width != canvas.width || picture.height != canvas.height)
        return ::testing::AssertionFailure() << "picture is " << picture.width << "x" << picture.height
                                             << ", canvas " << canvas.width << "x" << canvas.height;
    // Counts every difference, though only the first eight are written out. The result starts as a
    // failure to collect that text and is dropped when nothing differs.
    int differences = 0;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.at(x, y) != picture.at(x, y) && ++differences <= 8)
                result << "(" << x << ", " << y << ") is " << hex(canvas.at(x, y)) << ", expected "
                       << hex(picture.at(x, y)) << "; ";
    if (!differences) return ::testing::AssertionSuccess();
    return result << differences << " pixels differ";
}

} // namespace gditest
