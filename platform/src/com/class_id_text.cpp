// Class identifiers as text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", and
// ProgIDs resolved through HKEY_CLASSES_ROOT\<ProgID>\CLSID.
#include "class_registry.h"
#include "fault/fault.h"
#include "objbase.h"
#include "winbase.h"

namespace wce::com {

namespace {
// 32 hex digits, 4 hyphens and 2 braces.
constexpr int kGuidChars = 38; // without the terminator

int hexDigit(WCHAR c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads exactly the given number of digits and moves the cursor past them only on success. A
// terminator is not a hex digit, so text that is too short stops the loop before anything beyond
// its end is read.
bool readHex(const WCHAR*& at, int digits, uint64_t* value) {
    *value = 0;
    for (int i = 0; i < digits; ++i) {
        int digit = hexDigit(at[i]);
        if (digit < 0) return false;
        *value = *value << 4 | static_cast<uint64_t>(digit);
    }
    at += digits;
    return true;
}
} // namespace

std::u16string guidText(REFGUID guid) {
    static const char digits[] = "0123456789ABCDEF";
    std::u16string text = u"{";
    // Writes the highest digit first and keeps leading zeros: 0x1F with count 4 uses shifts 12, 8,
    // 4 and 0 and gives "001F".
    auto put = [&](uint64_t value, int count) {
        for (int shift = (count - 1) * 4; shift >= 0; shift -= 4)
            text += char16_t(digits[(value >> shift) & 0xF]);
    };
    put(guid.Data1, 8);
    text += u'-';
    put(guid.Data2, 4);
    text += u'-';
    put(guid.Data3, 4);
    text += u'-';
    // The fourth group is the first two bytes of Data4, and the remaining six form the last group.
    put(guid.Data4[0], 2);
    put(guid.Data4[1], 2);
    text += u'-';
    for (int i = 2; i < 8; ++i)
        put(guid.Data4[i], 2);
    text += u'}';
    return text;
}

// Works on a local copy and writes the caller's GUID only after the whole text has matched, so a
// failed parse leaves it untouched. Each check returns at the first mismatch, which keeps the
// cursor from passing the terminator.
bool parseGuid(const WCHAR* text, GUID* guid) {
    const WCHAR* at = text;
    uint64_t value = 0;
    GUID parsed{};
    if (*at++ != '{') return false;
    if (!readHex(at, 8, &value)) return false;
    parsed.Data1 = static_cast<uint32_t>(value);
    if (*at++ != '-' || !readHex(at, 4, &value)) return false;
    parsed.Data2 = static_cast<uint16_t>(value);
    if (*at++ != '-' || !readHex(at, 4, &value)) return false;
    parsed.Data3 = static_cast<uint16_t>(value);
    if (*at++ != '-') return false;
    for (int i = 0; i < 8; ++i) {
        // The hyphen between the fourth and fifth groups falls after two bytes of Data4.
        if (i == 2 && *at++ != '-') return false;
        if (!readHex(at, 2, &value)) return false;
        parsed.Data4[i] = static_cast<uint8_t>(value);
    }
    // Text after the closing brace makes the whole string invalid.
    if (*at++ != '}' || *at != 0) return false;
    *guid = parsed;
    return true;
}

} // namespace wce::com

namespace {
// A missing key, a value that isn't a string and a malformed GUID all give the same error, and
// clsid is written only on success.
HRESULT clsidFromProgId(LPCOLESTR progId, LPCLSID clsid) {
    if (!progId || !*progId) return CO_E_CLASSSTRING;
    auto text = wce::com::classesRootDefault(std::u16string(progId) + u"\\CLSID");
    GUID parsed;
    if (!text || !wce::com::parseGuid(text->c_str(), &parsed)) return CO_E_CLASSSTRING;
    *clsid = parsed;
    return S_OK;
}
} // namespace

extern "C" {

HRESULT WINAPI CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return CO_E_CLASSSTRING;
    }
    if (!clsid) return E_INVALIDARG;
    return clsidFromProgId(progId, clsid);
}

// As on Windows, text that is not a braced GUID is tried as a ProgID, and a
// null text gives the null class identifier.
HRESULT WINAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_DATA);
        return CO_E_CLASSSTRING;
    }
    if (!clsid) return E_INVALIDARG;
    if (!text) {
        *clsid = GUID{};
        return S_OK;
    }
    if (wce::com::parseGuid(text, clsid)) return S_OK;
    // An opening brace marks a GUID attempt, so a malformed one fails here without a registry
    // lookup.
    if (text[0] == '{') return CO_E_CLASSSTRING;
    return clsidFromProgId(text, clsid);
}

int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The buffer needs 39 characters, counting the terminator. A smaller one gets 0 and is not
    // written to.
    if (!buffer || size < wce::com::kGuidChars + 1) return 0;
    std::u16string text = wce::com::guidText(guid);
    text.copy(buffer, text.size());
    // copy() adds no terminator, so it is stored separately; the returned count of 39 includes it.
    buffer[text.size()] = 0;
    return static_cast<int>(text.size()) + 1;
}
}
