// A device whose registry file cannot be written: a full disk or a read-only
// folder. Each change fails at its call with the Windows error and is not
// made, the file stays as it was, and the end of the run names what was lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "device_folder_fixture.h"
#include "dword_value.h"
#include "unwritable_folder.h"
#include "wce/host.h"

namespace {

using wce::test::UnwritableFolder;

// The folder made the device, with HKEY_CURRENT_USER\SOFTWARE\Kept made and open.
HKEY keptKeyOn(const UnwritableFolder& folder) {
    std::string error;
    EXPECT_TRUE(wce::host::setDevice(folder.path().string(), &error)) << error;
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Kept", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

class UnsavedRegistry : public ::testing::TestWithParam<UnwritableFolder::Kind> {};

TEST_P(UnsavedRegistry, ChangesFailWithTheWindowsErrorAndTheEndSaysWhatWasLost) {
    UnwritableFolder folder(GetParam());
    if (!folder.unavailable().empty()) GTEST_SKIP() << folder.unavailable();
    std::string error;
    HKEY key = keptKeyOn(folder);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(setDword(key, u"Old", 1), ERROR_SUCCESS);
    ASSERT_TRUE(wce::host::saveRegistry(&error)) << error;
    const std::filesystem::path file = folder.path() / "registry.reg";
    const std::string before = wce::test::readBytes(file);
    folder.shut();

    const LONG expected =
        GetParam() == UnwritableFolder::Kind::FullDisk ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
    EXPECT_EQ(setDword(key, u"Old", 2), expected);
    EXPECT_EQ(setDword(key, u"New", 3), expected);
    EXPECT_EQ(RegDeleteValueW(key, u"Old"), expected);
    HKEY made = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Made", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &made, nullptr),
              expected);
    EXPECT_EQ(made, nullptr);
    // What is stored already needs no save, so it is no failure.
    EXPECT_EQ(setDword(key, u"Old", 1), ERROR_SUCCESS);

    // Nothing changed in memory either.
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Old", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(RegQueryValueExW(key, u"New", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    EXPECT_FALSE(wce::host::saveRegistry(&error));
    EXPECT_EQ(
        error,
        "cannot save the registry to " + file.string() + ": " + folder.reason() +
            " (not saved: HKEY_CURRENT_USER\\SOFTWARE\\Kept\\Old, HKEY_CURRENT_USER\\SOFTWARE\\Kept\\New, "
            "HKEY_CURRENT_USER\\SOFTWARE\\Kept\\Old, HKEY_CURRENT_USER\\SOFTWARE\\Made)");
    EXPECT_EQ(wce::test::readBytes(file), before);
    // Another device is taken, so the folder can go.
    wce::test::DeviceFolder next;
    ASSERT_TRUE(next.use()) << next.error();
}

INSTANTIATE_TEST_SUITE_P(Folders, UnsavedRegistry, ::testing::ValuesIn(UnwritableFolder::kKinds),
                         [](const auto& info) { return std::string(UnwritableFolder::name(info.param)); });

// A change accepted before the disk filled up is saved, later, in the room
// it reserved. (A folder cannot be made read-only meanwhile: the system
// refuses to remount it while the new file is open for writing.)
TEST(UnsavedRegistryRoom, AChangeAcceptedBeforeTheDiskFilledIsSavedInTheRoomItReserved) {
    UnwritableFolder folder(UnwritableFolder::Kind::FullDisk);
    if (!folder.unavailable().empty()) GTEST_SKIP() << folder.unavailable();
    std::string error;
    HKEY key = keptKeyOn(folder);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(setDword(key, u"Before", 1), ERROR_SUCCESS);
    folder.shut();
    // A small change still fits the room reserved; one beyond it does not.
    EXPECT_EQ(setDword(key, u"After", 2), ERROR_SUCCESS);
    const std::vector<BYTE> big(16384, 0xAB);
    EXPECT_EQ(RegSetValueExW(key, u"Big", 0, REG_BINARY, big.data(), DWORD(big.size())), ERROR_DISK_FULL);
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string text = wce::test::readBytes(folder.path() / "registry.reg");
    EXPECT_NE(text.find("\"Before\"=dword:00000001\r\n\"After\"=dword:00000002"), std::string::npos) << text;
    EXPECT_EQ(text.find("Big"), std::string::npos) << text;
    EXPECT_FALSE(wce::host::saveRegistry(&error)) << "the refused change is not reported";
    EXPECT_NE(error.find("(not saved: HKEY_CURRENT_USER\\SOFTWARE\\Kept\\Big)"), std::string::npos) << error;
    wce::test::DeviceFolder next;
    ASSERT_TRUE(next.use()) << next.error();
}

} // namespace
