/*
 * Combines source pixels with a target surface: at equal size, stretched or mirrored, or through
 * an icon's mask. Each routine maps target pixels to source pixels and writes only within the
 * column runs that `target.spans` hands it for a row. blit trims its rectangle to the source
 * beforehand, whereas stretchBlit skips pixels that fall outside it. Those two read from a
 * snapshot when source and target share their pixels; maskedImage reads its image and mask
 * directly.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "raster.h"

namespace wce::gdi::raster {

namespace {

// 0xCC is the plain source copy, which needs neither pattern nor old target value and so moves the
// row as a block. Other codes combine pattern, source and target pixel by pixel.
void copyRow(uint32_t* dest, const uint32_t* src, int count, uint8_t code, uint32_t pattern) {
    if (code == 0xCC) {
        std::memmove(dest, src, size_t(count) * sizeof(uint32_t));
        return;
    }
    for (int i = 0; i < count; ++i)
        dest[i] = rop3(code, pattern, src[i], dest[i]);
}

// Shared pixels are recognised by equal base pointers. Without the copy, scrolling down one row
// would overwrite row 1 from row 0 and then read the changed row 1 for row 2. The result may point
// to `snapshot`, so the caller must keep that alive while reading.
const Surface* sourceFor(const Surface& source, const Target& target, Surface& snapshot) {
    if (source.pixels != target.surface.pixels) return &source;
    snapshot.width = source.width;
    snapshot.height = source.height;
    snapshot.stride = source.stride;
    snapshot.bitsPerPixel = source.bitsPerPixel;
    snapshot.storage.assign(source.pixels, source.pixels + size_t(source.stride) * size_t(source.height));
    snapshot.pixels = snapshot.storage.data();
    return &snapshot;
}

} // namespace

void blit(const Target& target, const RECT& rect, const Surface& source, int srcX, int srcY, DWORD rop,
          uint32_t pattern) {
    uint8_t code = ropCode(rop);
    // Overlapping copies within one surface read from a snapshot.
    Surface snapshot;
    const Surface* src = sourceFor(source, target, snapshot);
    // Only destination pixels whose source lies inside the source surface.
    int dx = srcX - rect.left;
    int dy = srcY - rect.top;
    // A target column x reads source column x + dx, so x must lie between -dx and width - dx. With
    // rect.left 10 and srcX -3, dx is -13 and copying starts at column 13, which reads source
    // column 0.
    int left = std::max<int>(rect.left, -dx);
    int right = std::min<int>(rect.right, src->width - dx);
    int top = std::max<int>(rect.top, -dy);
    int bottom = std::min<int>(rect.bottom, src->height - dy);
    for (int y = top; y < bottom; ++y)
        target.spans(y, left, right, [&](int x0, int x1) {
            copyRow(target.surface.row(y) + x0, src->row(y + dy) + x0 + dx, x1 - x0, code, pattern);
        });
}

void stretchBlit(const Target& target, int x, int y, int width, int height, const Surface& source, int srcX,
                 int srcY, int srcWidth, int srcHeight, DWORD rop, uint32_t pattern) {
    if (!width || !height || !srcWidth || !srcHeight) return;
    // Equal positive sizes need no sampling, so the row-wise blit does the work. Equal negative
    // sizes still take the general path below.
    if (width == srcWidth && height == srcHeight && width > 0 && height > 0) {
        return blit(target, RECT{x, y, x + width, y + height}, source, srcX, srcY, rop, pattern);
    }
    // A negative extent counts from the far edge: mirror by walking the
    // source backwards.
    bool mirrorX = (width < 0) != (srcWidth < 0);
    // Only differing signs mirror the image; two negative extents cancel out.
    bool mirrorY = (height < 0) != (srcHeight < 0);
    int dw = std::abs(width), dh = std::abs(height), sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    // A negative extent includes the starting pixel and runs back from it: x 10 with width -4
    // covers columns 7 to 10, so the left edge is 10 - 4 + 1 = 7.
    int dLeft = width < 0 ? x + width + 1 : x;
    int dTop = height < 0 ? y + height + 1 : y;
    int sLeft = srcWidth < 0 ? srcX + srcWidth + 1 : srcX;
    int sTop = srcHeight < 0 ? srcY + srcHeight + 1 : srcY;
    Surface snapshot;
    const Surface* src = sourceFor(source, target, snapshot);
    uint8_t code = ropCode(rop);
    for (int j = 0; j < dh; ++j) {
        // Takes the source row under the centre of the target row: shrinking 4 rows to 2 uses rows
        // 1 and 3. The 64-bit product keeps large extents from overflowing.
        int sj = int((int64_t(j) * 2 + 1) * sh / (int64_t(dh) * 2));
        int sy = sTop + (mirrorY ? sh - 1 - sj : sj);
        // Target rows whose source row lies outside the surface keep their old pixels; the column
        // test below does the same.
        if (sy < 0 || sy >= src->height) continue;
        int py = dTop + j;
        target.spans(py, dLeft, dLeft + dw, [&](int x0, int x1) {
            for (int px = x0; px < x1; ++px) {
                // Counted from the unclipped left edge, because a run may start in the middle of
                // the row and the scale must not shift with it.
                int i = px - dLeft;
                int si = int((int64_t(i) * 2 + 1) * sw / (int64_t(dw) * 2));
                // Mirroring counts from the far end: of 4 source columns, index 0 becomes 3.
                int sx = sLeft + (mirrorX ? sw - 1 - si : si);
                if (sx < 0 || sx >= src->width) continue;
                uint32_t& d = target.surface.at(px, py);
                d = rop3(code, pattern, src->at(sx, sy), d);
            }
        });
    }
}

namespace {
// Nearest-pixel sampling of a source of `size` pixels over `extent` target
// pixels: the source index of each target index.
std::vector<int> samples(int size, int extent) {
    std::vector<int> index(static_cast<size_t>(extent));
    for (int i = 0; i < extent; ++i)
        index[static_cast<size_t>(i)] = int((int64_t(i) * 2 + 1) * size / (int64_t(extent) * 2));
    return index;
}
} // namespace

void maskedImage(const Target& target, const RECT& rect, const Surface& image, const Surface& mask,
                 bool applyMask, bool applyImage) {
    int dw = rect.right - rect.left, dh = rect.bottom - rect.top;
    if (dw <= 0 || dh <= 0) return;
    // An empty mask or image drops out here, so the row and column lookups below are not made on a
    // surface without pixels.
    applyMask = applyMask && mask.width > 0 && mask.height > 0;
    applyImage = applyImage && image.width > 0 && image.height > 0;
    // Column indexes are worked out once and reused for each row. Mask and image have separate
    // tables because their sizes may differ.
    const std::vector<int> maskColumns = applyMask ? samples(mask.width, dw) : std::vector<int>();
    const std::vector<int> imageColumns = applyImage ? samples(image.width, dw) : std::vector<int>();
    for (int py = rect.top; py < rect.bottom; ++py) {
        int j = py - rect.top;
        const uint32_t* maskRow =
            applyMask ? mask.row(int((int64_t(j) * 2 + 1) * mask.height / (int64_t(dh) * 2))) : nullptr;
        const uint32_t* imageRow =
            applyImage ? image.row(int((int64_t(j) * 2 + 1) * image.height / (int64_t(dh) * 2))) : nullptr;
        target.spans(py, rect.left, rect.right, [&](int x0, int x1) {
            uint32_t* row = target.surface.row(py);
            for (int px = x0; px < x1; ++px) {
                size_t i = size_t(px - rect.left);
                uint32_t& d = row[px];
                // Mask white with image black keeps the target, mask black lets the image replace
                // it, and white in both inverts it. The AND must come first, or it would cut into
                // the image as well.
                if (applyMask) d &= maskRow[maskColumns[i]];
                // Without a mask nothing has been cleared beforehand, so the image overwrites the
                // target instead of being XORed into it.
                if (applyImage) d = applyMask ? (d ^ imageRow[imageColumns[i]]) : imageRow[imageColumns[i]];
            }
        });
    }
}

} // namespace wce::gdi::raster
