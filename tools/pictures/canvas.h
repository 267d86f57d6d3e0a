// A picture being drawn: 24-bit colours, and per pixel whether it is
// transparent (icons only; bitmaps have no transparency).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wce::tools {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    bool operator<(const Rgb& other) const {
        return (r << 16 | g << 8 | b) < (other.r << 16 | other.g << 8 | other.b);
    }
};

struct Canvas {
    enum class Kind { Bitmap, Icon };
    Kind kind = Kind::Bitmap;
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;       // row-major, top row first
    std::vector<bool> transparent; // icons: true where the AND mask is set

    Canvas(Kind kind, std::string file, int width, int height);
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void set(int x, int y, Rgb colour);
    void setTransparent(int x, int y);
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool isTransparent(int x, int y) const { return transparent[static_cast<size_t>(y) * width + x]; }

    void fill(int x, int y, int w, int h, Rgb colour);
    // Top-left pixel is `from`, bottom-right `to`; each pixel takes its share
    // by (dx + dy) / ((w - 1) + (h - 1)), so anti-diagonals have one colour.
    void gradient(int x, int y, int w, int h, Rgb from, Rgb to);
    // The 1-pixel frame of the rectangle, shaded the same way as gradient.
    void border(int x, int y, int w, int h, Rgb from, Rgb to);
};

Rgb blend(Rgb from, Rgb to, int step, int steps);

} // namespace wce::tools
