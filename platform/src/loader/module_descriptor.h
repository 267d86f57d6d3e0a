// The one symbol a loadable module exports: its entry point, its export
// directory and its compiled resources. wce_add_module generates it as
// assembly (tools/module/descriptor_writer.cpp), so the layout here and the
// one written there must agree field by field.
#pragma once
#include <cstdint>

#include "windows.h"

namespace wce::loader {

inline constexpr const char* kDescriptorSymbol = "wce_module_descriptor";
inline constexpr uint32_t kDescriptorMagic = 0x4D454357; // "WCEM"
inline constexpr uint32_t kDescriptorVersion = 1;

struct ModuleExport {
    const char* name; // null for an export by ordinal only
    void* address;
    uint32_t ordinal;
    uint32_t reserved;
};

struct ModuleDescriptor {
    uint32_t magic;
    uint32_t version;
    uint32_t exportCount;
    uint32_t resourceSize;
    PDLLMAIN entry; // null when the module has none
    const ModuleExport* exports;
    const unsigned char* resources; // the .res file as the resource compiler wrote it
};

} // namespace wce::loader
