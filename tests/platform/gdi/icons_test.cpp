/*
 * Builds icon resources in memory, turns them into icons and checks how they draw, scale, convert
 * to bitmaps and get rejected. recordedIcon lays out a 16x16 pattern and iconImage encodes it at a
 * chosen depth; the tests pass those bytes to CreateIconFromResourceEx and draw the icon on a
 * Canvas. The canvas colour 0x0AC81E does not occur in the icon, so seeing it inside the icon's
 * area means that the mask let the background through.
 */
#include <algorithm>

#include "gdi/raster/dib_codec.h"
#include "gdi/surface.h"
#include "gdi_test_support.h"

using namespace gditest;

namespace {

// An icon image as a resource stores it: header with doubled height, colour
// table, XOR rows and AND rows, both bottom-up. colours and mask are top-down.
std::vector<BYTE> iconImage(int w, int h, int bpp, const std::vector<uint32_t>& colours,
                            const std::vector<bool>& transparent) {
    // Stays empty above 8 bpp, where the pixels carry their colours themselves.
    std::vector<RGBQUAD> palette;
    if (bpp <= 8) {
        // The table has its full 2^bpp entries even when fewer are used; the rest stay black.
        palette.resize(size_t(1) << bpp);
        size_t used = 0;
        for (uint32_t c : colours) {
            // RGBQUAD stores blue first, so the low byte of the 0x00RRGGBB word goes first.
            RGBQUAD q{BYTE(c & 0xFF), BYTE((c >> 8) & 0xFF), BYTE((c >> 16) & 0xFF), 0};
            auto same = [&](const RGBQUAD& p) {
                return p.rgbRed == q.rgbRed && p.rgbGreen == q.rgbGreen && p.rgbBlue == q.rgbBlue;
            };
            // Adds each new colour in order of appearance until the table is full; later colours
            // get no entry. At 1 bpp the recorded icon fills both entries with black and red, and
            // blue is left out.
            if (used < palette.size() && std::find_if(palette.begin(), palette.begin() + long(used), same) ==
                                             palette.begin() + long(used))
                palette[used++] = q;
        }
    }
    // The height counts the XOR and AND rows together, so a 16-row icon states 32.
    BITMAPINFOHEADER header{sizeof header, w, 2 * h, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
    wce::gdi::Surface image;
    image.allocate(w, h);
    wce::gdi::Surface mask;
    mask.allocate(w, h);
    for (int i = 0; i < w * h; ++i) {
        image.pixels[i] = colours[size_t(i)];
        // White becomes mask bit 1, which keeps the destination, and black becomes bit 0, which
        // lets the icon pixel cover it.
        mask.pixels[i] = transparent[size_t(i)] ? 0xFFFFFF : 0;
    }
    wce::gdi::raster::DibLayout layout;
    layout.width = w;
    layout.height = h;
    layout.bitsPerPixel = bpp;
    // DIB rows end on a four-byte boundary: 16 pixels at 1 bpp are 2 bytes of bits but take 4.
    layout.rowBytes = wce::gdi::raster::dibRowBytes(w, bpp);
    // Only a pointer is handed over, so palette must not be resized before encodeDib has run.
    layout.palette = palette.data();
    layout.paletteSize = int(palette.size());
    std::vector<uint8_t> xorBits(layout.rowBytes * size_t(h));
    wce::gdi::raster::encodeDib(image, layout, xorBits.data());
    // Entry 0 is black and entry 1 white, which fixes the meaning of the mask bits.
    static const RGBQUAD kMono[2] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    // Copies the size from the colour layout, then replaces everything that depends on the depth.
    wce::gdi::raster::DibLayout maskLayout = layout;
    maskLayout.bitsPerPixel = 1;
    maskLayout.rowBytes = wce::gdi::raster::dibRowBytes(w, 1);
    maskLayout.palette = kMono;
    maskLayout.paletteSize = 2;
    std::vector<uint8_t> andBits(maskLayout.rowBytes * size_t(h));
    wce::gdi::raster::encodeDib(mask, maskLayout, andBits.data());

    const size_t paletteBytes = palette.size() * sizeof(RGBQUAD);
    // For 16x16 at 8 bpp this is 40 + 1024 + 256 + 64 = 1384 bytes. The copies below must follow
    // the same order: header, table, XOR rows, AND rows.
    std::vector<BYTE> out(sizeof header + paletteBytes + xorBits.size() + andBits.size());
    BYTE* at = out.data();
    std::memcpy(at, &header, sizeof header);
    at += sizeof header;
    if (paletteBytes) std::memcpy(at, palette.data(), paletteBytes);
    at += paletteBytes;
    std::memcpy(at, xorBits.data(), xorBits.size());
    at += xorBits.size();
    std::memcpy(at, andBits.data(), andBits.size());
    return out;
}

// The recorded icon: transparent (XOR black) where x < 8 and y < 8, a
// red/blue checkerboard elsewhere, red where x + y is even.
std::vector<BYTE> recordedIcon(int bpp) {
    std::vector<uint32_t> colours(256);
    std::vector<bool> transparent(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool masked = x < 8 && y < 8;
            transparent[size_t(y * 16 + x)] = masked;
            // Outside the masked quarter (8, 0) is red and (9, 0) blue. Masked pixels are black
            // because the XOR step then leaves the background unchanged.
            colours[size_t(y * 16 + x)] = masked ? 0 : ((x + y) % 2 ? 0x0000FF : 0xFF0000);
        }
    return iconImage(16, 16, bpp, colours, transparent);
}

TEST(GdiIcon, DrawIconExThroughTheMaskMatchesTheRecordedPicture) {
    std::vector<BYTE> bits = recordedIcon(8);
    HICON icon = CreateIconFromResourceEx(bits.data(), DWORD(bits.size()), TRUE, 0x00030000, 16, 16, 0);
    ASSERT_NE(icon, nullptr);
    Canvas canvas(40, 20, 0x0AC81E);
    // A size of 0 draws the icon at its own 16x16, so this call and the next produce equal copies
    // 20 pixels apart.
    EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(DrawIconEx(canvas.dc, 20, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(matchesPicture(canvas, readPng("gdi_drawiconex.png")));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon)) << "destroyed twice";
    EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL)) << "stale icon";
}

