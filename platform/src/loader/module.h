// A loaded library: one handle-table object per library however often it is
// loaded, alive from the first LoadLibraryW to the last FreeLibrary.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "core/handle_table.h"
#include "module_descriptor.h"

namespace wce::loader {

// What the resource area works out once from a module's resource bytes (the
// index of its records, the pictures it decoded). Made at first use, dropped
// with the module.
struct ResourceCache {
    virtual ~ResourceCache() = default;
};

struct Module : HandleObject {
    static constexpr HandleKind kKind = HandleKind::Module;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override { return path; }

    void* library = nullptr; // from dlopen; closed by the last FreeLibrary
    const ModuleDescriptor* descriptor = nullptr;
    std::string path; // the file as loaded, absolute
    unsigned references = 0;
    std::shared_ptr<ResourceCache> resourceCache;
};

// The cache of a loaded module's resources, made by make from the .res bytes
// embedded in it (size 0 when it has none) at the first call; null for a
// stale or foreign handle. The bytes stay valid while the module is loaded.
using ResourceCacheMaker = std::shared_ptr<ResourceCache> (*)(const unsigned char* data, size_t size);
std::shared_ptr<ResourceCache> moduleResourceCache(HMODULE module, ResourceCacheMaker make);

} // namespace wce::loader
