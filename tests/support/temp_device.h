// A device folder of the test's own, made the device at once and removed
// again at the end of the test.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "device_folder_fixture.h"
#include "file_text.h"

class TempDevice : public wce::test::DeviceFolder {
public:
    TempDevice() {
        if (!use()) ADD_FAILURE() << "setDevice: " << error();
    }

    const std::filesystem::path& path() const { return folder(); }
    std::filesystem::path file(const std::string& deviceRelative) const { return fs() / deviceRelative; }
    std::string registryText() const { return wce::test::readBytes(registry()); }

    static std::string read(const std::filesystem::path& file) { return readFileText(file); }
};
