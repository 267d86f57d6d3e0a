/*
 * Resolves a LOGFONTW into a SizedFont: the name and weight pick a file, the height an em size,
 * and a bold request met by a non-bold file is emboldened. Results are shared through a
 * process-wide map under a lock, which also keeps them alive.
 */
#include "font_realization.h"

#include <map>
#include <mutex>
#include <tuple>

#include "gdi/surface.h"
#include "wce/host.h"

namespace wce::text {

namespace {

// GDI's font mapper takes weights from semibold up as the bold face.
constexpr LONG kBoldFrom = FW_SEMIBOLD;

std::string faceName(const LOGFONTW& font) {
    size_t length = 0;
    while (length < LF_FACESIZE && font.lfFaceName[length])
        ++length;
    return narrow(font.lfFaceName, length);
}

using Key = std::tuple<std::string, int, int, bool, int>;

} // namespace

std::shared_ptr<SizedFont> realizeFont(const LOGFONTW& font) {
    LONG weight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
    bool bold = weight >= kBoldFrom;
    FontFile file = locateFontFile(faceName(font), bold);
    if (file.path.empty()) return nullptr;
    int defaultEm = -defaultLogFont().lfHeight;
    int em = emForHeight(file, font.lfHeight, defaultEm);
    bool embolden = bold && !file.boldStyle;

    // Neither object is ever destroyed, so realizing a font still works during exit.
    static auto* mutex = new std::mutex;
    static auto* fonts = new std::map<Key, std::shared_ptr<SizedFont>>;
    // The weight counts only for simulated bold, whose metrics report it; otherwise 400 and 500
    // share one entry.
    Key key{file.path, file.index, em, embolden, embolden ? int(weight) : 0};
    std::lock_guard lock(*mutex);
    auto it = fonts->find(key);
    if (it != fonts->end()) return it->second;
    auto sized = SizedFont::open(file, em, embolden, int(weight));
    // A failed open is not stored, so the next request tries again.
    if (sized) fonts->emplace(key, sized);
    return sized;
}

LOGFONTW defaultLogFont() {
    LOGFONTW font{};
    int dpi = gdi::screenDpi();
    // Rounds to the nearest pixel: at 96 dpi, (768 + 36) / 72 gives 11, so the height is -11.
    font.lfHeight = -LONG((8 * dpi + 36) / 72);
    font.lfWeight = FW_NORMAL;
    const char16_t face[] = u"Tahoma";
    for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i)
        font.lfFaceName[i] = face[i];
    return font;
}

std::shared_ptr<SizedFont> defaultFont() { return realizeFont(defaultLogFont()); }

} // namespace wce::text
