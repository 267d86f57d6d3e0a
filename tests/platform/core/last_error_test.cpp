/*
 * Checks that the last error is kept per thread, in both directions.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace {

TEST(LastError, EachThreadHasItsOwn) {
    SetLastError(ERROR_SHARING_VIOLATION);
    // Both start values differ from the expected 0 and 2, so a thread that stored nothing would be
    // noticed.
    DWORD seenThere = 1, leftThere = 0;
    std::thread other([&] {
        seenThere = GetLastError();
        SetLastError(ERROR_FILE_NOT_FOUND);
        leftThere = GetLastError();
    });
    other.join();
    EXPECT_EQ(seenThere, DWORD{ERROR_SUCCESS}) << "a new thread starts without an error";
    EXPECT_EQ(leftThere, DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION}) << "another thread's error reached this one";
}

} // namespace
