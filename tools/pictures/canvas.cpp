/*
 * Implements the pixel operations of a picture held in memory. Shapes go pixel by pixel through
 * set, which drops what falls outside, so a rectangle may hang over any edge. The shaded shapes
 * first turn a pixel's place into a step along the direction and then let blend mix the two
 * colours.
 */
#include "canvas.h"

namespace wce::tools {

// Pixels start black and opaque. Neither size may be negative, as both are converted to size_t.
Canvas::Canvas(Kind kind, std::string file, int width, int height)
    : kind(kind), file(std::move(file)), width(width), height(height),
      pixels(static_cast<size_t>(width) * height), transparent(static_cast<size_t>(width) * height, false) {}

void Canvas::set(int x, int y, Rgb colour) {
    if (!contains(x, y)) return;
    size_t index = static_cast<size_t>(y) * width + x;
    pixels[index] = colour;
    // Painting a transparent pixel makes it opaque.
    transparent[index] = false;
}

void Canvas::setTransparent(int x, int y) {
    if (!contains(x, y)) return;
    size_t index = static_cast<size_t>(y) * width + x;
    // Black under a set mask bit leaves the screen as it is when an icon is drawn; another colour
    // would be XORed into it.
    pixels[index] = Rgb{};
    transparent[index] = true;
}

Rgb blend(Rgb from, Rgb to, int step, int steps) {
    // A run of one pixel has no steps; it takes the first colour and avoids a division by zero.
    if (steps <= 0) return from;
    auto channel = [&](int a, int b) {
        // Rounded to nearest, so both ends are exact.
        int value = a * steps + (b - a) * step;
        // From 0 to 192, step 1 of 3: (192 + 1) / 3 = 64. With step between 0 and steps the value
        // is not negative, so adding half rounds correctly for falling channels too.
        return static_cast<uint8_t>((value + steps / 2) / steps);
    };
    return Rgb{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

void Canvas::fill(int x, int y, int w, int h, Rgb colour) {
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            set(column, row, colour);
}

namespace {
// Position of (dx, dy) along the direction, out of `steps`.
int stepOf(int dx, int dy, Canvas::Direction direction) {
    switch (direction) {
    case Canvas::Direction::Right:
        return dx;
    case Canvas::Direction::Down:
        return dy;
    case Canvas::Direction::DownRight:
        break;
    }
    return dx + dy;
}

// The position of the last pixel, so that it gets exactly the second colour: 3 x 2 down-right
// gives 2 + 1 = 3.
int stepsOf(int w, int h, Canvas::Direction direction) { return stepOf(w - 1, h - 1, direction); }
} // namespace

void Canvas::gradient(int x, int y, int w, int h, Rgb from, Rgb to, Direction direction) {
    // Steps are measured over the whole rectangle, so clipping at the picture's edge does not
    // change the shading of what remains.
    int steps = stepsOf(w, h, direction);
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            set(x + dx, y + dy, blend(from, to, stepOf(dx, dy, direction), steps));
}

void Canvas::border(int x, int y, int w, int h, Rgb from, Rgb to, Direction direction) {
    int steps = stepsOf(w, h, direction);
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            if (dx == 0 || dy == 0 || dx == w - 1 || dy == h - 1)
                set(x + dx, y + dy, blend(from, to, stepOf(dx, dy, direction), steps));
}

void Canvas::recolourBelowDiagonal(int x, int y, int w, int h, Rgb from, Rgb to) {
    // The line through (w - 1, 0) and (0, h - 1) is dx * (h - 1) + dy * (w - 1)
    // = (w - 1) * (h - 1); integers keep pixels on it exactly on it.
    const long limit = long(w - 1) * (h - 1);
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) {
            // In a rectangle one pixel wide or high both sides are 0, so nothing changes.
            if (long(dx) * (h - 1) + long(dy) * (w - 1) <= limit) continue;
            // The bounds test comes first because at and isTransparent index unchecked.
            // Transparent pixels are stored as black, so recolouring 000000 would otherwise fill
            // them.
            if (contains(x + dx, y + dy) && at(x + dx, y + dy) == from && !isTransparent(x + dx, y + dy))
                set(x + dx, y + dy, to);
        }
}

} // namespace wce::tools
