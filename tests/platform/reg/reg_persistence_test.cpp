/*
 * Checks when registry changes reach the file in the device folder and what is loaded back from
 * it. Changes made through the Windows calls wait for a flush, a message call or a switch of
 * device, and are then written as REGEDIT4 text, which DeviceFolder::use() reads again. The tests
 * work from both ends, calling the API and comparing or planting the file's bytes. One device is
 * in use at a time, so a successful use() also decides what handles opened earlier still refer to.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "device_folder_fixture.h"
#include "dword_value.h"
#include "reg/registry_tree.h"
#include "wce/host.h"

namespace {

using wce::test::readBytes;
using wce::test::writeBytes;

// The root may also be a key that is already open, as in the depth test. A failure is recorded but
// does not stop the test, and the caller must close the handle.
HKEY createKey(HKEY root, const char16_t* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                              &key, disposition),
              ERROR_SUCCESS)
        << wce::narrow(path);
    return key;
}

// The exact bytes expected after the first run. Each key on the way has a section of its own,
// parents first, even when it holds no values. Values stand in the order they were set and not by
// name: "HighLimit" comes before "CalendarView".
const char kFirstRun[] = "REGEDIT4\r\n"
                         "\r\n"
                         "[HKEY_CURRENT_USER\\SOFTWARE]\r\n"
                         "\r\n"
                         "[HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks]\r\n"
                         "\r\n"
                         "[HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today]\r\n"
                         "\"LowLimit\"=dword:00000002\r\n"
                         "\"HighLimit\"=dword:00000003\r\n"
                         "\"CalendarView\"=dword:00000000\r\n"
                         "\"NotesView\"=dword:00000001\r\n"
                         "\"Upcoming\"=dword:00000001\r\n"
                         "\r\n";

// The settings' first run: both keys, five values, a flush.
void writeFirstRun() {
    // The handle is not needed further, since the next key is created by its full path from the
    // root.
    HKEY parent = createKey(HKEY_CURRENT_USER, u"SOFTWARE\\TolvaneWorks");
    RegCloseKey(parent);
    HKEY today = createKey(HKEY_CURRENT_USER, u"SOFTWARE\\TolvaneWorks\\Today");
    const char16_t* names[] = {u"LowLimit", u"HighLimit", u"CalendarView", u"NotesView", u"Upcoming"};
    DWORD values[] = {2, 3, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(setDword(today, names[i], values[i]), ERROR_SUCCESS);
    // Flushing this one key also saves its parents, which the expected text includes.
    EXPECT_EQ(RegFlushKey(today), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(today), ERROR_SUCCESS);
}

TEST(RegistryFile, ChangesAreSavedTogetherAtAFlushAndLoadAgain) {
    wce::test::DeviceFolder device;
    ASSERT_TRUE(device.use()) << device.error();
    HKEY parent = createKey(HKEY_CURRENT_USER, u"SOFTWARE\\TolvaneWorks");
    RegCloseKey(parent);
    EXPECT_FALSE(std::filesystem::exists(device.registry())) << "saved before the flush";
    // Opens the parent key made above instead of creating it, so the file comes out the same as
    // from an empty registry.
    writeFirstRun();
    EXPECT_EQ(readBytes(device.registry()), kFirstRun);
    // Only the owner may read and write the file.
    EXPECT_EQ(wce::test::permissions(device.registry()), 0600u);
    EXPECT_EQ(device.strayEntries(), std::vector<std::string>{}) << "left behind";

    // A later run of the device finds it all.
    ASSERT_TRUE(device.use()) << device.error();
    DWORD disposition = 0;
    HKEY today = createKey(HKEY_CURRENT_USER, u"SOFTWARE\\TolvaneWorks\\Today", &disposition);
    EXPECT_EQ(disposition, DWORD{REG_OPENED_EXISTING_KEY});
    DWORD high = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(today, u"HighLimit", nullptr, nullptr, reinterpret_cast<BYTE*>(&high), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(high, 3u);
    // Storing what is stored already changes nothing that needs saving.
    EXPECT_EQ(setDword(today, u"HighLimit", 3), ERROR_SUCCESS);
    EXPECT_EQ(device.strayEntries(), std::vector<std::string>{}) << "a save begun for no change";
    RegCloseKey(today);
}

// The changes made while one message is handled are saved when the thread
// takes its next one; until then the file holds none of them.
TEST(RegistryFile, TakingTheNextMessageSavesWhatTheLastOneChanged) {
    wce::test::DeviceFolder device;
    ASSERT_TRUE(device.use()) << device.error();
    writeFirstRun();
    HKEY today = createKey(HKEY_CURRENT_USER, u"SOFTWARE\\TolvaneWorks\\Today");
    const struct {
        const char* what;
        std::function<void()> take;
    } boundaries[] = {
        {"PeekMessageW",
         [] {
             MSG msg;
             // Returns at once even when no message is waiting, so nothing has to be posted first.
             PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
         }},
        {"GetMessageW",
         [] {
             MSG msg;
             // GetMessageW would block on an empty queue; the quit request gives it something to
             // return.
             PostQuitMessage(0);
             GetMessageW(&msg, nullptr, 0, 0);
         }},
    };
    // Raised before each use, so the first round stores 11, written as dword:0000000b, and the
    // second 12, written as dword:0000000c. A line found in the file can then not be left over
    // from the round before.
    DWORD low = 10;
    for (const auto& boundary : boundaries) {
        ++low;
        // Read anew each round, because the round before has changed the file.
        const std::string before = readBytes(device.registry());
        EXPECT_EQ(setDword(today, u"LowLimit", low), ERROR_SUCCESS);
        // Deleting the value and setting it again puts a state without "Upcoming" in the middle of
        // the batch. The file must show neither that state nor the new values before the message
        // call.
        EXPECT_EQ(RegDeleteValueW(today, u"Upcoming"), ERROR_SUCCESS);
        EXPECT_EQ(setDword(today, u"Upcoming", low), ERROR_SUCCESS);
        EXPECT_EQ(readBytes(device.registry()), before) << boundary.what << ": saved before the message";
        boundary.take();
        const std::string text = readBytes(device.registry());
        char line[64];
        std::snprintf(line, sizeof line, "\"LowLimit\"=dword:%08x\r\n", unsigned(low));
        EXPECT_NE(text.find(line), std::string::npos) << boundary.what << "\n" << text;
        std::snprintf(line, sizeof line, "\"Upcoming\"=dword:%08x\r\n", unsigned(low));
        EXPECT_NE(text.find(line), std::string::npos) << boundary.what << "\n" << text;
        EXPECT_EQ(device.strayEntries(), std::vector<std::string>{}) << boundary.what << ": left behind";
    }
    RegCloseKey(today);
}

TEST(RegistryFile, ValuesOfEveryTypeSurviveOtherChanges) {
    wce::test::DeviceFolder device;
    // use() has not run yet, so the folder has to be made before a file can be planted in it.
    std::filesystem::create_directories(device.folder());
    // The number in brackets is the value's type in hexadecimal. "Strange" therefore loads as type
    // 0x4d2 with two bytes, and "Short" as type 4, which is REG_DWORD, with two bytes instead of
    // four.
    const std::string kept = "[HKEY_LOCAL_MACHINE\\Kept]\r\n"
                             "\"Path\"=hex(2):25,00,78,00,00,00\r\n"
                             "\"List\"=hex(7):61,00,00,00,00,00\r\n"
                             "\"Big\"=hex(b):ff,ff,ff,ff,ff,ff,ff,7f\r\n"
                             "\"Strange\"=hex(4d2):00,01\r\n"
                             "\"Short\"=hex(4):01,02\r\n";
    // The header ends its lines with a bare newline and the rest with CR LF, and a comment line
    // stands between them; the loader has to accept all of this.
    writeBytes(device.registry(), "REGEDIT4\n\n; typed by hand\n" + kept);
    ASSERT_TRUE(device.use()) << device.error();

    HKEY other = createKey(HKEY_LOCAL_MACHINE, u"Other");
    EXPECT_EQ(setDword(other, u"V", 1), ERROR_SUCCESS);
    RegCloseKey(other);
    EXPECT_NE(readBytes(device.registry()).find(kept), std::string::npos) << readBytes(device.registry());

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Kept", 0, KEY_READ, &key), ERROR_SUCCESS);
    uint8_t data[16];
    DWORD type = 0, size = sizeof data;
    ASSERT_EQ(RegQueryValueExW(key, u"Strange", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, 0x4d2u);
    EXPECT_EQ(size, 2u);
    // The query before set this to 2, the length of its data, so the buffer's full size is put
    // back.
    size = sizeof data;
    ASSERT_EQ(RegQueryValueExW(key, u"Short", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_DWORD});
    EXPECT_EQ(size, 2u) << "a DWORD of the wrong length is kept as it is";
    RegCloseKey(key);
}

// With the registry's new file impossible to write, no change may happen in
// memory either, and the old file must stay as it was.
TEST(RegistryFile, AChangeThatCannotBeWrittenIsNotMade) {
    wce::test::DeviceFolder device;
    ASSERT_TRUE(device.use()) << device.error();
    HKEY key = createKey(HKEY_CURRENT_USER, u"Stay\\Leaf");
    ASSERT_EQ(setDword(key, u"Old", 1), ERROR_SUCCESS);
    // Saved now, so that file and memory agree before writing is made impossible.
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    std::string before = readBytes(device.registry());
    // Where this process writes its new file, a folder now stands.
    std::filesystem::create_directory(device.folder() / ("registry.reg.new-" + std::to_string(getpid())));

    // The error has to come from the change itself and not from a later flush, when the caller
    // could no longer tell which change was lost. Adding, overwriting and deleting a value are
    // tried, then creating and deleting a key.
    EXPECT_EQ(setDword(key, u"New", 2), ERROR_CANTWRITE);
    EXPECT_EQ(setDword(key, u"Old", 9), ERROR_CANTWRITE);
    EXPECT_EQ(RegDeleteValueW(key, u"Old"), ERROR_CANTWRITE);
    HKEY made = nullptr;
    // Two levels are missing here, and neither may remain; the open of "Fresh" below checks the
    // upper one.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Fresh\\Below", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &made, nullptr),
              ERROR_CANTWRITE);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Stay\\Leaf"), ERROR_CANTWRITE);
    EXPECT_EQ(readBytes(device.registry()), before);

    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"New", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExW(key, u"Old", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    // The flushed value; 9 would mean that the refused overwrite had reached memory.
    EXPECT_EQ(value, 1u);
    HKEY open = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Fresh", 0, KEY_READ, &open), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Stay\\Leaf", 0, KEY_READ, &open), ERROR_SUCCESS);
    RegCloseKey(open);
    RegCloseKey(key);
}

// What a power cut between a save and its flush can leave on a file system
// that does not keep a rename after the renamed file's data: an empty file,
// at the start or while the device is in use. It is an empty registry.
TEST(RegistryFile, AnEmptyFileIsAnEmptyRegistry) {
    wce::test::DeviceFolder device;
    std::filesystem::create_directories(device.folder());
    writeBytes(device.registry(), "");
    ASSERT_TRUE(device.use()) << device.error();
    HKEY key = createKey(HKEY_CURRENT_USER, u"Before");
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    // Empties the file behind the running registry, after the flush, so that no change is waiting
    // to be saved.
    writeBytes(device.registry(), "");
    EXPECT_EQ(setDword(key, u"V", 1), ERROR_KEY_DELETED) << "the key went with the file";
    RegCloseKey(key);
    key = createKey(HKEY_CURRENT_USER, u"After");
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    RegCloseKey(key);
    // "Before" must not appear: the registry took over the empty file and did not write its old
    // keys back.
    EXPECT_EQ(readBytes(device.registry()), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\After]\r\n\r\n");
}

TEST(RegistryFile, AMalformedFileIsRefusedAndLeftAsItWas) {
    wce::test::DeviceFolder good;
    ASSERT_TRUE(good.use()) << good.error();
    // Made in the good device first, so that the end of the test can tell whether the refused
    // switch disturbed it.
    HKEY key = createKey(HKEY_CURRENT_USER, u"Good");
    RegCloseKey(key);

    wce::test::DeviceFolder bad;
    std::filesystem::create_directories(bad.folder());
    const std::string text =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\"A\"=dword:1\r\n\"B\"=dword:nope\r\n";
    writeBytes(bad.registry(), text);
    EXPECT_FALSE(bad.use());
    EXPECT_NE(bad.error().find(bad.registry().string() + ":5:"), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("dword"), std::string::npos) << bad.error();
    EXPECT_EQ(readBytes(bad.registry()), text);

    // The device in use before is still the device.
    EXPECT_EQ(wce::host::deviceDirectory(), std::filesystem::canonical(good.folder()).string());
    HKEY open = nullptr;
    // Finding the key shows that the loaded registry was kept, and not just the folder's name.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Good", 0, KEY_READ, &open), ERROR_SUCCESS);
    RegCloseKey(open);
}

TEST(RegistryFile, KeysOfTheDeviceBeforeAreGone) {
    wce::test::DeviceFolder first, second;
    ASSERT_TRUE(first.use()) << first.error();
    HKEY key = createKey(HKEY_CURRENT_USER, u"First");
    // The key is neither flushed nor closed, so this switch has to save the first device's change
    // and leave the handle without its key.
    ASSERT_TRUE(second.use()) << second.error();
    EXPECT_EQ(setDword(key, u"V", 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    HKEY open = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"First", 0, KEY_READ, &open), ERROR_FILE_NOT_FOUND);
    // Neither the switch, the refused write nor the failed open counts as a change worth a file.
    EXPECT_FALSE(std::filesystem::exists(second.registry())) << "the second device changed nothing";
    EXPECT_NE(readBytes(first.registry()).find("[HKEY_CURRENT_USER\\First]"), std::string::npos)
        << "the first device's change was not saved when the device changed";
}

TEST(RegistryFile, CreationStopsAtTheDepthLimitSoTheFileAlwaysLoadsAgain) {
    wce::test::DeviceFolder device;
    ASSERT_TRUE(device.use()) << device.error();
    // 32 levels a call, as Windows allows, down to the deepest key a tree may hold.
    HKEY key = nullptr;
    // A null path opens the root itself, giving a handle that the loop can close like any other.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, nullptr, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    std::u16string step = u"L";
    // Starts with one level and adds 31, which makes 32.
    for (int i = 1; i < 32; ++i)
        step += u"\\L";
    // Each pass goes 32 levels deeper from the key the last one reached. kMaxKeyDepth has to be a
    // multiple of 32, or the last pass would ask for a key below the limit and be refused.
    for (size_t depth = 0; depth < wce::reg::kMaxKeyDepth; depth += 32) {
        HKEY below = createKey(key, step.c_str());
        // Closed only once the deeper key is open, since that key is created relative to this one.
        RegCloseKey(key);
        key = below;
    }
    HKEY refused = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, u"OneTooDeep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &refused, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(refused, nullptr);
    // The limit is on keys; the deepest one can still hold values.
    EXPECT_EQ(setDword(key, u"Deepest", 7), ERROR_SUCCESS);
    RegCloseKey(key);

    // Nothing was flushed, so use() itself has to save the tree before it loads it again.
    ASSERT_TRUE(device.use()) << "the file written at the limit is refused: " << device.error();
    std::u16string path = step;
    // Starts at 32 because the path already holds one step, and so ends at the same depth as the
    // loop above. The whole path is then opened in a single call, unlike the creation in steps.
    for (size_t depth = 32; depth < wce::reg::kMaxKeyDepth; depth += 32)
        path += u"\\" + step;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Deepest", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    RegCloseKey(key);
}

} // namespace
