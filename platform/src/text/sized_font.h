// A font file opened at one pixel size: its text metrics and a cache of its
// glyphs, rendered without anti-aliasing.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "font_files.h"
#include "windef.h"

namespace wce::text {

struct Glyph {
    // Ink box relative to the pen position on the baseline; top counts rows
    // above the baseline.
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> ink; // width * rows, row by row; 1 = set
    // The same ink as horizontal runs, which is how it is drawn.
    struct Run {
        int16_t row, from, to; // [from, to) of one row
    };
    std::vector<Run> runs;
    int advance = 0;     // the width the character measures
    int drawAdvance = 0; // how far drawing moves the pen
};

struct FontMetrics {
    int emPixels = 0;
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    int underlinePosition = 1; // rows below the baseline
    int underlineThickness = 1;
    int strikeoutPosition = 0; // rows above the baseline
    WCHAR firstChar = 0x20;
    WCHAR lastChar = 0xFFFC;
    WCHAR defaultChar = 0x1F;
    WCHAR breakChar = 0x20;
    int height() const { return ascent + descent; }
    int internalLeading() const { return height() - emPixels; }
};

struct FtResources;

class SizedFont {
public:
    // emPixels is the character (em) height; embolden thickens every glyph
    // by one pixel for faces that have no bold file. Null when the file
    // cannot be opened.
    static std::shared_ptr<SizedFont> open(const FontFile& file, int emPixels, bool embolden, int weight);
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    const FontMetrics& metrics() const { return metrics_; }
    const std::u16string& family() const { return family_; }
    // The glyph of one UTF-16 code unit; characters the face lacks show its
    // missing-glyph shape. The reference stays valid for the font's life.
    const Glyph& glyph(char16_t c);
    int advance(char16_t c) { return glyph(c).advance; }

private:
    SizedFont() = default;
    Glyph load(char16_t c);

    std::shared_ptr<FtResources> resources_;
    void* face_ = nullptr; // FT_Face; kept opaque so FreeType stays out of this header
    bool embolden_ = false;
    FontMetrics metrics_;
    std::u16string family_;
    std::mutex mutex_;
    std::unordered_map<char16_t, std::unique_ptr<Glyph>> glyphs_;
    // The glyphs of U+0000-U+00FF once loaded, read without the lock: what
    // nearly every text here is made of.
    std::array<std::atomic<const Glyph*>, 256> latin_{};
};

// The font's em height for a LOGFONTW height: negative = character height,
// positive = cell height (ascent + descent), 0 = defaultEm. Clamped to a
// size FreeType can render.
int emForHeight(const FontFile& file, int height, int defaultEm);

} // namespace wce::text
