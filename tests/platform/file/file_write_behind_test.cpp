// A file held alone takes its writes into a buffer that goes into the file
// when the thread takes its next message, when the handle is used in any
// other way, and at the process's clean end. Whoever reads the file then
// finds every byte that was accepted, in order; a full disk still fails the
// write that meets it.
#include <gtest/gtest.h>

#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "device_folder_fixture.h"
#include "unwritable_folder.h"
#include "wce/host.h"

namespace {

HANDLE openLog(DWORD share = 0) {
    return CreateFileW(u"\\caltoday.log", GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool write(HANDLE file, const std::string& bytes, DWORD* written = nullptr) {
    DWORD count = 0;
    BOOL ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &count, nullptr);
    if (written) *written = count;
    return ok && count == bytes.size();
}

std::string line(int n) { return "11/5/2008 9:00:00 AM: appointment " + std::to_string(n) + "\r\n"; }

class WriteBehind : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.use()) << device_.error(); }
    void TearDown() override { wce::test::expectNoneOpen("file"); }
    std::string content() { return wce::test::readBytes(device_.fs() / "caltoday.log"); }

    wce::test::DeviceFolder device_;
};

// Each way the handle's writes reach the file, seen by a reader of its own
// while the handle is still open (or just closed).
TEST_F(WriteBehind, AnotherReaderFindsTheWritesOnceTheThreadOrTheHandleMovesOn) {
    const struct {
        const char* what;
        std::function<void(HANDLE)> use;
        std::string expected;
    } cases[] = {
        {"PeekMessageW",
         [](HANDLE) {
             MSG msg;
             PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
         },
         "AB"},
        {"GetMessageW",
         [](HANDLE) {
             MSG msg;
             PostQuitMessage(0);
             GetMessageW(&msg, nullptr, 0, 0);
         },
         "AB"},
        {"FlushFileBuffers", [](HANDLE f) { EXPECT_TRUE(FlushFileBuffers(f)); }, "AB"},
        {"GetFileSize", [](HANDLE f) { EXPECT_EQ(GetFileSize(f, nullptr), 2u); }, "AB"},
        {"ReadFile",
         [](HANDLE f) {
             char back[4] = {};
             DWORD read = 0;
             EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_BEGIN), 0u);
             EXPECT_TRUE(ReadFile(f, back, sizeof back, &read, nullptr));
             EXPECT_EQ(std::string(back, read), "AB");
         },
         "AB"},
        // A write after a seek lands where the pointer was moved to, over
        // what was written before it.
        {"SetFilePointer",
         [](HANDLE f) {
             EXPECT_EQ(SetFilePointer(f, -1, nullptr, FILE_CURRENT), 1u);
             EXPECT_TRUE(write(f, "C"));
             EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_END), 2u);
         },
         "AC"},
        {"CloseHandle", [](HANDLE f) { EXPECT_TRUE(CloseHandle(f)); }, "AB"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(DeleteFileW(u"\\caltoday.log") || GetLastError() == ERROR_FILE_NOT_FOUND);
        HANDLE log = openLog();
        ASSERT_NE(log, INVALID_HANDLE_VALUE) << c.what;
        EXPECT_TRUE(write(log, "A")) << c.what;
        EXPECT_TRUE(write(log, "B")) << c.what;
        c.use(log);
        EXPECT_EQ(content(), c.expected) << c.what;
        if (std::string(c.what) != "CloseHandle") {
            EXPECT_TRUE(CloseHandle(log)) << c.what;
        }
        EXPECT_EQ(content(), c.expected) << c.what << ", closed";
    }
}

