// The resources of a module: the .res file the resource compiler wrote,
// embedded as it is. Read in place, so the handles handed out (pointers into
// these bytes) need no freeing; the index of the records is read once per
// loaded module.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dib_image.h"
#include "loader/module.h"
#include "windows.h"

namespace wce::res {

// A resource type or name: an ordinal, or a string compared without case.
struct ResourceId {
    std::optional<uint16_t> ordinal;
    std::u16string text; // upper case

    // MAKEINTRESOURCE values, "#123" (an ordinal, as on Windows) and names.
    static ResourceId from(LPCWSTR id);
    bool operator==(const ResourceId& other) const;
};

struct ResourceRecord {
    const uint8_t* header; // what HRSRC points at
    ResourceId type;
    ResourceId name;
    uint16_t language = 0;
    const uint8_t* data = nullptr; // what HGLOBAL points at
    uint32_t size = 0;
};

// Every record of the file in order; stops at the first malformed one.
std::vector<ResourceRecord> readResources(const uint8_t* bytes, size_t size);

enum class Lookup { Found, NoType, NoName };
Lookup findResource(const std::vector<ResourceRecord>& records, const ResourceId& name,
                    const ResourceId& type, const ResourceRecord** found);

// What a loaded module's resources hold, worked out once: the records, and
// the pictures of its RT_BITMAP records as they are first decoded (keyed by
// the record's data). Lives as long as the module.
struct ModuleIndex : loader::ResourceCache {
    std::vector<ResourceRecord> records;
    // The first record of each numbered type and name, by type << 16 | name:
    // what nearly every look-up asks for.
    std::unordered_map<uint32_t, const ResourceRecord*> numbered;
    std::mutex pictureMutex;
    std::unordered_map<const uint8_t*, std::shared_ptr<const DibPixels>> pictures;
};

// The index of a loaded module; null for a stale or foreign module handle.
std::shared_ptr<ModuleIndex> moduleIndex(HMODULE module);

} // namespace wce::res
