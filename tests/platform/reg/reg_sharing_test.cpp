// Two processes on one device folder, as two hosts on one device: each change
// and each save is made to the file's current contents under a lock, so
// neither undoes the other's, and no start reads a file another process is
// still making.
#include <gtest/gtest.h>

#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "device_folder_fixture.h"
#include "dword_value.h"
#include "reg/regedit_format.h"
#include "wce/host.h"

namespace {

using wce::test::readBytes;
using wce::test::writeBytes;

// Runs each body in a process of its own, all released at the same moment;
// the exit code of each (0 when its body returned true).
std::vector<int> runTogether(const std::vector<std::function<bool()>>& bodies) {
    // The pipe is a starting gate through which no byte is ever sent. A read on it returns 0 once
    // the last copy of the write end is closed, and every child gets such a copy from fork.
    int gate[2];
    EXPECT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (const auto& body : bodies) {
        pid_t child = fork();
        if (child == 0) {
            // Each child gives up its inherited write end before it reads; kept open, it would
            // hold back its own read and every other child's for good. So the gate opens only when
            // the last child has got this far and the parent has closed its end too.
            close(gate[1]);
            char go;
            // _exit ends the child without running the exit handlers or flushing the stdio buffers
            // it copied from the parent, so no test output appears twice. A gtest failure recorded
            // in the child is lost with it; the parent learns the exit code alone.
            _exit(read(gate[0], &go, 1) == 0 && body() ? 0 : 1);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]); // every child's read returns now
    std::vector<int> codes;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // Waiting in fork order keeps codes[i] with bodies[i]. A child ended by a signal yields
        // 128 plus the signal's number, as a shell reports it: signal 11 gives 139, which cannot
        // be mistaken for a body that returned false.
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    return codes;
}

// The values of one key as the file on disk holds them.
std::set<std::string> valuesOnDisk(const std::filesystem::path& file,
                                   std::initializer_list<const char16_t*> path) {
    // The file is parsed here directly, not asked for through the registry calls, so what this
    // process holds in memory cannot hide a value missing from the file. A parse failure is
    // recorded and the function goes on.
    wce::reg::Tree tree;
    wce::reg::ParseError error;
    std::string text = readBytes(file);
    EXPECT_TRUE(wce::reg::parseRegedit(text, tree, &error)) << "line " << error.line << ": " << error.what;
    wce::reg::Key* key = tree.roots[1].get();
    // Once a part is not found, key stays null for the remaining parts and the result is an empty
    // set, not a failure; the caller's comparison has to notice it.
    for (const char16_t* part : path)
        key = key ? key->findSubkey(part) : nullptr;
    std::set<std::string> names;
    if (key)
        for (const auto& value : key->values)
            names.insert(wce::narrow(value.name.c_str()));
    return names;
}

// A writer of a device: opens it, then stores `count` values named
// prefix0, prefix1, ... one call each, opening and closing the key around
// every write as the plug-in does, and saving each as a host does when it
// takes its next message; the last is flushed.
std::function<bool()> writer(const std::string& folder, const std::string& prefix, int count) {
    // Captured by value, as the closure runs after writer has returned and its arguments may be
    // gone.
    return [=] {
        std::string error;
        // The device is opened in the child, after the gate, so that the opens themselves race.
        // The reason for a refusal goes to stderr because the parent sees just the exit code.
        if (!wce::host::setDevice(folder, &error)) {
            fprintf(stderr, "%s: %s\n", prefix.c_str(), error.c_str());
            return false;
        }
        for (int i = 0; i < count; ++i) {
            HKEY key = nullptr;
            // Creating succeeds on a key that exists already, so it does not matter which writer
            // comes first.
            if (RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr) != ERROR_SUCCESS)
                return false;
            bool ok =
                setDword(key, wce::widen(prefix + std::to_string(i)), static_cast<DWORD>(i)) == ERROR_SUCCESS;
            RegCloseKey(key);
            if (!ok) return false;
            MSG msg;
            // The call is made for the save it brings about; whether a message was waiting makes
            // no difference.
            PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        }
        return RegFlushKey(HKEY_CURRENT_USER) == ERROR_SUCCESS;
    };
}

