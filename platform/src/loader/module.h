// A loaded library: one handle-table object per library however often it is
// loaded, alive from the first LoadLibraryW to the last FreeLibrary.
#pragma once
#include <cstddef>
#include <string>

#include "core/handle_table.h"
#include "module_descriptor.h"

namespace wce::loader {

struct Module : HandleObject {
    static constexpr HandleKind kKind = HandleKind::Module;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override { return path; }

    void* library = nullptr; // from dlopen; closed by the last FreeLibrary
    const ModuleDescriptor* descriptor = nullptr;
    std::string path; // the file as loaded, absolute
    unsigned references = 0;
};

// The .res bytes embedded in a loaded module (empty when it has none); false
// for a stale or foreign handle. The bytes stay valid while the module is loaded.
bool moduleResources(HMODULE module, const unsigned char** data, size_t* size);

} // namespace wce::loader
