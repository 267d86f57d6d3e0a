#include "canvas.h"

namespace wce::tools {

Canvas::Canvas(Kind kind, std::string file, int width, int height)
    : kind(kind), file(std::move(file)), width(width), height(height),
      pixels(static_cast<size_t>(width) * height), transparent(static_cast<size_t>(width) * height, false) {}

void Canvas::set(int x, int y, Rgb colour) {
    if (!contains(x, y)) return;
    size_t index = static_cast<size_t>(y) * width + x;
    pixels[index] = colour;
    transparent[index] = false;
}

void Canvas::setTransparent(int x, int y) {
    if (!contains(x, y)) return;
    size_t index = static_cast<size_t>(y) * width + x;
    pixels[index] = Rgb{};
    transparent[index] = true;
}

Rgb blend(Rgb from, Rgb to, int step, int steps) {
    if (steps <= 0) return from;
    auto channel = [&](int a, int b) {
        // Rounded to nearest, so both ends are exact.
        int value = a * steps + (b - a) * step;
        return static_cast<uint8_t>((value + steps / 2) / steps);
    };
    return Rgb{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

void Canvas::fill(int x, int y, int w, int h, Rgb colour) {
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            set(column, row, colour);
}

void Canvas::gradient(int x, int y, int w, int h, Rgb from, Rgb to) {
    int steps = (w - 1) + (h - 1);
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            set(x + dx, y + dy, blend(from, to, dx + dy, steps));
}

void Canvas::border(int x, int y, int w, int h, Rgb from, Rgb to) {
    int steps = (w - 1) + (h - 1);
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            if (dx == 0 || dy == 0 || dx == w - 1 || dy == h - 1)
                set(x + dx, y + dy, blend(from, to, dx + dy, steps));
}

} // namespace wce::tools
