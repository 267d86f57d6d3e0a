/*
 * Makes font objects from LOGFONTW descriptions and finds the font a DC draws with.
 * CreateFontIndirectW has makeFont pair the description with a shared sized font and puts the
 * result in the handle table. dcFont follows a DC's handle back to that object, or falls back to
 * the default font.
 */
#include "font_object.h"

#include <cstring>

#include "fault/fault.h"
#include "font_realization.h"
#include "wce/host.h"
#include "winbase.h"
#include "winerror.h"

namespace wce::text {

std::string FontObject::describe() const {
    // The name may fill all LF_FACESIZE units without a terminator, so the array's size bounds the
    // scan.
    size_t length = 0;
    while (length < LF_FACESIZE && logFont.lfFaceName[length])
        ++length;
    return "font \"" + narrow(logFont.lfFaceName, length) + "\" height " + std::to_string(logFont.lfHeight) +
           " weight " + std::to_string(logFont.lfWeight);
}

// A null buffer asks for the size needed; a buffer too small for a whole LOGFONTW is left
// untouched and gives 0.
int FontObject::getObject(int size, void* buffer) const {
    if (!buffer) return int(sizeof(LOGFONTW));
    if (size < int(sizeof(LOGFONTW))) return 0;
    std::memcpy(buffer, &logFont, sizeof logFont);
    return int(sizeof logFont);
}

std::unique_ptr<FontObject> makeFont(const LOGFONTW& font) {
    auto object = std::make_unique<FontObject>();
    object->logFont = font;
    // This may be null. The object is made all the same, and dcFont then uses the default font.
    object->sized = realizeFont(font);
    return object;
}

SelectedFont dcFont(const gdi::DcObject& dc) {
    if (dc.font) {
        if (auto* font = HandleTable::instance().get<FontObject>(dc.font)) {
            if (font->sized)
                return SelectedFont{font->sized.get(), font->logFont.lfUnderline != 0,
                                    font->logFont.lfStrikeOut != 0};
        }
    }
    // The realization cache keeps the default font alive, and it follows the
    // screen's resolution when the host changes it.
    return SelectedFont{defaultFont().get()};
}

namespace {

// GetStockObject(SYSTEM_FONT): the default font, handed to the GDI area's
// stock objects when the library loads.
std::unique_ptr<gdi::GdiObject> makeStockFont() { return makeFont(defaultLogFont()); }

const bool stockFontRegistered = [] {
    gdi::setStockFontMaker(&makeStockFont);
    return true;
}();

} // namespace

} // namespace wce::text

using wce::text::makeFont;

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HFONT handle = static_cast<HFONT>(wce::HandleTable::instance().add(makeFont(*font)));
    if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}
