/*
 * Converts text between UTF-16 and the bytes of a code page. UTF-8 is encoded by hand; the other
 * conversions go through ICU converters that are opened once and kept. For single-byte pages,
 * tables filled from ICU one character at a time are tried first, and when they meet something
 * they cannot express the whole text is converted again by ICU. Converters and tables are shared
 * by all threads, so the public functions resolve the page, take converterMutex and hold it until
 * the conversion ends. The internal functions that take a Converter rely on the caller holding
 * that lock.
 */
#include "nls/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>
#include <winnls.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "core/last_answer.h"
#include "nls/device_locale.h"

namespace wce::nls {

namespace {

// What ICU gives for each character of a single-byte page, learnt as the
// character is first met. Conversion there is stateless, so a character
// converted alone gives the same as anywhere in a text, and a known one costs
// a look-up instead of a converter run.
class SingleByteTables {
public:
    // An entry of either direction.
    static constexpr uint32_t kUnknown = 0;
    // The flag bits lie above the 16 value bits, so even character 0 has a non-zero entry once
    // learnt (0x10000) and cannot be mistaken for kUnknown. U+0041 written as byte 0x41 is stored
    // as 0x10041.
    static constexpr uint32_t kKnown = 1u << 16;      // the byte or the UTF-16 unit in the low bits
    static constexpr uint32_t kUnmappable = 1u << 17; // to bytes: written as the default character
    // Set together with kKnown, so an undecodable byte stored as U+FFFD reads 0x5FFFD.
    static constexpr uint32_t kInvalid = 1u << 18;    // to UTF-16: the unit is a replacement
    static constexpr uint32_t kIrregular = 1u << 19;  // not one unit for one: convert through ICU
    // The high byte picks the block and the low byte the entry: U+20AC is entry 0xAC of block
    // 0x20. make_unique zeroes a new block, which makes all its entries kUnknown. Blocks are not
    // moved or freed while the tables live, so the reference stays valid while the entry is being
    // learnt.
    uint32_t& fromUnicode(char16_t unit) {
        auto& block = fromUnicode_[unit >> 8];
        if (!block) block = std::make_unique<uint32_t[]>(256);
        return block[unit & 0xFF];
    }
    uint32_t& toUnicode(unsigned char byte) { return toUnicode_[byte]; }
    // Every character below 0x80 is the byte of its own value (learnt with
    // the tables), as on nearly every ANSI page.
    bool asciiSame = false;

private:
    // One block per high byte, made when a character in it is first asked for; a text in one
    // script touches few of the 256.
    std::unique_ptr<uint32_t[]> fromUnicode_[256];
    uint32_t toUnicode_[256] = {};
};

// A null converter records a page that ICU could not open, so that the failure is remembered too.
struct Converter {
    UConverter* converter = nullptr;
    bool singleByte = false;
    std::unique_ptr<SingleByteTables> tables; // single-byte pages only
};

// Never destroyed, so conversions made while other statics are torn down at exit still find a live
// mutex.
std::mutex& converterMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

void learnAscii(Converter* converter);

// One converter per page, kept open; every use holds the mutex, as an ICU
// converter keeps state between calls.
Converter* converterFor(UINT codePage) {
    // Map nodes do not move when others are inserted and no entry is erased, so the returned
    // pointers stay good for the life of the process.
    static auto* converters = new std::map<UINT, Converter>;
    static LastAnswer<UINT, Converter*> last;
    if (Converter* const* kept = last.find(codePage)) return *kept;
    auto found = converters->find(codePage);
    if (found == converters->end()) {
        Converter entry;
        // The Windows table is preferred where ICU has both; for page 437 the names tried are
        // windows-437, then ibm-437.
        for (const char* prefix : {"windows-", "ibm-"}) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%u", prefix, codePage);
            UErrorCode status = U_ZERO_ERROR;
            entry.converter = ucnv_open(name, &status);
            if (U_SUCCESS(status) && entry.converter) break;
            entry.converter = nullptr;
        }
        if (entry.converter) entry.singleByte = ucnv_getMaxCharSize(entry.converter) == 1;
        if (entry.singleByte) {
            entry.tables = std::make_unique<SingleByteTables>();
            learnAscii(&entry);
        }
        // Pages that failed to open are stored as well, so a later request finds the null
        // converter instead of trying both names again.
        found = converters->emplace(codePage, std::move(entry)).first;
    }
    if (!found->second.converter) return nullptr;
    last.keep(codePage, &found->second);
    return &found->second;
}

// What onUnmappable needs during one encodeWithIcu call: the bytes to write, and whether it had to
// write them.
struct EncodeContext {
    std::string defaultChar;
    bool used = false;
};

void onUnmappable(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t length, UChar32,
                  UConverterCallbackReason reason, UErrorCode* status) {
    // Larger reasons are notices of reset, close or clone, not bad characters. Without this test a
    // mere reset would write a default character and set used.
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

// ICU calls this for bytes it cannot decode. Clearing the status tells it that the problem is
// handled and conversion goes on.
void onUndefined(const void* context, UConverterToUnicodeArgs* args, const char* bytes, int32_t length,
                 UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;
    auto* decoding = static_cast<DecodeContext*>(const_cast<void*>(context));
    *status = U_ZERO_ERROR;
    // On a single-byte page an unassigned byte becomes the character of its own value and does not
    // count as invalid: 0x81 gives U+0081.
    if (decoding->singleByte && length == 1 && reason == UCNV_UNASSIGNED) {
        const UChar control = UChar(static_cast<unsigned char>(bytes[0]));
        ucnv_cbToUWriteUChars(args, &control, 1, 0, status);
        return;
    }
    decoding->invalid = true;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

// Joins surrogate pairs before encoding: D83D DE00 becomes U+1F600, written F0 9F 98 80. A
// surrogate without its partner, also at the very end of the text, is written as U+FFFD (EF BF
// BD), so no surrogate reaches the byte branches.
void encodeUtf8(const char16_t* text, size_t length, std::string* out) {
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = text[i];
        if (U16_IS_LEAD(c) && i + 1 < length && U16_IS_TRAIL(text[i + 1]))
            c = U16_GET_SUPPLEMENTARY(c, text[++i]);
        else if (U16_IS_SURROGATE(c))
            c = 0xFFFD;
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

UINT resolveCodePage(UINT codePage) {
    if (codePage == CP_ACP) return deviceAnsiCodePage();
    if (codePage == CP_OEMCP) return deviceOemCodePage();
    return codePage;
}

// Asking opens the page's converter and keeps it, so the first conversion after this does not pay
// for that.
bool isKnownCodePage(UINT codePage) {
    codePage = resolveCodePage(codePage);
    if (codePage == CP_UTF8) return true;
    std::lock_guard lock(converterMutex());
    return converterFor(codePage) != nullptr;
}

namespace {

// Converts the whole text with the page's own converter. Returns false only when ICU reports a
// failure; characters replaced by the default are a success reported through usedDefault.
bool encodeWithIcu(Converter* converter, const char16_t* text, size_t length, const std::string& defaultChar,
                   std::string* out, bool* usedDefault) {
    EncodeContext context{defaultChar, false};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter->converter);
    ucnv_setFromUCallBack(converter->converter, onUnmappable, &context, nullptr, nullptr, &status);
    // Sized for the worst case, every unit replaced by the default, with 16 bytes to spare: 3
    // units on a double-byte page with "?" get 3 * 2 * 1 + 16 = 22 bytes.
    out->resize(length * size_t(ucnv_getMaxCharSize(converter->converter)) * context.defaultChar.size() + 16);
    const int32_t written = ucnv_fromUChars(converter->converter, out->data(), int32_t(out->size()),
                                            reinterpret_cast<const UChar*>(text), int32_t(length), &status);
    // The converter outlives context, which is on this stack frame, so the callback must be taken
    // off before any return. A separate status is needed because ICU calls do nothing when handed
    // one that already holds a failure.
    UErrorCode restore = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter->converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                          &restore);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return false;
    out->resize(size_t(written));
    *usedDefault = context.used;
    return true;
}

// The reverse of encodeWithIcu, with the same set and restore of the callback around the
// conversion. It takes the bare UConverter so that decode can also pass its UTF-8 one, which has
// no Converter entry.
bool decodeWithIcu(UConverter* icu, bool singleByte, const char* bytes, size_t length, std::u16string* out,
                   bool* invalid) {
    DecodeContext context;
    context.singleByte = singleByte;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(icu);
    ucnv_setToUCallBack(icu, onUndefined, &context, nullptr, nullptr, &status);
    out->resize(length * 2 + 2);
    const int32_t written = ucnv_toUChars(icu, reinterpret_cast<UChar*>(out->data()), int32_t(out->size()),
                                          bytes, int32_t(length), &status);
    UErrorCode restore = U_ZERO_ERROR;
    ucnv_setToUCallBack(icu, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &restore);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return false;
    out->resize(size_t(written));
    *invalid = context.invalid;
    return true;
}

// Converts the single unit with "?" as the default. A replaced unit is stored as kUnmappable
// without any byte, because each caller may bring its own default character. U+003F itself does
// not trigger the callback and is learnt as known, 0x1003F.
uint32_t learnEncoding(Converter* converter, char16_t unit) {
    std::string bytes;
    bool defaulted = false;
    if (!encodeWithIcu(converter, &unit, 1, "?", &bytes, &defaulted)) return SingleByteTables::kIrregular;
    if (defaulted) return bytes == "?" ? SingleByteTables::kUnmappable : SingleByteTables::kIrregular;
    if (bytes.size() != 1) return SingleByteTables::kIrregular;
    return SingleByteTables::kKnown | static_cast<unsigned char>(bytes[0]);
}

// The table's entry for a character, learnt from ICU the first time it is met.
inline uint32_t encodingEntry(Converter* converter, SingleByteTables& tables, char16_t unit) {
    uint32_t& entry = tables.fromUnicode(unit);
    if (entry == SingleByteTables::kUnknown) entry = learnEncoding(converter, unit);
    return entry;
}

// Passing true for singleByte is right because only single-byte pages have tables.
uint32_t learnDecoding(Converter* converter, unsigned char byte) {
    std::u16string unit;
    bool invalid = false;
    const char one = char(byte);
    if (!decodeWithIcu(converter->converter, true, &one, 1, &unit, &invalid) || unit.size() != 1)
        return SingleByteTables::kIrregular;
    return SingleByteTables::kKnown | unit[0] | (invalid ? SingleByteTables::kInvalid : 0);
}

// Tests all 128 characters in one ICU run. On any difference it leaves the tables untouched, and
// the characters are then learnt one by one like the others.
void learnAscii(Converter* converter) {
    char16_t ascii[0x80];
    for (char16_t c = 0; c < 0x80; ++c)
        ascii[c] = c;
    std::string bytes;
    bool defaulted = false;
    if (!encodeWithIcu(converter, ascii, 0x80, "?", &bytes, &defaulted) || defaulted || bytes.size() != 0x80)
        return;
    for (char16_t c = 0; c < 0x80; ++c)
        if (static_cast<unsigned char>(bytes[c]) != c) return;
    SingleByteTables& tables = *converter->tables;
    for (char16_t c = 0; c < 0x80; ++c)
        tables.fromUnicode(c) = SingleByteTables::kKnown | c;
    tables.asciiSame = true;
}

// How many characters text starts with that are below 0x80, each written to
// out (when not null) as its byte; sixteen, then eight, at a time where SSE2
// is there.
size_t copyAscii(const char16_t* text, size_t length, char* out) {
    size_t i = 0;
#ifdef __SSE2__
    // Any bit from 7 upwards means the unit is 0x80 or more: 0x7F masks to 0, 0x80 does not.
    const __m128i nonAscii = _mm_set1_epi16(int16_t(0xFF80));
    for (; i + 16 <= length; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 8));
        const __m128i outside = _mm_and_si128(_mm_or_si128(low, high), nonAscii);
        // A block with any other character is left uncopied for the narrower loops, which find the
        // exact place. With 20 units and the first non-ASCII one at index 10, this loop copies
        // none, the next copies 8 and the last one 2, so the result is 10.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF) break;
        if (out) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    for (; i + 8 <= length; i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i outside = _mm_and_si128(eight, nonAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF) break;
        // Stores only the low 8 bytes, so nothing is written past the units counted.
        if (out) _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(eight, eight));
    }
#endif
    for (; i < length && text[i] < 0x80; ++i)
        if (out) out[i] = char(text[i]);
    return i;
}

// False, with out undefined, for a text the tables do not cover (surrogates,
// a character ICU writes as more or less than one byte).
bool encodeThroughTables(Converter* converter, const char16_t* text, size_t length,
                         const std::string& defaultChar, std::string* out, bool* usedDefault) {
    SingleByteTables& tables = *converter->tables;
    // One byte a character, more only where a longer default character goes.
    out->resize(length);
    size_t at = 0;
    for (size_t i = 0; i < length; ++i) {
        // The two halves of a pair mean something only together, and a table entry covers one
        // unit, so such a text goes to ICU whole.
        if (U16_IS_SURROGATE(text[i])) return false;
        const uint32_t entry = encodingEntry(converter, tables, text[i]);
        if (entry & SingleByteTables::kKnown) {
            (*out)[at++] = char(entry & 0xFF);
        } else if (entry & SingleByteTables::kUnmappable) {
            // Makes room for the bytes beyond the one already counted for this character. With
            // "--" for the second of three characters, the size goes from 3 to 4 and at from 1 to
            // 3. The default is never empty here, since encode puts "?" in place of an empty one.
            if (defaultChar.size() > 1) out->resize(out->size() + defaultChar.size() - 1);
            out->replace(at, defaultChar.size(), defaultChar);
            at += defaultChar.size();
            *usedDefault = true;
        } else {
            return false;
        }
    }
    out->resize(at);
    return true;
}

// Gives exactly one unit per byte. A false return can leave out partly filled and invalid set,
// which decode clears before it turns to ICU.
bool decodeThroughTables(Converter* converter, const char* bytes, size_t length, std::u16string* out,
                         bool* invalid) {
    SingleByteTables& tables = *converter->tables;
    out->resize(length);
    for (size_t i = 0; i < length; ++i) {
        uint32_t& entry = tables.toUnicode(static_cast<unsigned char>(bytes[i]));
        if (entry == SingleByteTables::kUnknown)
            entry = learnDecoding(converter, static_cast<unsigned char>(bytes[i]));
        if (!(entry & SingleByteTables::kKnown)) return false;
        (*out)[i] = char16_t(entry & 0xFFFF);
        if (entry & SingleByteTables::kInvalid) *invalid = true;
    }
    return true;
}

} // namespace

