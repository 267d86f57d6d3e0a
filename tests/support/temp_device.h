// A device folder of the test's own, removed again at the end of the test.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "file_text.h"
#include "wce/host.h"

class TempDevice {
public:
    TempDevice() {
        std::string base = (std::filesystem::temp_directory_path() / "wce-device-XXXXXX").string();
        char* made = mkdtemp(base.data());
        if (!made) throw std::runtime_error("cannot make a temporary device folder");
        path_ = made;
        std::string error;
        if (!wce::host::setDevice(path_.string(), &error)) ADD_FAILURE() << "setDevice: " << error;
    }
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;
    ~TempDevice() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& deviceRelative) const {
        return path_ / "fs" / deviceRelative;
    }
    std::string registryText() const { return read(path_ / "registry.reg"); }

    static std::string read(const std::filesystem::path& file) { return readFileText(file); }

private:
    std::filesystem::path path_;
};
