// An open device file: a kernel HANDLE in the handle table over a host file
// descriptor. The descriptor carries the share lock, so closing the handle
// (or the process ending) releases it.
#pragma once
#include <windef.h>

#include <string>
#include <sys/types.h>

#include "core/handle_table.h"

namespace wce::file {

struct OpenFile : HandleObject {
    static constexpr HandleKind kKind = HandleKind::File;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override { return devicePath; }
    // Writes out what is still behind, then closes the descriptor.
    ~OpenFile() override;

    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    // Only a handle that holds its file alone (share mode 0) writes behind:
    // no other opener can read or write between its writes.
    bool heldAlone = false;
    std::string devicePath;

    // Accepted writes that wait to go into the file at the descriptor's
    // position, and how far the file's room is reserved for them. Guarded by
    // the write-behind lock (write_behind.cpp).
    std::string behind;
    off_t position = -1; // the descriptor's position, -1 while unknown
    off_t reservedFrom = 0, reservedTo = 0;
    bool reserveRefused = false; // the file system cannot reserve: write through
    int lostError = 0;           // a write-behind that failed, told at the next write, flush or close
};

} // namespace wce::file
