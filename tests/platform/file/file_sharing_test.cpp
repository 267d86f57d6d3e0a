/*
 * Checks that share modes are kept both within one process and between processes. The tests hold
 * one log file open, try to open it again and expect a sharing violation or success, then close
 * and try once more, since the hold must end with the handle. For the second process a forked
 * child makes the same open call and passes the result back as its exit code.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include "device_folder_fixture.h"
#include "wce/host.h"

namespace {

// OPEN_ALWAYS creates the file on the first call, so a test needs no preparation and later calls
// meet the same file.
HANDLE openShared(DWORD share, DWORD access = GENERIC_READ | GENERIC_WRITE) {
    return CreateFileW(u"\\caltoday.log", access, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Opens the file in a child process of its own; its exit code is 0 when the
// open succeeded, else the last error (all the errors in question fit).
int openInOtherProcess(DWORD share) {
    // The child starts with a copy of the parent's memory, including the device folder set up by
    // the fixture.
    pid_t child = fork();
    if (child == 0) {
        HANDLE file = openShared(share);
        // _exit skips the exit handlers and does not flush stdio buffers copied from the parent,
        // which could print test output twice. An exit code has 8 bits, hence the mask;
        // ERROR_SHARING_VIOLATION is 32 and fits.
        _exit(file == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError() & 0xFF) : 0);
    }
    int status = 0;
    // Waiting also ensures that the child and its open file are gone before the next attempt.
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code; -1 can be neither success nor a masked error.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FileSharing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.use()) << device_.error(); }
    wce::test::DeviceFolder device_;
};

TEST_F(FileSharing, ShareModeZeroHoldsTheFileAlone) {
    HANDLE log = openShared(0);
    ASSERT_NE(log, INVALID_HANDLE_VALUE);
    // What the second opener offers to share makes no difference, because the first one admits
    // nobody, not even a reader.
    for (DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        SetLastError(0);
        EXPECT_EQ(openShared(share, GENERIC_READ), INVALID_HANDLE_VALUE) << "share " << share;
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION}) << "share " << share;
    }
    EXPECT_FALSE(DeleteFileW(u"\\caltoday.log"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});

    DWORD written = 0;
    // The holder must still be able to write after the refused attempts; the six bytes are
    // compared at the end.
    ASSERT_TRUE(WriteFile(log, "line\r\n", 6, &written, nullptr));
    ASSERT_TRUE(CloseHandle(log));
    HANDLE again = openShared(0);
    EXPECT_NE(again, INVALID_HANDLE_VALUE) << "closing gave the file free";
    CloseHandle(again);
    EXPECT_EQ(wce::test::readBytes(device_.fs() / "caltoday.log"), "line\r\n")
        << "a refused opener changed the file";
}

TEST_F(FileSharing, SharingOpenersAdmitEachOtherButNotAnExclusiveOne) {
    HANDLE first = openShared(FILE_SHARE_READ | FILE_SHARE_WRITE);
    HANDLE second = openShared(FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    // An exclusive open conflicts with handles that already exist, however freely those share.
    EXPECT_EQ(openShared(0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
    CloseHandle(first);
    CloseHandle(second);
}

TEST_F(FileSharing, AnotherProcessIsRefusedToo) {
    HANDLE log = openShared(0);
    ASSERT_NE(log, INVALID_HANDLE_VALUE);
    EXPECT_EQ(openInOtherProcess(0), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(openInOtherProcess(FILE_SHARE_READ | FILE_SHARE_WRITE), ERROR_SHARING_VIOLATION);
    ASSERT_TRUE(CloseHandle(log));
    // A hold that outlived the handle would lock out the next run of a program, so the release is
    // checked from another process too.
    EXPECT_EQ(openInOtherProcess(0), 0) << "the file stayed held after it was closed";

    HANDLE shared = openShared(FILE_SHARE_READ);
    EXPECT_EQ(openInOtherProcess(FILE_SHARE_READ), 0);
    EXPECT_EQ(openInOtherProcess(0), ERROR_SHARING_VIOLATION);
    CloseHandle(shared);
}

} // namespace