TEST(GdiIcon, EveryColourDepthParses) {
    for (int bpp : {1, 4, 8, 24, 32}) {
        std::vector<BYTE> bits = recordedIcon(bpp);
        HICON icon = CreateIconFromResourceEx(bits.data(), DWORD(bits.size()), TRUE, 0x00030000, 0, 0, 0);
        ASSERT_NE(icon, nullptr) << bpp << " bpp";
        Canvas canvas(16, 16, 0x0AC81E);
        EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_TRUE(pixelIs(canvas, 3, 3, 0x0AC81E)) << bpp << " bpp";
        // One bit per pixel has two palette entries: black (masked) and red.
        EXPECT_TRUE(pixelIs(canvas, 8, 0, 0xFF0000)) << bpp << " bpp";
        // Blue has no palette entry at 1 bpp, so (9, 0) is checked only at the higher depths.
        if (bpp > 1) {
            EXPECT_TRUE(pixelIs(canvas, 9, 0, 0x0000FF)) << bpp << " bpp";
        }
        DestroyIcon(icon);
    }
}

TEST(GdiIcon, ScalesToTheRequestedSize) {
    std::vector<BYTE> bits = recordedIcon(8);
    HICON big = CreateIconFromResourceEx(bits.data(), DWORD(bits.size()), TRUE, 0x00030000, 32, 32, 0);
    ASSERT_NE(big, nullptr);
    ICONINFO info{};
    // Hands out bitmaps that the caller owns; they are deleted at the end, apart from the icons.
    ASSERT_TRUE(GetIconInfo(big, &info));
    BITMAP colour{}, mask{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    EXPECT_EQ(mask.bmHeight, 32);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    EXPECT_TRUE(info.fIcon);
    Canvas canvas(32, 32, 0x0AC81E);
    DrawIconEx(canvas.dc, 0, 0, big, 0, 0, 0, nullptr, DI_NORMAL);
    // Doubling stretches the masked quarter to x and y 0..15. The red pixel (8, 0) covers x
    // 16..17, y 0..1, and the blue (9, 0) starts at x = 18.
    EXPECT_TRUE(pixelIs(canvas, 15, 15, 0x0AC81E)) << "masked quarter, doubled";
    EXPECT_TRUE(pixelIs(canvas, 16, 0, 0xFF0000));
    EXPECT_TRUE(pixelIs(canvas, 17, 1, 0xFF0000));
    EXPECT_TRUE(pixelIs(canvas, 18, 0, 0x0000FF));
    // Drawing scales too: the 32x32 icon into 8x8.
    Canvas small(8, 8, 0x0AC81E);
    DrawIconEx(small.dc, 0, 0, big, 8, 8, 0, nullptr, DI_NORMAL);
    // Each small pixel stands for a 4x4 block of the big icon: (3, 3) for 12..15, still masked,
    // and (4, 4) for 16..19, where the original pixels (8, 8) and (9, 9) are both red.
    EXPECT_TRUE(pixelIs(small, 3, 3, 0x0AC81E));
    EXPECT_TRUE(pixelIs(small, 4, 4, 0xFF0000));

    // The bitmaps GetIconInfo gave make the same icon again.
    HICON again = CreateIconIndirect(&info);
    ASSERT_NE(again, nullptr);
    Canvas copy(32, 32, 0x0AC81E);
    DrawIcon(copy.dc, 0, 0, again);
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 32; x += 3)
            EXPECT_TRUE(pixelIs(copy, x, y, canvas.at(x, y)));
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    EXPECT_TRUE(DeleteObject(info.hbmMask));
    DestroyIcon(again);
    DestroyIcon(big);
}

