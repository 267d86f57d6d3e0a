// The device's one registry: the tree in memory and the file it lives in.
// Every change is written back at once, atomically, so the file on disk is
// always a complete registry.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "registry_tree.h"

namespace wce::reg {

struct Store {
    std::recursive_mutex mutex;
    std::unique_ptr<Tree> tree = std::make_unique<Tree>();
    // Empty until a device is set: the registry then lives in memory only.
    std::string file;
};

Store& store();

// Reads the registry file of a device and makes it the registry. A malformed
// file is refused ("PATH:LINE: what is wrong") and the registry stays as it was.
bool loadRegistryFile(const std::string& path, std::string* error);

// Writes the tree to the file: a new file beside it, flushed, renamed over
// the old one. False when that failed; the old file is then still whole.
// The caller holds the store's mutex.
bool persist();

} // namespace wce::reg
