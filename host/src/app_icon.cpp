/*
 * Paints the icon from filled rectangles alone, from back to front: ground, page edge, page,
 * header, rings, day squares and the frame of one day. Later fills overwrite earlier ones, so the
 * order of the calls matters. The coordinates must stay inside the picture, because fill writes
 * straight into its pixel rows.
 */
#include "app_icon.h"

namespace today {

namespace {

void fill(Picture& picture, int x, int y, int width, int height, uint32_t colour) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            picture.pixels[size_t(row) * picture.width + column] = colour;
}

} // namespace

Picture applicationIcon() {
    constexpr uint32_t kNight = 0x203A6B, kPage = 0xFFFFFF, kEdge = 0x9AA4B0, kHeader = 0xC8102E,
                       kRing = 0x4A4A4A, kDay = 0xDDE3EA, kOne = 0xFFD200, kTwo = 0xFF8C00, kMany = 0xE0201B;
    Picture icon;
    icon.width = icon.height = 48;
    icon.pixels.assign(48 * 48, kNight);
    fill(icon, 5, 7, 38, 38, kEdge);
    fill(icon, 6, 8, 36, 36, kPage);
    fill(icon, 6, 8, 36, 8, kHeader);
    for (int x : {13, 32})
        fill(icon, x, 4, 3, 7, kRing);
    // Five days a row, four rows; the marks are the item's: one, two, three
    // or more appointments; today has a frame.
    const uint32_t marks[4][5] = {{kDay, kDay, kOne, kDay, kDay},
                                  {kDay, kTwo, kDay, kDay, kOne},
                                  {kDay, kDay, kDay, kMany, kDay},
                                  {kOne, kDay, kDay, kDay, kDay}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            fill(icon, 9 + column * 6, 19 + row * 6, 5, 5, marks[row][column]);
    // The framed day is column 1, row 2, whose square starts at (15, 31). The frame starts one
    // pixel outside, at (14, 30), and its 7 pixels a side fill the gap around the 5-pixel square.
    const int todayX = 9 + 1 * 6 - 1, todayY = 19 + 2 * 6 - 1;
    fill(icon, todayX, todayY, 7, 1, kNight);
    fill(icon, todayX, todayY + 6, 7, 1, kNight);
    fill(icon, todayX, todayY, 1, 7, kNight);
    fill(icon, todayX + 6, todayY, 1, 7, kNight);
    return icon;
}

} // namespace today