TEST(GdiIcon, UnusableImagesAreRefused) {
    std::vector<BYTE> bits = recordedIcon(8);
    // A case either passes a shorter length or edits one header field. The odd height 31 cannot be
    // split into equal XOR and AND halves.
    struct Case {
        const char* what;
        // The length told to the call; the buffer itself keeps its full size.
        size_t size;
        // Null leaves the header as it is.
        void (*change)(BITMAPINFOHEADER&);
    } cases[] = {
        {"truncated mask", bits.size() - 1, nullptr},
        {"header only", sizeof(BITMAPINFOHEADER), nullptr},
        {"odd height", bits.size(), [](BITMAPINFOHEADER& h) { h.biHeight = 31; }},
        {"16 bpp", bits.size(), [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
        {"compressed", bits.size(), [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> copy = bits;
        if (c.change) {
            BITMAPINFOHEADER header;
            // The header is copied out and back because the byte buffer is not a BITMAPINFOHEADER
            // object to be edited in place.
            std::memcpy(&header, copy.data(), sizeof header);
            c.change(header);
            std::memcpy(copy.data(), &header, sizeof header);
        }
        EXPECT_EQ(CreateIconFromResourceEx(copy.data(), DWORD(c.size), TRUE, 0x00030000, 0, 0, 0), nullptr)
            << c.what;
    }
    EXPECT_EQ(CreateIconFromResourceEx(nullptr, 100, TRUE, 0x00030000, 0, 0, 0), nullptr);
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(nullptr, &info));
    // info is still all zero after the failed call above, so it names no mask.
    EXPECT_EQ(CreateIconIndirect(&info), nullptr) << "no mask bitmap";
}

} // namespace
