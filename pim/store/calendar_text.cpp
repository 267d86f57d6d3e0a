#include "store/calendar_text.h"

#include <cstdint>
#include <cstring>

#include "wce/diagnostics.h"

namespace pim {

namespace {

// After the mark; the platform's conversion makes an unpaired surrogate
// U+FFFD. An odd last byte is dropped.
std::string fromUtf16(const std::string& bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const auto first = uint8_t(bytes[at]), second = uint8_t(bytes[at + 1]);
        units += char16_t(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return wce::narrow(reinterpret_cast<const WCHAR*>(units.data()), units.size());
}

// Whether a CR ends a line on its own somewhere.
bool hasLoneCarriageReturn(const std::string& text) {
    for (const char* at = text.data();
         const void* found = std::memchr(at, '\r', text.data() + text.size() - at);) {
        const char* cr = static_cast<const char*>(found);
        if (cr + 1 == text.data() + text.size() || cr[1] != '\n') return true;
        at = cr + 1;
    }
    return false;
}

} // namespace

std::string calendarText(std::string bytes) {
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xff && uint8_t(bytes[1]) == 0xfe)
        bytes = fromUtf16(bytes, false);
    else if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xfe && uint8_t(bytes[1]) == 0xff)
        bytes = fromUtf16(bytes, true);
    else if (bytes.compare(0, 3, "\xef\xbb\xbf") == 0)
        bytes.erase(0, 3);
    if (!hasLoneCarriageReturn(bytes)) return bytes;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32);
    for (size_t at = 0; at < bytes.size(); ++at) {
        text += bytes[at];
        if (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n')) text += '\n';
    }
    return text;
}

} // namespace pim
