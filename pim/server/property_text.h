// Text the object model is handed: restrictions and the property names of Sort.
#pragma once
#include <string_view>

#include "pimstore.h"

namespace pim {

// Text handed in may be a plain literal rather than a system string, so it is
// read up to its terminator and never through a length prefix.
inline std::u16string_view textOf(BSTR text) {
    return text ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : std::u16string_view();
}

// Whether text names the property, such as u"[START]": spaces around it and
// the case of its letters do not count.
inline bool sameProperty(std::u16string_view text, std::u16string_view name) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    if (text.size() != name.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i] >= u'a' && text[i] <= u'z' ? char16_t(text[i] - u'a' + u'A') : text[i];
        if (c != name[i]) return false;
    }
    return true;
}

} // namespace pim
