/*
 * Exercises the Win32 file calls on a device folder that is set up anew for each test. A test
 * usually prepares a file by its host path, drives it through CreateFileW and handle calls, and
 * then reads the bytes back by host path. Return value and last error are checked together, with
 * the last error preset to a known value beforehand where a stale code could mislead. Every handle
 * has to be closed by the end of a test, because the teardown checks for open files.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

#include "device_folder_fixture.h"
#include "wce/host.h"

namespace {

constexpr DWORD kNegativeSeek = 131; // ERROR_NEGATIVE_SEEK

// GoogleTest builds a new fixture object for each test, so no test sees files that another one
// left in its device folder.
class DeviceFiles : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // device.
    void SetUp() override { ASSERT_TRUE(device_.use()) << device_.error(); }
    void TearDown() override { wce::test::expectNoneOpen("file"); }

    // Share mode 0 holds the file exclusively. A test that wants two handles on one file at a time
    // must pass the share flags in both calls.
    HANDLE open(const char16_t* path, DWORD access, DWORD disposition, DWORD share = 0) {
        return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // Goes by the host path rather than through ReadFile, so a fault in the calls under test
    // cannot hide itself.
    std::string content(const char* name) { return wce::test::readBytes(device_.fs() / name); }
    void put(const char* name, const std::string& bytes) {
        wce::test::writeBytes(device_.fs() / name, bytes);
    }

    wce::test::DeviceFolder device_;
};

// The diagnostic log's way of working: open or create without sharing, go to
// the end, one write per line; a later run appends.
TEST_F(DeviceFiles, TheLogIsAppendedAcrossRuns) {
    // Run 0 writes the 26-byte line only. Run 1 must find the end at 26 and adds both lines, 26 +
    // 3 bytes, for 55 in all.
    for (int run = 0; run < 2; ++run) {
        // A successful OPEN_ALWAYS has to set the last error itself: ERROR_SUCCESS for a new file,
        // ERROR_ALREADY_EXISTS for a present one. The preset value would show up if the call left
        // it alone.
        SetLastError(0xDEAD);
        HANDLE log = open(u"\\caltoday.log", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
        ASSERT_NE(log, INVALID_HANDLE_VALUE) << "run " << run << ": error " << GetLastError();
        EXPECT_EQ(GetLastError(), run == 0 ? DWORD{ERROR_SUCCESS} : DWORD{ERROR_ALREADY_EXISTS})
            << "run " << run;
        DWORD end = SetFilePointer(log, 0, nullptr, FILE_END);
        EXPECT_EQ(end, run == 0 ? 0u : 26u) << "run " << run;
        for (const char* line : {"11/5/2008 10:15:30 AM: A\r\n", "x\r\n"}) {
            DWORD written = 0;
            if (run == 0 && line[0] == 'x') continue;
            EXPECT_TRUE(WriteFile(log, line, DWORD(strlen(line)), &written, nullptr));
            EXPECT_EQ(written, strlen(line));
        }
        EXPECT_TRUE(CloseHandle(log));
    }
    EXPECT_EQ(content("caltoday.log"), "11/5/2008 10:15:30 AM: A\r\n11/5/2008 10:15:30 AM: A\r\nx\r\n");
    EXPECT_EQ(wce::test::permissions(device_.fs() / "caltoday.log"), 0600u) << "readable by its owner only";
}

TEST_F(DeviceFiles, DispositionsOnPresentAndMissingFiles) {
    // Crosses each disposition with a present and a missing file; a present one holds "old"
    // beforehand. An empty string in the last column means the file exists with no bytes, which
    // differs from null. The row with disposition 0 must be refused without touching the content.
    struct Case {
        DWORD disposition;
        bool present;
        bool opens;
        DWORD error;       // the last error afterwards
        const char* after; // the file's content afterwards, null: no file
    } cases[] = {
        {CREATE_NEW, false, true, 0, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, 0, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, 0, "old"},
        {OPEN_ALWAYS, false, true, 0, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, 0, ""},
        {0, true, false, ERROR_INVALID_PARAMETER, "old"},
    };
    for (const Case& c : cases) {
        // Removing a file that is not there is no error, so every case starts from a known state
        // whatever the previous one left.
        std::filesystem::remove(device_.fs() / "d.txt");
        if (c.present) put("d.txt", "old");
        SetLastError(0xDEAD);
        HANDLE file = open(u"\\d.txt", GENERIC_WRITE, c.disposition);
        std::string label =
            "disposition " + std::to_string(c.disposition) + (c.present ? " present" : " missing");
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << label;
        // Checked for successful opens too, since CREATE_ALWAYS and OPEN_ALWAYS report an existing
        // file this way. It has to be read before CloseHandle, which may change the value.
        EXPECT_EQ(GetLastError(), c.error) << label;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        EXPECT_EQ(std::filesystem::exists(device_.fs() / "d.txt"), c.after != nullptr) << label;
        if (c.after) {
            EXPECT_EQ(content("d.txt"), c.after) << label;
        }
    }
}

TEST_F(DeviceFiles, HandlesAllowOnlyWhatTheyWereOpenedFor) {
    put("r.txt", "hello");
    // Both opens must share reading and writing: sharing is checked in both directions, the new
    // access against the first handle's share mode and the first handle's access against the new
    // share mode.
    HANDLE reader = open(u"\\r.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    HANDLE writer = open(u"\\r.txt", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char buffer[8] = {};
    // Starts at a value no call here would produce, so the zero expected below proves that the
    // refused write stored a count.
    DWORD count = 99;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(FlushFileBuffers(reader));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    EXPECT_FALSE(ReadFile(writer, buffer, 5, &count, nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
    EXPECT_TRUE(FlushFileBuffers(writer));
    // Asks for 8 bytes of a 5-byte file: a short read succeeds, and count tells how much of the
    // buffer is valid.
    EXPECT_TRUE(ReadFile(reader, buffer, 8, &count, nullptr));
    EXPECT_EQ(std::string(buffer, count), "hello");
    EXPECT_TRUE(ReadFile(reader, buffer, 8, &count, nullptr)) << "reading at the end is no error";
    EXPECT_EQ(count, 0u);
    CloseHandle(reader);
    CloseHandle(writer);
    EXPECT_EQ(content("r.txt"), "hello");
}

TEST_F(DeviceFiles, TheFilePointerMovesFromBeginningCurrentAndEnd) {
    HANDLE file = open(u"\\p.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
    // The cases run in order on one handle, each from where the last one left the pointer. The
    // write leaves it at 10; then 3, 3 + 2 = 5, and 10 - 1 = 9. Going back 20 from 9 would be
    // negative and is refused; 10 + 5 = 15 is allowed. The last row moves by nothing and reads 15
    // back, which shows that the unknown method 7 changed nothing. Reordering rows changes the
    // expected positions.
    struct Case {
        LONG distance;
        DWORD method;
        DWORD position; // INVALID_SET_FILE_POINTER: refused, position unchanged
        DWORD error;
    } cases[] = {
        {3, FILE_BEGIN, 3, 0},
        {2, FILE_CURRENT, 5, 0},
        {-1, FILE_END, 9, 0},
        {-20, FILE_CURRENT, INVALID_SET_FILE_POINTER, kNegativeSeek},
        {5, FILE_END, 15, 0}, // past the end is allowed; a write there fills the gap
        {0, 7, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER},
        {0, FILE_CURRENT, 15, 0},
    };
    for (const Case& c : cases) {
        // A successful move must reset the last error to 0: INVALID_SET_FILE_POINTER can also be
        // the low half of a valid position, and callers tell the two apart by this code.
        SetLastError(0xDEAD);
        EXPECT_EQ(SetFilePointer(file, c.distance, nullptr, c.method), c.position)
            << c.distance << " from " << c.method;
        EXPECT_EQ(GetLastError(), c.error) << c.distance << " from " << c.method;
    }
    EXPECT_EQ(GetFileSize(file, nullptr), 10u) << "moving alone does not grow the file";
    SetFilePointer(file, 2, nullptr, FILE_BEGIN);
    char two[2];
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, two, 2, &read, nullptr));
    EXPECT_EQ(std::string(two, read), "23");

    // With a high part the position is 64 bits wide: high 1 and low 0 make 1 * 2^32. The return
    // value carries the low half, 0, and the high half comes back through the pointer.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u) << "the high part puts it at 4 GiB";
    EXPECT_EQ(high, 1);
    // As input, 0 makes this a move by nothing. The call then overwrites it with the high half of
    // the current position, which is 1 again.
    high = 0;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 0u);
    EXPECT_EQ(high, 1);
    // Preset to 7 so that the zero below must have been stored by the call. The size is still 10,
    // although the pointer stands at 4 GiB.
    DWORD sizeHigh = 7;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 10u);
    EXPECT_EQ(sizeHigh, 0u);
    CloseHandle(file);
}

TEST_F(DeviceFiles, AClosedOrForeignHandleIsInvalidEverywhere) {
    HANDLE file = open(u"\\h.txt", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(file));
    // The registry key supplies a handle that is live but of another kind, which the file
    // functions must tell from their own.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    char buffer[4];
    DWORD count;
    for (HANDLE handle :
         {file, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr), static_cast<HANDLE>(key)}) {
        // The functions signal failure differently, by FALSE, INVALID_SET_FILE_POINTER or
        // INVALID_FILE_SIZE, so each lambda turns its own signal into true. The table sits inside
        // the loop because the lambdas capture the current handle by reference.
        struct Call {
            const char* name;
            std::function<bool()> fails;
        } calls[] = {
            {"CloseHandle", [&] { return !CloseHandle(handle); }},
            {"ReadFile", [&] { return !ReadFile(handle, buffer, 4, &count, nullptr); }},
            {"WriteFile", [&] { return !WriteFile(handle, "x", 1, &count, nullptr); }},
            {"SetFilePointer",
             [&] { return SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER; }},
            {"GetFileSize", [&] { return GetFileSize(handle, nullptr) == INVALID_FILE_SIZE; }},
            {"FlushFileBuffers", [&] { return !FlushFileBuffers(handle); }},
        };
        for (const Call& call : calls) {
            // Reset before each call, otherwise the code set by the previous one would satisfy the
            // check.
            SetLastError(0);
            EXPECT_TRUE(call.fails()) << call.name << " on " << handle;
            EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE}) << call.name << " on " << handle;
        }
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS) << "CloseHandle must not have closed the key";
}

TEST_F(DeviceFiles, EveryFunctionCanBeMadeToFail) {
    put("f.txt", "kept");
    HANDLE file = open(u"\\f.txt", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[4];
    DWORD count = 0;
    // Each row names the function to fault, a call that would otherwise succeed, and the code
    // expected from it. CloseHandle reports ERROR_INVALID_HANDLE where the others report
    // ERROR_ACCESS_DENIED.
    struct Case {
        const char* call;
        std::function<bool()> fails;
        DWORD error;
    } cases[] = {
        {"CreateFileW",
         [&] {
             HANDLE other = open(u"\\g.txt", GENERIC_WRITE, CREATE_ALWAYS);
             return other == INVALID_HANDLE_VALUE;
         },
         ERROR_ACCESS_DENIED},
        {"ReadFile", [&] { return !ReadFile(file, buffer, 4, &count, nullptr); }, ERROR_ACCESS_DENIED},
        {"WriteFile", [&] { return !WriteFile(file, "lost", 4, &count, nullptr); }, ERROR_ACCESS_DENIED},
        {"SetFilePointer",
         [&] { return SetFilePointer(file, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER; },
         ERROR_ACCESS_DENIED},
        {"GetFileSize", [&] { return GetFileSize(file, nullptr) == INVALID_FILE_SIZE; }, ERROR_ACCESS_DENIED},
        {"FlushFileBuffers", [&] { return !FlushFileBuffers(file); }, ERROR_ACCESS_DENIED},
        {"DeleteFileW", [&] { return !DeleteFileW(u"\\f.txt"); }, ERROR_ACCESS_DENIED},
        {"GetFileAttributesW", [&] { return GetFileAttributesW(u"\\f.txt") == 0xFFFFFFFF; },
         ERROR_ACCESS_DENIED},
        {"CreateDirectoryW", [&] { return !CreateDirectoryW(u"\\dir", nullptr); }, ERROR_ACCESS_DENIED},
        {"CloseHandle", [&] { return !CloseHandle(file); }, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(wce::host::armFaults(c.call, &error)) << error;
        SetLastError(0);
        EXPECT_TRUE(c.fails()) << c.call;
        EXPECT_EQ(GetLastError(), c.error) << c.call;
        // Disarmed in every round, so that a single fault is in force at a time and the checks
        // after the loop run against the ordinary functions.
        wce::host::disarmFaults();
    }
    // A faulted call must also have no effect: no new file or folder, no deletion, and no bytes of
    // "lost" in the old file.
    EXPECT_FALSE(std::filesystem::exists(device_.fs() / "g.txt"));
    EXPECT_FALSE(std::filesystem::exists(device_.fs() / "dir"));
    EXPECT_EQ(content("f.txt"), "kept");
    // The handle was opened at 0, and a faulted read, write or seek must leave it there; a seek to
    // the end that went through would give 4.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 0u) << "a faulted seek moved the pointer";
    EXPECT_TRUE(CloseHandle(file)) << "a faulted close leaves the file open";
}

} // namespace
