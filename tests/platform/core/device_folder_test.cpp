/*
 * Points the device at folders that are missing, partly filled or blocked, and checks what is then
 * on disk. Setting a device makes its fs folder, while registry.reg is written only by a later
 * save.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <windows.h>

#include "device_folder_fixture.h"
#include "wce/host.h"

namespace {

// The registry file is the first save's: a device that changes nothing has none.
TEST(DeviceFolder, AMissingDeviceIsMadeWithAnEmptyRegistryThatTheFirstSaveWrites) {
    wce::test::DeviceFolder device;
    // Two levels are missing, so parent folders have to be made too.
    std::filesystem::path folder = device.folder() / "new" / "device";
    std::string error;
    ASSERT_TRUE(wce::host::setDevice(folder.string(), &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "fs"));
    EXPECT_EQ(wce::host::deviceDirectory(), std::filesystem::canonical(folder).string());
    EXPECT_FALSE(std::filesystem::exists(folder / "registry.reg"));
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Made", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The flush is the save: until then the new key is in no file.
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(wce::test::readBytes(folder / "registry.reg"),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Made]\r\n\r\n");
    EXPECT_EQ(wce::test::permissions(folder / "registry.reg"), 0600u);
}

TEST(DeviceFolder, AnExistingRegistryIsReadNotRewritten) {
    wce::test::DeviceFolder device;
    std::filesystem::create_directories(device.folder());
    // Bare line feeds, a comment and a short dword differ from the saved form in the test above,
    // so equal bytes show that nothing was written back.
    const std::string text = "REGEDIT4\n; hand-made\n[HKEY_CURRENT_USER\\X]\n\"A\"=dword:1\n";
    wce::test::writeBytes(device.registry(), text);
    ASSERT_TRUE(device.use()) << device.error();
    EXPECT_EQ(wce::test::readBytes(device.registry()), text);
    EXPECT_TRUE(std::filesystem::is_directory(device.fs())) << "fs/ is made when missing";
}

TEST(DeviceFolder, AFolderThatCannotBeMadeIsRefused) {
    wce::test::DeviceFolder device;
    std::filesystem::create_directories(device.folder());
    // A plain file holds the name fs, so the folder can't be made, and the error has to mention
    // it.
    wce::test::writeBytes(device.folder() / "fs", "a file where the folder should be");
    EXPECT_FALSE(device.use());
    EXPECT_NE(device.error().find("fs"), std::string::npos) << device.error();
    std::string error;
    EXPECT_FALSE(wce::host::setDevice("", &error));
}

} // namespace