TEST(RegistrySharing, TwoProcessesWritingDifferentValuesBothKeepEveryOne) {
    wce::test::DeviceFolder device;
    ASSERT_TRUE(device.use()) << device.error();
    const int kEach = 150;
    // Both writers use one key but different names, First0 to First149 and Second0 to Second149,
    // so 300 values must be found. A writer that saved its own view of the key over the file would
    // drop names of the other.
    std::vector<int> codes =
        runTogether({writer(device.folder(), "First", kEach), writer(device.folder(), "Second", kEach)});
    EXPECT_EQ(codes, (std::vector<int>{0, 0})) << "a writer failed";

    std::set<std::string> expected;
    for (int i = 0; i < kEach; ++i) {
        expected.insert("First" + std::to_string(i));
        expected.insert("Second" + std::to_string(i));
    }
    std::set<std::string> found = valuesOnDisk(device.registry(), {u"SOFTWARE", u"Shared"});
    std::vector<std::string> lost;
    for (const auto& name : expected)
        if (!found.count(name)) lost.push_back(name);
    EXPECT_TRUE(lost.empty()) << lost.size() << " values lost, the first: " << (lost.empty() ? "" : lost[0]);
    EXPECT_EQ(device.strayEntries(), std::vector<std::string>{}) << "left behind";
}

TEST(RegistrySharing, ProcessesStartingTogetherOnAFreshDeviceAllStart) {
    // Which process gets ahead is left to chance, so the race is run ten times, each on a folder
    // of its own. use() is not called here, which leaves the opening to the six children.
    for (int round = 0; round < 10; ++round) {
        wce::test::DeviceFolder device;
        std::vector<std::function<bool()>> starters;
        for (int i = 0; i < 6; ++i)
            starters.push_back(writer(device.folder(), "P" + std::to_string(i) + "-", 1));
        std::vector<int> codes = runTogether(starters);
        EXPECT_EQ(codes, std::vector<int>(6, 0)) << "round " << round << ": a start was refused";
        // Each starter stores one value, P0-0 to P5-0, so a start that replaced what another had
        // just saved would leave fewer than six.
        EXPECT_EQ(valuesOnDisk(device.registry(), {u"SOFTWARE", u"Shared"}).size(), 6u) << "round " << round;
    }
}

TEST(RegistrySharing, ChangesOfAnotherProcessShowAtTheNextOpenAndItsDeletionsReachOpenHandles) {
    wce::test::DeviceFolder device;
    ASSERT_TRUE(device.use()) << device.error();
    HKEY doomed = nullptr, kept = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Doomed", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &doomed,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Kept", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &kept, nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(setDword(kept, u"Mine", 1), ERROR_SUCCESS);
    // The flush names Kept, yet Doomed has to reach the file as well: the other process can delete
    // it only if it finds it there.
    ASSERT_EQ(RegFlushKey(kept), ERROR_SUCCESS) << "saved, so the other process sees it";

    const std::string folder = device.folder();
    std::vector<int> codes = runTogether({[folder] {
        std::string error;
        if (!wce::host::setDevice(folder, &error)) return false;
        HKEY key = nullptr;
        bool ok = RegOpenKeyExW(HKEY_CURRENT_USER, u"Kept", 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS &&
                  setDword(key, u"Theirs", 2) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok && RegDeleteKeyW(HKEY_CURRENT_USER, u"Doomed") == ERROR_SUCCESS &&
               RegFlushKey(HKEY_CURRENT_USER) == ERROR_SUCCESS;
    }});
    ASSERT_EQ(codes, std::vector<int>{0});

    // Nothing has reopened a key here since the other process ended, so this write itself has to
    // find out that its key is gone, and must fail instead of making the key again.
    EXPECT_EQ(setDword(doomed, u"Late", 3), ERROR_KEY_DELETED) << "a key the other process deleted";
    // This handle is older than the other process's change. Its write must be added to what the
    // file holds now, which the three names read from disk below confirm.
    EXPECT_EQ(setDword(kept, u"MineAgain", 4), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(kept), ERROR_SUCCESS);
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Kept", 0, KEY_READ, &again), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(again, u"Theirs", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(valuesOnDisk(device.registry(), {u"Kept"}),
              (std::set<std::string>{"Mine", "Theirs", "MineAgain"}));
    for (HKEY key : {doomed, kept, again})
        RegCloseKey(key);
}

