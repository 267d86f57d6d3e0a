/*
 * Parses a module's resource bytes into records and finds them by type and name. readResources
 * walks the bytes once, and its records point back into them, so the bytes must outlive the
 * records. moduleIndex wraps the result with a table for numbered look-ups, while findResource
 * scans for the rest. Names are folded to upper case both when read and when asked for, which lets
 * the comparison be exact.
 */
#include "resource_file.h"

#include <cstring>

namespace wce::res {

namespace {
// Folds ASCII letters only; other characters must match exactly.
char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

uint16_t word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Little-endian: bytes 78 56 34 12 give 0x12345678. The cast before the shift keeps a high top
// byte out of a signed int's sign bit.
uint32_t dword(const uint8_t* p) { return word(p) | static_cast<uint32_t>(word(p + 2)) << 16; }

// An ordinal (0xFFFF, WORD) or a zero-terminated UTF-16 string; false when it
// runs past `end`.
bool readId(const uint8_t*& p, const uint8_t* end, ResourceId* id) {
    if (end - p < 2) return false;
    if (word(p) == 0xFFFF) {
        if (end - p < 4) return false;
        id->ordinal = word(p + 2);
        p += 4;
        return true;
    }
    for (;;) {
        if (end - p < 2) return false;
        char16_t c = word(p);
        p += 2;
        if (!c) return true;
        id->text += upper(c);
    }
}

// Rounds up to a multiple of four: 18 becomes 20, and 20 stays 20.
size_t alignedToDword(size_t offset) { return (offset + 3) & ~size_t{3}; }
} // namespace

ResourceId ResourceId::from(LPCWSTR id) {
    ResourceId result;
    if (IS_INTRESOURCE(id)) {
        result.ordinal = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(id));
        return result;
    }
    if (id[0] == u'#' && id[1]) {
        unsigned value = 0;
        bool digits = true;
        // "#123" builds 1, 12, 123. The limit is tested at each digit, so "#65536" stops being a
        // number and is kept as a name, and a long run of digits cannot overflow.
        for (LPCWSTR p = id + 1; *p && digits; ++p) {
            digits = *p >= u'0' && *p <= u'9';
            value = value * 10 + (*p - u'0');
            digits = digits && value <= 0xFFFF;
        }
        if (digits) {
            result.ordinal = static_cast<uint16_t>(value);
            return result;
        }
    }
    for (LPCWSTR p = id; *p; ++p)
        result.text += upper(*p);
    return result;
}

bool ResourceId::operator==(const ResourceId& other) const {
    // The optional is tested for presence, not value, so ordinal 0 equals ordinal 0 whatever the
    // text, and an ordinal never equals a string.
    return ordinal == other.ordinal && (ordinal || text == other.text);
}

std::vector<ResourceRecord> readResources(const uint8_t* bytes, size_t size) {
    std::vector<ResourceRecord> records;
    size_t offset = 0;
    while (size - offset >= 8 + 8) {
        const uint8_t* header = bytes + offset;
        uint32_t dataSize = dword(header);
        uint32_t headerSize = dword(header + 4);
        // The header is checked before the data, so neither subtraction can wrap.
        if (headerSize < 16 || headerSize > size - offset || dataSize > size - offset - headerSize) break;
        const uint8_t* p = header + 8;
        const uint8_t* end = header + headerSize;
        ResourceRecord record;
        record.header = header;
        if (!readId(p, end, &record.type) || !readId(p, end, &record.name)) break;
        // The padding may carry p past end; the signed difference below is then negative and ends
        // the walk.
        p = bytes + alignedToDword(static_cast<size_t>(p - bytes));
        // DataVersion, MemoryFlags, LanguageId, Version, Characteristics.
        if (end - p < 16) break;
        record.language = word(p + 6);
        record.data = header + headerSize;
        record.size = dataSize;
        // The file starts with an empty record (type and name 0) that marks it as 32-bit.
        bool empty = dataSize == 0 && record.type.ordinal == 0 && record.name.ordinal == 0;
        if (!empty) records.push_back(record);
        offset = alignedToDword(offset + headerSize + dataSize);
        // Padding after the last record may overshoot: 53 bytes round up to 56. Without this stop,
        // size - offset would wrap in the loop condition.
        if (offset > size) break;
    }
    return records;
}

// The first match in file order wins, whatever its language. Remembering whether the type turned
// up separates an unknown type from an unknown name.
Lookup findResource(const std::vector<ResourceRecord>& records, const ResourceId& name,
                    const ResourceId& type, const ResourceRecord** found) {
    bool typeSeen = false;
    for (const ResourceRecord& record : records) {
        if (!(record.type == type)) continue;
        typeSeen = true;
        if (record.name == name) {
            *found = &record;
            return Lookup::Found;
        }
    }
    return typeSeen ? Lookup::NoName : Lookup::NoType;
}

std::shared_ptr<ModuleIndex> moduleIndex(HMODULE module) {
    auto make = [](const unsigned char* bytes, size_t size) -> std::shared_ptr<loader::ResourceCache> {
        auto index = std::make_shared<ModuleIndex>();
        // The table built next holds pointers into this vector, so records must not change
        // afterwards. emplace keeps the first of duplicate keys; type 3, name 5 has key
        // 0x00030005.
        index->records = readResources(bytes, size);
        for (const ResourceRecord& record : index->records)
            if (record.type.ordinal && record.name.ordinal)
                index->numbered.emplace(uint32_t(*record.type.ordinal) << 16 | *record.name.ordinal, &record);
        return index;
    };
    return std::static_pointer_cast<ModuleIndex>(loader::moduleResourceCache(module, make));
}

} // namespace wce::res
