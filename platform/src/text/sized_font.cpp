#include "sized_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <limits>

#include "wce/host.h"

namespace wce::text {

// One FreeType library for the process. FreeType objects made from one
// library must not be used from two threads at once, so every call into it
// holds the lock.
struct FtResources {
    FT_Library library = nullptr;
    std::mutex lock;
    ~FtResources() {
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

constexpr int kMaxEm = 1024;

std::shared_ptr<FtResources> freetype() {
    static auto* shared = [] {
        auto resources = std::make_shared<FtResources>();
        if (FT_Init_FreeType(&resources->library) != 0) resources->library = nullptr;
        return new std::shared_ptr<FtResources>(resources);
    }();
    return *shared;
}

int roundedScale(long fontUnits, int em, int unitsPerEm) {
    if (unitsPerEm <= 0) return 0;
    return int(std::lround(double(fontUnits) * em / unitsPerEm));
}

FT_Face openFace(FT_Library library, const FontFile& file) {
    FT_Face face = nullptr;
    if (!library || file.path.empty()) return nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
    return face;
}

// Ascent and descent of the cell in font units: the Windows metrics of the
// OS/2 table, which GDI uses; the horizontal header when they are missing.
void cellUnits(FT_Face face, long* ascent, long* descent) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        *ascent = os2->usWinAscent;
        *descent = os2->usWinDescent;
        return;
    }
    *ascent = face->ascender;
    *descent = -face->descender;
    if (*ascent + *descent <= 0) {
        *ascent = face->units_per_EM * 4 / 5;
        *descent = face->units_per_EM / 5;
    }
}

FontMetrics measure(FT_Face face, int em, bool embolden, int weight) {
    FontMetrics m;
    m.emPixels = em;
    int upem = face->units_per_EM ? face->units_per_EM : 2048;
    long ascent = 0, descent = 0;
    cellUnits(face, &ascent, &descent);
    m.ascent = roundedScale(ascent, em, upem);
    m.descent = roundedScale(descent, em, upem);
    if (m.ascent + m.descent < em) m.ascent = em - m.descent;

    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea) {
        // The line gap beyond what the Windows metrics already include.
        long inCell = (ascent + descent) - (hhea->Ascender - hhea->Descender);
        m.externalLeading = std::max(0, roundedScale(hhea->Line_Gap - inCell, em, upem));
    }
    m.maxCharWidth = roundedScale(face->bbox.xMax - face->bbox.xMin, em, upem);
    if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
        m.aveCharWidth = roundedScale(os2->xAvgCharWidth, em, upem);
    } else if (FT_Load_Char(face, 'x', FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        m.aveCharWidth = int((face->glyph->advance.x + 32) >> 6);
    }
    if (os2 && os2->version != 0xFFFF) {
        m.weight = os2->usWeightClass ? os2->usWeightClass : 400;
        m.firstChar = os2->usFirstCharIndex;
        m.lastChar = os2->usLastCharIndex;
        m.strikeoutPosition = std::max(1, roundedScale(os2->yStrikeoutPosition, em, upem));
    } else {
        m.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
        m.strikeoutPosition = std::max(1, m.ascent / 3);
    }
    if (m.firstChar > 0) m.defaultChar = WCHAR(m.firstChar - 1);
    m.underlinePosition = std::max(1, roundedScale(-face->underline_position, em, upem));
    m.underlineThickness = std::max(1, roundedScale(face->underline_thickness, em, upem));
    if (embolden) {
        // Windows reports the weight it was asked for when it simulates bold,
        // and every character is one pixel wider.
        m.weight = weight;
        m.aveCharWidth += 1;
        m.maxCharWidth += 1;
    }
    return m;
}

void copyBitmap(const FT_Bitmap& bitmap, Glyph* glyph) {
    glyph->width = int(bitmap.width);
    glyph->rows = int(bitmap.rows);
    glyph->ink.assign(size_t(glyph->width) * size_t(glyph->rows), 0);
    for (int y = 0; y < glyph->rows; ++y) {
        const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        for (int x = 0; x < glyph->width; ++x) {
            bool set = false;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                set = (row[x / 8] >> (7 - x % 8)) & 1;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                set = row[x] >= 128;
            glyph->ink[size_t(y) * glyph->width + x] = set ? 1 : 0;
        }
    }
}

