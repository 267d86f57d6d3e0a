// An open registry key: an HKEY in the handle table.
#pragma once
#include <windef.h>

#include <memory>

#include "core/handle_table.h"
#include "registry_tree.h"
#include "wce/host.h"

namespace wce::reg {

struct RegKeyHandle : HandleObject {
    static constexpr HandleKind kKind = HandleKind::RegKey;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override {
        std::u16string path = key->path();
        return narrow(reinterpret_cast<const WCHAR*>(path.data()), path.size());
    }

    std::shared_ptr<Key> key;
    // The rights it was opened with, generic rights already mapped to key rights.
    DWORD access = 0;
};

} // namespace wce::reg
