/*
 * Checks how device paths map to files below a host folder, and that no path reaches anything
 * outside it. Most tests pass a table of paths to a helper that creates and closes a file and
 * returns the error, then look at the host folder to see where the file landed or that nothing
 * appeared. Folder creation, attributes and deletion are tested on the same kind of paths, and
 * later steps there rely on files made by earlier ones.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "device_folder_fixture.h"
#include "wce/host.h"

namespace {

class DevicePaths : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.use()) << device_.error(); }

    // Opens (creating) and closes; the last error, or 0 on success.
    DWORD touch(const char16_t* path) {
        // If CreateFileW failed without setting an error, this value would be returned and match
        // none of the expected codes.
        SetLastError(0xDEAD);
        HANDLE file =
            CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // The error is read at once, before another call can replace it.
        if (file == INVALID_HANDLE_VALUE) return GetLastError();
        CloseHandle(file);
        return 0;
    }

    wce::test::DeviceFolder device_;
};

TEST_F(DevicePaths, DevicePathsLandBelowTheDeviceRoot) {
    // Creating a file does not create its folders, so the rows below \Data need this one to exist
    // first.
    ASSERT_TRUE(CreateDirectoryW(u"\\Data", nullptr));
    // The second column is relative to the device root on the host. Slashes of either kind
    // separate parts, a leading one is optional, and "." and empty parts drop out:
    // \.\Data\\.\dotted.txt becomes Data/dotted.txt.
    struct Case {
        const char16_t* path;
        const char* lands;
    } cases[] = {
        {u"\\caltoday.log", "caltoday.log"},
        {u"/forward.txt", "forward.txt"},
        {u"plain.txt", "plain.txt"},
        {u"\\Data\\inner.txt", "Data/inner.txt"},
        {u"/Data/other.txt", "Data/other.txt"},
        // The device's names ignore case: an existing folder is found in any spelling.
        {u"\\DATA\\upper.txt", "Data/upper.txt"},
        {u"\\.\\Data\\\\.\\dotted.txt", "Data/dotted.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(touch(c.path), 0u) << wce::narrow(c.path);
        EXPECT_TRUE(std::filesystem::is_regular_file(device_.fs() / c.lands)) << wce::narrow(c.path);
    }
    // An existing file too: a second spelling opens the same file.
    HANDLE file = CreateFileW(u"\\CALTODAY.LOG", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // The file keeps the spelling it was created with. The check relies on a host file system that
    // tells upper case from lower case.
    EXPECT_FALSE(std::filesystem::exists(device_.fs() / "CALTODAY.LOG"));
}

TEST_F(DevicePaths, NothingLeadsOutOfTheDevice) {
    // The registry file as a device that has saved a change has it.
    wce::test::writeBytes(device_.registry(), "REGEDIT4\r\n\r\n");
    // A link placed in the device folder by someone else may point anywhere.
    std::filesystem::create_directory_symlink(device_.folder(), device_.fs() / "escape");
    // The first link leads to a folder outside the root, this one to a single file, so both a
    // middle part and the last part of a path are tried as links.
    std::filesystem::create_symlink(device_.registry(), device_.fs() / "reg.lnk");
    // The rule looks at where a path ends up: \sub\..\..\outside.txt goes one level down and two
    // up, which is above the root, and is denied although sub does not exist. Characters that a
    // name cannot hold give ERROR_INVALID_NAME, and a missing folder or an empty path gives
    // ERROR_PATH_NOT_FOUND.
    struct Case {
        const char16_t* path;
        DWORD error;
    } cases[] = {
        {u"\\..\\outside.txt", ERROR_ACCESS_DENIED},
        {u"..\\outside.txt", ERROR_ACCESS_DENIED},
        {u"/../outside.txt", ERROR_ACCESS_DENIED},
        {u"\\sub\\..\\..\\outside.txt", ERROR_ACCESS_DENIED},
        {u"\\escape\\outside.txt", ERROR_ACCESS_DENIED},
        {u"\\reg.lnk", ERROR_ACCESS_DENIED},
        {u"\\", ERROR_ACCESS_DENIED},
        {u"\\a:b", ERROR_INVALID_NAME},
        {u"\\what?", ERROR_INVALID_NAME},
        {u"\\no\\such\\folder.txt", ERROR_PATH_NOT_FOUND},
        {u"", ERROR_PATH_NOT_FOUND},
    };
    // Kept for comparison because touch opens with CREATE_ALWAYS, which would empty the registry
    // file if the link were followed.
    std::string registry = wce::test::readBytes(device_.registry());
    for (const Case& c : cases)
        EXPECT_EQ(touch(c.path), c.error) << wce::narrow(c.path);
    EXPECT_FALSE(std::filesystem::exists(device_.folder() / "outside.txt"));
    EXPECT_EQ(wce::test::readBytes(device_.registry()), registry);
    // 0xFFFFFFFF is the failure value of GetFileAttributesW, so even the existence of a file
    // outside is not revealed.
    EXPECT_EQ(GetFileAttributesW(u"\\..\\registry.reg"), 0xFFFFFFFFu);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    EXPECT_FALSE(DeleteFileW(u"\\..\\registry.reg"));
    // Deleting is refused for the link as well, not only for a path that climbs out.
    EXPECT_FALSE(DeleteFileW(u"\\reg.lnk"));
    EXPECT_TRUE(std::filesystem::exists(device_.registry()));
    EXPECT_FALSE(CreateDirectoryW(u"\\..\\made", nullptr));
    EXPECT_FALSE(std::filesystem::exists(device_.folder() / "made"));
}

TEST_F(DevicePaths, FoldersAttributesAndDeletion) {
    EXPECT_TRUE(CreateDirectoryW(u"\\Logs", nullptr));
    // \logs names the folder just made as \Logs, so a second creation must fail instead of making
    // a twin that differs in case.
    SetLastError(0);
    EXPECT_FALSE(CreateDirectoryW(u"\\logs", nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
    EXPECT_FALSE(CreateDirectoryW(u"\\No\\Parent", nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
    EXPECT_EQ(touch(u"\\Logs\\a.log"), 0u);

    // The last two rows separate a missing file in an existing folder, ERROR_FILE_NOT_FOUND, from
    // a missing folder on the way, ERROR_PATH_NOT_FOUND.
    struct Case {
        const char16_t* path;
        DWORD attributes;
        DWORD error;
    } cases[] = {
        {u"\\", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\Logs", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\Logs\\a.log", FILE_ATTRIBUTE_NORMAL, 0},
        {u"\\Logs\\b.log", 0xFFFFFFFF, ERROR_FILE_NOT_FOUND},
        {u"\\None\\b.log", 0xFFFFFFFF, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesW(c.path), c.attributes) << wce::narrow(c.path);
        // The last error is checked for failures only; a successful query is judged by its
        // attributes alone.
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error) << wce::narrow(c.path);
        }
    }

    EXPECT_FALSE(DeleteFileW(u"\\Logs"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED}) << "a folder is not a file";
    // Deletes a.log under another spelling; the next deletion, under the original one, must then
    // find nothing.
    EXPECT_TRUE(DeleteFileW(u"\\LOGS\\A.LOG"));
    EXPECT_FALSE(std::filesystem::exists(device_.fs() / "Logs" / "a.log"));
    EXPECT_FALSE(DeleteFileW(u"\\Logs\\a.log"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
}

} // namespace
