// An open device file: a kernel HANDLE in the handle table over a host file
// descriptor. The descriptor carries the share lock, so closing the handle
// (or the process ending) releases it.
#pragma once
#include <windef.h>

#include <string>
#include <unistd.h>

#include "core/handle_table.h"

namespace wce::file {

struct OpenFile : HandleObject {
    static constexpr HandleKind kKind = HandleKind::File;
    HandleKind kind() const override { return kKind; }
    std::string describe() const override { return devicePath; }
    ~OpenFile() override {
        if (fd >= 0) close(fd);
    }

    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    std::string devicePath;
};

} // namespace wce::file
