/*
 * Converts text between UTF-16 and the code pages, leaving everything but UTF-8 encoding to ICU
 * converters. encode and decode first resolve the pseudo pages, then look up a converter in a
 * shared cache, install a callback for input that does not convert, run the conversion in one call
 * and put ICU's standard callback back. The callbacks report through a context on the stack of
 * encode or decode. One mutex covers the cache and the converters, and must be held from the
 * lookup to the end of the conversion.
 */
#include "nls/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>
#include <winnls.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "nls/device_locale.h"

namespace wce::nls {

namespace {

struct Converter {
    UConverter* converter = nullptr;
    bool singleByte = false;
};

// Never destroyed, so a conversion during process exit still finds a live mutex.
std::mutex& converterMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// One converter per page, kept open; every use holds the mutex, as an ICU
// converter keeps state between calls.
Converter* converterFor(UINT codePage) {
    // The caller must hold converterMutex. A page ICU cannot open is stored too, with a null
    // converter, so it is not tried again. The returned pointer stays good when later pages are
    // added, because map nodes do not move.
    static auto* converters = new std::map<UINT, Converter>;
    auto found = converters->find(codePage);
    if (found != converters->end()) return found->second.converter ? &found->second : nullptr;
    Converter entry;
    // Page 1252 is tried as windows-1252 first and as ibm-1252 only if that fails to open.
    for (const char* prefix : {"windows-", "ibm-"}) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%u", prefix, codePage);
        UErrorCode status = U_ZERO_ERROR;
        entry.converter = ucnv_open(name, &status);
        if (U_SUCCESS(status) && entry.converter) break;
        entry.converter = nullptr;
    }
    if (entry.converter) entry.singleByte = ucnv_getMaxCharSize(entry.converter) == 1;
    auto& stored = (*converters)[codePage] = entry;
    return stored.converter ? &stored : nullptr;
}

struct EncodeContext {
    std::string defaultChar;
    bool used = false;
};

void onUnmappable(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t length, UChar32,
                  UConverterCallbackReason reason, UErrorCode* status) {
    // ICU also calls back on reset, close and clone, whose reasons sort after UCNV_IRREGULAR.
    // ucnv_fromUChars resets the converter itself, so without this return a conversion that lost
    // nothing would still report a used default.
    if (reason > UCNV_IRREGULAR) return;
    auto* encoding = static_cast<EncodeContext*>(const_cast<void*>(context));
    encoding->used = true;
    *status = U_ZERO_ERROR;
    for (int32_t i = 0; i < length && U_SUCCESS(*status); ++i)
        ucnv_cbFromUWriteBytes(args, encoding->defaultChar.data(), int32_t(encoding->defaultChar.size()), 0,
                               status);
}

struct DecodeContext {
    bool singleByte = false;
    bool invalid = false;
};

void onUndefined(const void* context, UConverterToUnicodeArgs* args, const char* bytes, int32_t length,
                 UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;
    auto* decoding = static_cast<DecodeContext*>(const_cast<void*>(context));
    *status = U_ZERO_ERROR;
    // An unassigned byte of a single-byte page keeps its value as a code unit: 0x81 would become
    // U+0081. Multi-byte pages and malformed sequences go on to U+FFFD.
    if (decoding->singleByte && length == 1 && reason == UCNV_UNASSIGNED) {
        const UChar control = UChar(static_cast<unsigned char>(bytes[0]));
        ucnv_cbToUWriteUChars(args, &control, 1, 0, status);
        return;
    }
    decoding->invalid = true;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

// Appends to out. A surrogate pair is joined into one character first; a lone surrogate becomes
// U+FFFD, as UTF-8 cannot carry one. The bound check keeps a lead at the very end from reading
// past the text.
void encodeUtf8(const char16_t* text, size_t length, std::string* out) {
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = text[i];
        if (U16_IS_LEAD(c) && i + 1 < length && U16_IS_TRAIL(text[i + 1]))
            c = U16_GET_SUPPLEMENTARY(c, text[++i]);
        else if (U16_IS_SURROGATE(c))
            c = 0xFFFD;
        // U+20AC, for example, takes the three-byte branch and gives E2 82 AC.
        if (c < 0x80) {
            *out += char(c);
        } else if (c < 0x800) {
            *out += char(0xC0 | (c >> 6));
            *out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out += char(0xE0 | (c >> 12));
            *out += char(0x80 | ((c >> 6) & 0x3F));
            *out += char(0x80 | (c & 0x3F));
        } else {
            *out += char(0xF0 | (c >> 18));
            *out += char(0x80 | ((c >> 12) & 0x3F));
            *out += char(0x80 | ((c >> 6) & 0x3F));
            *out += char(0x80 | (c & 0x3F));
        }
    }
}

} // namespace

