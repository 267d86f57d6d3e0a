// Base of every GDI object in the handle table. An object selected into a
// DC is only marked when it is deleted; it goes when its last selection ends.
#pragma once
#include <memory>

#include "core/handle_table.h"

namespace wce::gdi {

struct GdiObject : HandleObject {
    int selections = 0;
    bool deletePending = false;
    // GetObjectW: with a null buffer the size the description needs; else
    // the bytes written, 0 when size is too small or the kind has none.
    virtual int getObject(int size, void* buffer) const {
        (void)size;
        (void)buffer;
        return 0;
    }
};

// The kinds whose objects derive from GdiObject.
inline bool isGdiKind(HandleKind kind) {
    return kind == HandleKind::Bitmap || kind == HandleKind::Font || kind == HandleKind::Pen ||
           kind == HandleKind::Brush;
}

// *kind (when given) receives the object's kind.
inline GdiObject* gdiObjectFromHandle(const void* handle, HandleKind* kind = nullptr) {
    HandleKind found;
    HandleObject* object = HandleTable::instance().findAny(handle, &found);
    if (!object || !isGdiKind(found)) return nullptr;
    if (kind) *kind = found;
    return static_cast<GdiObject*>(object);
}

// The stock SYSTEM_FONT comes from the text area, which registers a maker
// once; the object is created without CreateFontIndirectW so that it is
// neither counted nor failed by fault injection. Until a maker is set, the
// stock font is null.
using StockFontMaker = std::unique_ptr<GdiObject> (*)();
void setStockFontMaker(StockFontMaker maker);

} // namespace wce::gdi