// Simulated bold as GDI does it: the glyph drawn twice, one pixel apart.
void thicken(Glyph* glyph) {
    if (glyph->width > 0 && glyph->rows > 0) {
        int width = glyph->width + 1;
        std::vector<uint8_t> ink(size_t(width) * glyph->rows, 0);
        for (int y = 0; y < glyph->rows; ++y)
            for (int x = 0; x < glyph->width; ++x)
                if (glyph->ink[size_t(y) * glyph->width + x]) {
                    ink[size_t(y) * width + x] = 1;
                    ink[size_t(y) * width + x + 1] = 1;
                }
        glyph->ink = std::move(ink);
        glyph->width = width;
    }
    glyph->advance += 1;
    glyph->drawAdvance += 1;
}

void findRuns(Glyph* glyph) {
    // Glyph boxes are at most a few hundred pixels wide (em sizes up to 1024).
    for (int y = 0; y < glyph->rows; ++y) {
        const uint8_t* row = glyph->ink.data() + size_t(y) * size_t(glyph->width);
        for (int x = 0; x < glyph->width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int from = x;
            while (x < glyph->width && row[x])
                ++x;
            glyph->runs.push_back({int16_t(y), int16_t(from), int16_t(x)});
        }
    }
}

} // namespace

int emForHeight(const FontFile& file, int height, int defaultEm) {
    int em = defaultEm;
    if (height < 0) {
        em = height == std::numeric_limits<int>::min() ? kMaxEm : -height;
    } else if (height > 0) {
        // A cell height maps to the em size by the face's cell-to-em ratio.
        auto resources = freetype();
        std::lock_guard lock(resources->lock);
        FT_Face face = openFace(resources->library, file);
        if (face) {
            long ascent = 0, descent = 0;
            cellUnits(face, &ascent, &descent);
            em = int(std::lround(double(height) * face->units_per_EM / double(ascent + descent)));
            FT_Done_Face(face);
        } else {
            em = height;
        }
    }
    return std::clamp(em, 1, kMaxEm);
}

std::shared_ptr<SizedFont> SizedFont::open(const FontFile& file, int emPixels, bool embolden, int weight) {
    auto resources = freetype();
    std::lock_guard lock(resources->lock);
    FT_Face face = openFace(resources->library, file);
    if (!face) return nullptr;
    // An exact strike size selects the face's embedded bitmaps for drawing.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(emPixels)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    std::shared_ptr<SizedFont> font(new SizedFont);
    font->resources_ = resources;
    font->face_ = face;
    font->embolden_ = embolden;
    font->metrics_ = measure(face, emPixels, embolden, weight);
    font->family_ = widen(face->family_name ? face->family_name : "");
    return font;
}

SizedFont::~SizedFont() {
    if (!face_) return;
    std::lock_guard lock(resources_->lock);
    FT_Done_Face(static_cast<FT_Face>(face_));
}

const Glyph& SizedFont::glyph(char16_t c) {
    if (c < latin_.size())
        if (const Glyph* known = latin_[c].load(std::memory_order_acquire)) return *known;
    std::lock_guard lock(mutex_);
    auto it = glyphs_.find(c);
    if (it == glyphs_.end()) it = glyphs_.emplace(c, std::make_unique<Glyph>(load(c))).first;
    if (c < latin_.size()) latin_[c].store(it->second.get(), std::memory_order_release);
    return *it->second;
}

Glyph SizedFont::load(char16_t c) {
    Glyph glyph;
    std::lock_guard lock(resources_->lock);
    auto face = static_cast<FT_Face>(face_);
    FT_UInt index = FT_Get_Char_Index(face, c);
    // Widths come from the hinted outline, as the reference GDI measures
    // them, also at sizes where the drawing uses a bitmap strike.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
        glyph.advance = int((face->glyph->advance.x + 32) >> 6);
    // Unsmoothed text is hinted for one bit per pixel, as Windows hints
    // outlines it draws without font smoothing; the pen moves by those
    // hinted advances. Strikes are taken as they are.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
        FT_GlyphSlot slot = face->glyph;
        bool ok = slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0;
        if (ok) {
            copyBitmap(slot->bitmap, &glyph);
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
        }
        glyph.drawAdvance = int((slot->advance.x + 32) >> 6);
    } else {
        glyph.drawAdvance = glyph.advance;
    }
    if (embolden_) thicken(&glyph);
    findRuns(&glyph);
    return glyph;
}

} // namespace wce::text
