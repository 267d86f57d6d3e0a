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

    // Which way a shading runs: from the left column to the right one, from
    // the top row to the bottom one, or from the top-left pixel to the
    // bottom-right one (each anti-diagonal then has one colour).
    enum class Direction { Right, Down, DownRight };

    void fill(int x, int y, int w, int h, Rgb colour);
    // `from` at the first pixel along the direction, `to` at the last; each
    // pixel takes its share of the way in between, rounded to nearest.
    void gradient(int x, int y, int w, int h, Rgb from, Rgb to, Direction direction);
    // The 1-pixel frame of the rectangle, shaded the same way as gradient.
    void border(int x, int y, int w, int h, Rgb from, Rgb to, Direction direction);
    // Within the rectangle, every pixel of colour `from` that lies strictly
    // below the line from its upper-right pixel to its lower-left pixel
    // becomes `to`; pixels on the line or above it, and other colours, stay.
    void recolourBelowDiagonal(int x, int y, int w, int h, Rgb from, Rgb to);
};

Rgb blend(Rgb from, Rgb to, int step, int steps);

} // namespace wce::tools