// An open that makes no change looks at the file without locking the folder
// when the file is still the one last read; any other file is read again
// first, however little it differs.
TEST(RegistrySharing, AnOpenAfterTheFileWasReplacedOrEditedReadsItAgain) {
    // Another process opens the device, does `body` and saves.
    auto inAnotherProcess = [](const std::string& folder, std::function<bool()> body) {
        // The flush puts the change into the file before this process goes on. A body that fails
        // skips it, and the exit code 1 makes the comparison false.
        return runTogether({[folder, body] {
                   std::string error;
                   return wce::host::setDevice(folder, &error) && body() &&
                          RegFlushKey(HKEY_CURRENT_USER) == ERROR_SUCCESS;
               }}) == std::vector<int>{0};
    };
    auto setIn = [](const char16_t* path, DWORD value) {
        HKEY key = nullptr;
        bool ok = RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr) == ERROR_SUCCESS &&
                  setDword(key, u"V", value) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok;
    };
    struct Case {
        const char* what;
        std::function<bool(const wce::test::DeviceFolder&)> change;
        const char16_t* key;
        DWORD expected;
    };
    // The first change leaves the length alone, dword:00000001 becoming dword:00000002, so a
    // file's size cannot tell the two apart. The second asks for a key this process has never
    // seen, and the third changes the file without any registry call.
    const Case cases[] = {
        {"another process sets a value of the same size",
         [&](const wce::test::DeviceFolder& device) {
             return inAnotherProcess(device.folder(), [&] { return setIn(u"Kept", 2); });
         },
         u"Kept", 2},
        {"another process adds a key",
         [&](const wce::test::DeviceFolder& device) {
             return inAnotherProcess(device.folder(), [&] { return setIn(u"Kept\\Made", 3); });
         },
         u"Kept\\Made", 3},
        {"the file is edited in place",
         [](const wce::test::DeviceFolder& device) {
             writeBytes(device.registry(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Kept]\r\n"
                                           "\"V\"=dword:00000004\r\n\"Added\"=dword:00000001\r\n");
             return true;
         },
         u"Kept", 4},
    };
    for (const Case& c : cases) {
        wce::test::DeviceFolder device;
        ASSERT_TRUE(device.use()) << device.error();
        ASSERT_TRUE(setIn(u"Kept", 1)) << c.what;
        ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS) << c.what;
        // This open, closed again at once, lets the process look at the file in its state before
        // the change. After the change nothing is written here, so the next open alone must bring
        // in the new contents.
        HKEY before = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Kept", 0, KEY_READ, &before), ERROR_SUCCESS) << c.what;
        RegCloseKey(before);

        ASSERT_TRUE(c.change(device)) << c.what;
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, c.key, 0, KEY_READ, &key), ERROR_SUCCESS) << c.what;
        DWORD value = 0, size = 4;
        EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS)
            << c.what;
        EXPECT_EQ(value, c.expected) << c.what;
        RegCloseKey(key);
    }
}

TEST(RegistrySharing, AFileSpoiledWhileInUseRefusesChangesAndIsLeftAsItIs) {
    wce::test::DeviceFolder device;
    ASSERT_TRUE(device.use()) << device.error();
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Key", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The header and key line are well formed, but zz is not a hexadecimal number, so the file as
    // a whole cannot be parsed.
    const std::string spoiled = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Key]\r\n\"V\"=dword:zz\r\n";
    writeBytes(device.registry(), spoiled);

    EXPECT_EQ(setDword(key, u"V", 1), ERROR_BADDB);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Key"), ERROR_BADDB);
    HKEY made = nullptr;
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
        ERROR_BADDB);
    // Byte for byte the same: none of the three refused calls may have replaced the spoiled file
    // with the contents held in memory.
    EXPECT_EQ(readBytes(device.registry()), spoiled);
    // Reading goes on from what was last read.
    HKEY open = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Key", 0, KEY_READ, &open), ERROR_SUCCESS);
    RegCloseKey(open);
    RegCloseKey(key);
}

} // namespace
