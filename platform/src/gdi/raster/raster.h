// The raster engine: pixel work over a Surface, knowing nothing of DCs or
// handles. Rectangles and points are surface coordinates; rectangles exclude
// their right and bottom edges.
#pragma once
#include <cstdint>

#include "target.h"

namespace wce::gdi::raster {

// Evaluates a ternary raster operation (its index byte) bit by bit over
// pattern, source and destination.
uint32_t rop3(uint8_t code, uint32_t pattern, uint32_t source, uint32_t dest);
inline uint8_t ropCode(DWORD rop) { return uint8_t((rop >> 16) & 0xFF); }
// Whether a raster operation reads the source at all.
inline bool ropUsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }

void fill(const Target& target, const RECT& rect, uint32_t pixel);
// PatBlt: the pattern is a solid colour.
void patternRop(const Target& target, const RECT& rect, uint32_t pattern, DWORD rop);
// Copies the source rectangle whose top-left is (srcX, srcY) onto rect.
// Destination pixels whose source lies outside the source surface are left
// unchanged. Source and destination may be the same surface.
void blit(const Target& target, const RECT& rect, const Surface& source, int srcX, int srcY, DWORD rop,
          uint32_t pattern = 0);
// Nearest-pixel scaling of srcRect onto dest; a negative width or height in
// either one mirrors. Sources outside the source surface leave the
// destination unchanged.
void stretchBlit(const Target& target, int x, int y, int width, int height, const Surface& source, int srcX,
                 int srcY, int srcWidth, int srcHeight, DWORD rop, uint32_t pattern = 0);
// Icon drawing: the AND mask (white = keep) then the XOR image, both scaled
// to rect. Either step may be left out.
void maskedImage(const Target& target, const RECT& rect, const Surface& image, const Surface& mask,
                 bool applyMask, bool applyImage);

struct LineStyle {
    uint32_t pixel = 0;
    int width = 1;
    bool dashed = false;   // the cosmetic dash: 18 on, 6 off
    bool fillGaps = false; // opaque background mode: gaps take gapPixel
    uint32_t gapPixel = 0;
};
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;
// Draws from `from` up to but not including `to`. phase counts pixels along
// the dash pattern and carries on into the next connected segment.
void line(const Target& target, POINT from, POINT to, const LineStyle& style, int& phase);
void plot(const Target& target, int x, int y, uint32_t pixel);
// A dotted XOR frame, as a focus rectangle is drawn; a second call removes it.
void dottedFrame(const Target& target, const RECT& rect);

} // namespace wce::gdi::raster