// Resolving a page twice is harmless, as happens between WideCharToMultiByte and encode: the
// locale's pages are never CP_ACP or CP_OEMCP themselves.
UINT resolveCodePage(UINT codePage) {
    if (codePage == CP_ACP) return ansiCodePageOfTag(deviceLocale().tag);
    if (codePage == CP_OEMCP) return oemCodePageOfTag(deviceLocale().tag);
    return codePage;
}

bool isKnownCodePage(UINT codePage) {
    codePage = resolveCodePage(codePage);
    if (codePage == CP_UTF8) return true;
    std::lock_guard lock(converterMutex());
    return converterFor(codePage) != nullptr;
}

bool encode(UINT codePage, const char16_t* text, size_t length, const char* defaultChar, std::string* out,
            bool* usedDefault) {
    codePage = resolveCodePage(codePage);
    *usedDefault = false;
    out->clear();
    if (codePage == CP_UTF8) {
        encodeUtf8(text, length, out);
        return true;
    }
    std::lock_guard lock(converterMutex());
    Converter* converter = converterFor(codePage);
    if (!converter) return false;
    // An empty defaultChar counts as none and also gives '?'. The bytes are written as they are,
    // so they must already be in the target page.
    EncodeContext context{defaultChar && *defaultChar ? std::string(defaultChar) : std::string("?"), false};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter->converter);
    ucnv_setFromUCallBack(converter->converter, onUnmappable, &context, nullptr, nullptr, &status);
    // Room for the longest character or the whole default at each unit: 3 units on a two-byte page
    // with "?" get 3 * 2 * 1 + 16 = 22 bytes.
    out->resize(length * size_t(ucnv_getMaxCharSize(converter->converter)) * context.defaultChar.size() + 16);
    const int32_t written = ucnv_fromUChars(converter->converter, out->data(), int32_t(out->size()),
                                            reinterpret_cast<const UChar*>(text), int32_t(length), &status);
    // The callback must go before context leaves the stack, since the cached converter outlives
    // this call. A fresh status is needed because ICU functions do nothing when handed one that
    // already failed.
    UErrorCode restore = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter->converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                          &restore);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return false;
    out->resize(size_t(written));
    *usedDefault = context.used;
    return true;
}

bool decode(UINT codePage, const char* bytes, size_t length, std::u16string* out, bool* invalid) {
    codePage = resolveCodePage(codePage);
    *invalid = false;
    out->clear();
    std::lock_guard lock(converterMutex());
    UConverter* icu = nullptr;
    DecodeContext context;
    if (codePage == CP_UTF8) {
        // Opened once, under the mutex, and shared by later calls like the cached pages.
        static UConverter* utf8 = [] {
            UErrorCode status = U_ZERO_ERROR;
            return ucnv_open("UTF-8", &status);
        }();
        icu = utf8;
    } else if (Converter* converter = converterFor(codePage)) {
        icu = converter->converter;
        context.singleByte = converter->singleByte;
    }
    if (!icu) return false;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(icu);
    ucnv_setToUCallBack(icu, onUndefined, &context, nullptr, nullptr, &status);
    // Two units for each byte plus two spare, so 3 bytes get 8 units; the real length is cut back
    // below.
    out->resize(length * 2 + 2);
    const int32_t written = ucnv_toUChars(icu, reinterpret_cast<UChar*>(out->data()), int32_t(out->size()),
                                          bytes, int32_t(length), &status);
    // As in encode, a separate status lets the callback be restored even after a failed
    // conversion.
    UErrorCode restore = U_ZERO_ERROR;
    ucnv_setToUCallBack(icu, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &restore);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return false;
    out->resize(size_t(written));
    *invalid = context.invalid;
    return true;
}

} // namespace wce::nls
