// Writing a whole buffer into a host file, however the kernel splits it.
#pragma once
#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace wce::file {

// Writes `size` bytes at the file's position; *done counts those written.
// 0, or the errno of what stopped it (EIO for a write that took nothing).
inline int writeAll(int fd, const char* bytes, size_t size, size_t* done) {
    *done = 0;
    while (*done < size) {
        ssize_t n = ::write(fd, bytes + *done, size - *done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        *done += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace wce::file