// Many small writes pass the buffer's bound; a large one goes past it at
// once. Every byte arrives, in the order written, and a handle the file is
// shared through writes as before.
TEST_F(WriteBehind, WritesAroundTheBoundKeepTheirOrder) {
    for (DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}}) {
        ASSERT_TRUE(DeleteFileW(u"\\caltoday.log") || GetLastError() == ERROR_FILE_NOT_FOUND);
        HANDLE log = openLog(share);
        ASSERT_NE(log, INVALID_HANDLE_VALUE);
        std::string expected;
        for (int n = 0; n < 3000; ++n) {
            std::string bytes = n == 1500 ? std::string(100000, 'L') : line(n);
            ASSERT_TRUE(write(log, bytes)) << "share " << share << ", write " << n;
            expected += bytes;
        }
        EXPECT_TRUE(write(log, "")) << "an empty write";
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        EXPECT_TRUE(content() == expected)
            << "share " << share << ": " << content().size() << " bytes of " << expected.size();
        ASSERT_TRUE(CloseHandle(log));
        EXPECT_TRUE(content() == expected) << "share " << share;
    }
}

// What a process wrote goes in at its clean end even if it never closed the
// handle; a child made by fork leaves its parent's writes to the parent.
TEST_F(WriteBehind, AProcessEndWritesItsOwnBytesOnly) {
    pid_t child = fork();
    if (child == 0) {
        HANDLE log = openLog();
        std::exit(log != INVALID_HANDLE_VALUE && write(log, line(1)) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(content(), line(1)) << "the child's end did not write what it had accepted";

    HANDLE log = openLog();
    ASSERT_NE(log, INVALID_HANDLE_VALUE);
    ASSERT_EQ(SetFilePointer(log, 0, nullptr, FILE_END), line(1).size());
    EXPECT_TRUE(write(log, line(2)));
    child = fork();
    if (child == 0) std::exit(0);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(CloseHandle(log));
    EXPECT_EQ(content(), line(1) + line(2)) << "the parent's write went in twice or not at all";
}

// A full disk: every write the handle accepted is in the file, and the first
// one that finds no room fails at its own call with ERROR_DISK_FULL, as
// writing through would, having written only the part it reports.
TEST(WriteBehindRoom, AFullDiskFailsTheWriteThatMeetsIt) {
    wce::test::UnwritableFolder folder(wce::test::UnwritableFolder::Kind::FullDisk);
    if (!folder.unavailable().empty()) GTEST_SKIP() << folder.unavailable();
    std::string error;
    ASSERT_TRUE(wce::host::setDevice(folder.path().string(), &error)) << error;
    const std::filesystem::path file = folder.path() / "fs" / "caltoday.log";
    {
        // Filled before the write: the write itself fails.
        HANDLE log = openLog();
        ASSERT_NE(log, INVALID_HANDLE_VALUE);
        folder.shut();
        SetLastError(0);
        DWORD written = 1;
        EXPECT_FALSE(write(log, line(0), &written));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
        EXPECT_EQ(written, 0u);
        EXPECT_TRUE(CloseHandle(log));
        EXPECT_EQ(wce::test::readBytes(file), "");
    }
    std::filesystem::remove(folder.path() / ".." / "filler");
    {
        // Filled after a write: what fits the room the writes reserved is
        // accepted, then a write fails.
        HANDLE log = openLog();
        ASSERT_NE(log, INVALID_HANDLE_VALUE);
        std::string accepted = line(0);
        ASSERT_TRUE(write(log, accepted));
        folder.shut();
        DWORD written = 0;
        int n = 1;
        for (; n < 100000 && write(log, line(n), &written); ++n)
            accepted += line(n);
        ASSERT_LT(n, 100000) << "the full disk never refused a write";
        EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL}) << "write " << n;
        accepted += line(n).substr(0, written);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        EXPECT_TRUE(wce::test::readBytes(file) == accepted)
            << wce::test::readBytes(file).size() << " bytes of " << accepted.size();
        EXPECT_TRUE(CloseHandle(log));
        EXPECT_TRUE(wce::test::readBytes(file) == accepted);
    }
    wce::test::DeviceFolder next;
    ASSERT_TRUE(next.use()) << next.error();
}

} // namespace
