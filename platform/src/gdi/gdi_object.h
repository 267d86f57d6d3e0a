// Base of every GDI object in the handle table. An object selected into a
// DC is only marked when it is deleted; it goes when its last selection ends.
#pragma once
#include "core/handle_table.h"

namespace wce::gdi {

struct GdiObject : HandleObject {
    int selections = 0;
    bool deletePending = false;
};

} // namespace wce::gdi
