// writePng for the Win32 build, where libpng is not at hand: an 8-bit RGB PNG
// with zlib's deflate and checksums.
#include <cstdio>
#include <memory>

#include <zlib.h>

#include "png_writer.h"

namespace today {

namespace {

// PNG numbers are big-endian: 240 is written as 00 00 00 F0.
void putWord(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(value >> shift));
}

void putChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    putWord(out, uint32_t(data.size()));
    // The length before this point counts the data alone, while the checksum covers the type and
    // the data. Its start is therefore remembered after the length is written.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putWord(out, uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
}

} // namespace

bool writePng(const std::string& path, const Picture& picture, std::string* error) {
    // The size test also keeps the row indexing below within the pixel vector.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height)) {
        *error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    // Each row: filter type 0, then red, green, blue.
    std::vector<unsigned char> rows;
    // Three bytes per pixel and one filter byte per row: 2x2 pixels need 14 bytes.
    rows.reserve(picture.pixels.size() * 3 + size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
            rows.push_back((unsigned char)(p >> 16));
            rows.push_back((unsigned char)(p >> 8));
            rows.push_back((unsigned char)p);
        }
    }
    // This is the worst-case size, so incompressible rows still fit. compress2 replaces it with
    // the length really used.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), Z_BEST_COMPRESSION) != Z_OK) {
        *error = "cannot write " + path + ": the picture cannot be compressed";
        return false;
    }
    // Without this cut the IDAT chunk would carry the unused tail of the buffer.
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    putWord(header, uint32_t(picture.width));
    putWord(header, uint32_t(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter choice, no interlace
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    // The closing chunk has no data: its length is 0 and its checksum covers the type alone.
    putChunk(file, "IEND", {});

    // The file is opened after the picture is fully encoded, so a compression failure leaves an
    // existing file untouched. The pointer closes it on each return and skips the close when
    // opening failed.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
    // fwrite may merely fill the stream's buffer; the flush makes a full disk show up as an error
    // here.
    if (!out || std::fwrite(file.data(), 1, file.size(), out.get()) != file.size() ||
        std::fflush(out.get()) != 0) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace today
