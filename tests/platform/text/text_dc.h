// A DC over a 240 x 32 white surface, made in the handle table directly so
// that the text calls can be tested on their own, and fonts made with
// CreateFontIndirectW, released through the handle table.
#pragma once
#include <memory>
#include <string>

#include "core/handle_table.h"
#include "gdi/dc.h"
#include "gdi/surface.h"
#include "wingdi.h"

class TextDc {
public:
    TextDc(int width = 240, int height = 32) {
        surface_.allocate(width, height, 0xFFFFFF);
        auto object = std::make_unique<wce::gdi::DcObject>();
        object->memory = true;
        object->surface = &surface_;
        object->clip = RECT{0, 0, width, height};
        object_ = object.get();
        dc_ = static_cast<HDC>(wce::HandleTable::instance().add(std::move(object)));
    }
    ~TextDc() {
        wce::HandleTable::instance().remove(dc_, wce::HandleKind::Dc);
        if (font_) wce::HandleTable::instance().remove(font_, wce::HandleKind::Font);
    }
    TextDc(const TextDc&) = delete;
    TextDc& operator=(const TextDc&) = delete;

    HDC dc() const { return dc_; }
    wce::gdi::DcObject& object() { return *object_; }
    wce::gdi::Surface& surface() { return surface_; }
    uint32_t pixel(int x, int y) const { return surface_.at(x, y); }

    // Makes the font and selects it, replacing (and releasing) the last one.
    HFONT useFont(const LOGFONTW& font) {
        if (font_) wce::HandleTable::instance().remove(font_, wce::HandleKind::Font);
        font_ = CreateFontIndirectW(&font);
        object_->font = font_;
        return font_;
    }
    HFONT useTahoma(LONG height, LONG weight = 0) { return useFont(tahoma(height, weight)); }

    static LOGFONTW tahoma(LONG height, LONG weight = 0) {
        LOGFONTW font{};
        font.lfHeight = height;
        font.lfWeight = weight;
        const char16_t name[] = u"Tahoma";
        std::copy(std::begin(name), std::end(name), font.lfFaceName);
        return font;
    }

private:
    wce::gdi::Surface surface_;
    wce::gdi::DcObject* object_ = nullptr;
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
};
