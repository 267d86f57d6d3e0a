// A program's last step: standard output is flushed and checked, as GNU
// programs do, so a write that failed (a full disk, /dev/full) is an error
// and not a run that seemed to work.
#pragma once
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

// EXIT_CODE when everything written reached OUT; otherwise the message goes
// to ERR and the code becomes 1, unless it already says a worse failure.
inline int finishOutput(const char* program, std::FILE* out, std::FILE* err, int exitCode) {
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    const int error = errno;
    if (flushed && !std::ferror(out)) return exitCode;
    if (error != 0)
        std::fprintf(err, "%s: write error on standard output: %s\n", program, std::strerror(error));
    else
        std::fprintf(err, "%s: write error on standard output\n", program);
    return exitCode == 0 ? 1 : exitCode;
}

} // namespace cli
