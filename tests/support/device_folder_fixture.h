// A device folder of its own for one test, removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "file_text.h"
#include "wce/host.h"

namespace wce::test {

// Opened in binary mode underneath, so CRLF pairs and zero bytes reach the comparison unchanged.
inline std::string readBytes(const std::filesystem::path& path) { return readFileText(path); }

// Truncates what was there, so the file afterwards holds exactly these bytes. The parent folder
// must already exist, since opening a stream creates no folders.
inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// The mask drops the file type bits: a regular file with mode 0100600 gives 0600.
inline unsigned permissions(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Fails for each object of kind ("file", "registry-key", ...) still open.
inline void expectNoneOpen(const char* kind) {
    for (const auto& live : wce::host::liveObjects())
        EXPECT_NE(live.kind, kind) << "still open: " << live.description;
}

class DeviceFolder {
public:
    DeviceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wce-device-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr) << "no temporary folder";
        folder_ = pattern;
    }
    ~DeviceFolder() {
        std::error_code ignored;
        // Changes of this device not saved yet are saved (or given up) now,
        // while the folder is there: the next test's device would otherwise
        // have to save them first, into a folder that is gone.
        const std::string current = wce::host::deviceDirectory();
        if (!current.empty() && std::filesystem::equivalent(current, folder_, ignored))
            wce::host::saveRegistry(nullptr);
        std::filesystem::remove_all(folder_, ignored);
    }
    DeviceFolder(const DeviceFolder&) = delete;
    DeviceFolder& operator=(const DeviceFolder&) = delete;

    // Makes this folder the device; false (with the reason in error()) when refused.
    bool use() {
        // Clears the reason left by an earlier refusal, so error() speaks only of this attempt.
        error_.clear();
        return wce::host::setDevice(folder_.string(), &error_);
    }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path fs() const { return folder_ / "fs"; }
    std::filesystem::path registry() const { return folder_ / "registry.reg"; }
    const std::string& error() const { return error_; }
    // What the folder holds besides fs and registry.reg, by name.
    std::vector<std::string> strayEntries() const {
        std::vector<std::string> strays;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename() != "fs" && entry.path().filename() != "registry.reg")
                strays.push_back(entry.path().filename().string());
        return strays;
    }

private:
    std::filesystem::path folder_;
    std::string error_;
};

} // namespace wce::test