// False means the page cannot be opened or ICU failed. UTF-8 needs no lock and leaves usedDefault
// false, even where a lone surrogate was replaced.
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
    const std::string fallback = defaultChar && *defaultChar ? std::string(defaultChar) : std::string("?");
    if (converter->tables && encodeThroughTables(converter, text, length, fallback, out, usedDefault))
        return true;
    *usedDefault = false;
    // The table attempt may have stopped midway with defaults already counted, so ICU starts again
    // from a clean result.
    out->clear();
    return encodeWithIcu(converter, text, length, fallback, out, usedDefault);
}

// Succeeds only if each character has a byte of its own on a single-byte page; one that would need
// the default character gives false. out needs room for length bytes, or may be null just to ask
// whether it would work. After false it may hold the start of the text.
bool encodeSingleBytes(UINT codePage, const char16_t* text, size_t length, char* out) {
    codePage = resolveCodePage(codePage);
    if (codePage == CP_UTF8) return false;
    // A page last met keeping ASCII as is keeps it for good: a text of
    // ASCII alone needs neither the lock nor the tables there.
    static std::atomic<UINT> asciiSamePage{0};
    size_t i = 0;
    // Relaxed order is enough, as the page number is all that is passed between threads; the
    // tables are read only under the lock. If the copy stops early, the loop below carries on from
    // the same i.
    if (asciiSamePage.load(std::memory_order_relaxed) == codePage) {
        i = copyAscii(text, length, out);
        if (i == length) return true;
    }
    std::lock_guard lock(converterMutex());
    Converter* converter = converterFor(codePage);
    if (!converter || !converter->tables) return false;
    SingleByteTables& tables = *converter->tables;
    const bool asciiSame = tables.asciiSame;
    if (asciiSame) asciiSamePage.store(codePage, std::memory_order_relaxed);
    for (; i < length; ++i) {
        if (asciiSame) {
            // A run of ASCII, as most of a text is, copied byte for byte.
            i += copyAscii(text + i, length - i, out ? out + i : nullptr);
            // The run may have reached the end, and text[i] below would then read past it.
            if (i == length) break;
        }
        const char16_t unit = text[i];
        if (U16_IS_SURROGATE(unit)) return false;
        const uint32_t entry = encodingEntry(converter, tables, unit);
        if (!(entry & SingleByteTables::kKnown)) return false;
        if (out) out[i] = char(entry & 0xFF);
    }
    return true;
}

// Undecodable input still returns true, with U+FFFD in the text and invalid set; false means no
// converter or an ICU failure.
bool decode(UINT codePage, const char* bytes, size_t length, std::u16string* out, bool* invalid) {
    codePage = resolveCodePage(codePage);
    *invalid = false;
    out->clear();
    // Taken before the UTF-8 branch too, because its one converter is shared and keeps state
    // during a conversion.
    std::lock_guard lock(converterMutex());
    if (codePage == CP_UTF8) {
        // Opened at the first UTF-8 decode and kept. If that fails it stays null, and later UTF-8
        // decodes return false as well.
        static UConverter* utf8 = [] {
            UErrorCode status = U_ZERO_ERROR;
            return ucnv_open("UTF-8", &status);
        }();
        return utf8 && decodeWithIcu(utf8, false, bytes, length, out, invalid);
    }
    Converter* converter = converterFor(codePage);
    if (!converter) return false;
    if (converter->tables && decodeThroughTables(converter, bytes, length, out, invalid)) return true;
    *invalid = false;
    out->clear();
    return decodeWithIcu(converter->converter, converter->singleByte, bytes, length, out, invalid);
}

} // namespace wce::nls
