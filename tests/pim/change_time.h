// The clock that stamps files is coarse (a few milliseconds): a test that
// rewrites a file and wants the rewrite to carry a new status-change time
// waits for that clock to move on first.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace storetest {

inline int64_t changeTime(const std::filesystem::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
}

// Returns once a file written now beside path gets a later change time.
inline void waitPastChangeTime(const std::filesystem::path& path) {
    const auto probe = path.parent_path() / (path.filename().string() + ".clock");
    do
        std::ofstream(probe, std::ios::binary) << "x";
    while (changeTime(probe) <= changeTime(path));
    std::filesystem::remove(probe);
}

} // namespace storetest
