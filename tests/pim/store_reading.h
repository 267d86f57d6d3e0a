// What tests of reading calendar files share: the store's two ways of
// reading switched for a scope, and a text written as UTF-16.
#pragma once
#include <string>

#include "store/fast_path.h"
#include "wce/diagnostics.h"

namespace storetest {

// The fast path on or off until the scope ends, then on again.
struct FastPath {
    explicit FastPath(bool on) { pim::setFastPath(on); }
    ~FastPath() { pim::setFastPath(true); }
};

// UTF-16 code units as bytes, after the byte-order mark.
inline std::string utf16(const std::string& utf8, bool bigEndian, bool mark = true) {
    std::string bytes = mark ? (bigEndian ? "\xfe\xff" : "\xff\xfe") : "";
    for (char16_t unit : wce::widen(utf8)) {
        const char high = char(unit >> 8), low = char(unit & 0xff);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace storetest
