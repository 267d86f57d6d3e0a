// Reading a DLGTEMPLATE (the classic form, not DLGTEMPLATEEX) and the
// dialog-unit arithmetic of its coordinates.
#pragma once
#include <string>
#include <vector>

#include "windows.h"

namespace wce::user {

struct TemplateItem {
    DLGITEMTEMPLATE header{};
    std::u16string className; // empty when classAtom is set
    WORD classAtom = 0;
    std::u16string title;
    const BYTE* creationData = nullptr; // the item's extra bytes, null when none
};

struct DialogTemplate {
    DLGTEMPLATE header{};
    std::u16string className;
    std::u16string title;
    bool hasFont = false;
    WORD pointSize = 0;
    std::u16string face;
    std::vector<TemplateItem> items;
};

// False when the template is null or describes the extended form.
bool parseDialogTemplate(const DLGTEMPLATE* data, DialogTemplate* out);
// The same for a template of known size, such as a module's dialog
// resource: false also when the template reaches past its size.
bool parseDialogTemplate(const BYTE* data, size_t size, DialogTemplate* out);

// The pixels of 4 horizontal and 8 vertical dialog units for a font: the
// average width of the Latin letters and the font's height.
SIZE dialogBaseUnits(HFONT font);

} // namespace wce::user
