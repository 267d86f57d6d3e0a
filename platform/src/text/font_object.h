// Fonts in the handle table, and the font a DC draws with.
#pragma once
#include <memory>
#include <string>

#include "gdi/dc.h"
#include "gdi/gdi_object.h"
#include "sized_font.h"
#include "wingdi.h"

namespace wce::text {

struct FontObject : gdi::GdiObject {
    static constexpr HandleKind kKind = HandleKind::Font;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override;
    int getObject(int size, void* buffer) const override;

    LOGFONTW logFont{};
    std::shared_ptr<SizedFont> sized; // null when no font file could be opened
};

// A font object for a description, not yet in the handle table.
std::unique_ptr<FontObject> makeFont(const LOGFONTW& font);

struct SelectedFont {
    SizedFont* sized = nullptr; // null only when no font file can be opened at all
    bool underline = false;
    bool strikeOut = false;
};

// The selected font of the DC, or the default font when none (or a stale
// handle) is selected.
SelectedFont dcFont(const gdi::DcObject& dc);

} // namespace wce::text
