/*
 * Drives the diagnostic log through open, write and close on a temporary device and compares the
 * whole file text. Locale, zone and clock are fixed before each test, so that timestamps can be
 * spelled out exactly. Several tests inject failures into system calls to show that a line is
 * either written whole or left out.
 */
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/diagnostic_log.h"
#include "temp_device.h"
#include "wce/host.h"

namespace {

class DiagnosticLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(wce::host::setLocale("en-US", &error)) << error;
        ASSERT_TRUE(wce::host::setTimeZone("UTC", &error)) << error;
        ASSERT_TRUE(wce::host::freezeClock(2008, 11, 5, 10, 15, 0, &error)) << error;
    }
    // Runs after failed assertions too. Tests that have already closed the log close it again
    // here, so closeLog must accept a closed log.
    void TearDown() override {
        closeLog(&log);
        wce::host::disarmFaults();
    }
    std::string logText() const { return TempDevice::read(device.file("caltoday.log")); }

    // Declared before the log, hence destroyed after it: the directory outlives the object that
    // writes into it.
    TempDevice device;
    DiagnosticLog log;
};

TEST_F(DiagnosticLogTest, LinesAreAppendedInBothFormats) {
    ASSERT_TRUE(openLog(&log, TEXT("\\caltoday.log")));
    EXPECT_EQ(logText(), "") << "opening creates an empty file";
    EXPECT_TRUE(writeLine(&log, TEXT("Read registry")));
    EXPECT_TRUE(writeLine(&log, TEXT("Item clicked"), 13));
    EXPECT_TRUE(writeLine(&log, TEXT("Item clicked"), -7));
    closeLog(&log);
    EXPECT_EQ(logText(), "11/5/2008 10:15:00 AM: Read registry\r\n"
                         "11/5/2008 10:15:00 AM: Item clicked - 13\r\n"
                         "11/5/2008 10:15:00 AM: Item clicked - -7\r\n");

    // A later run appends after what is there.
    wce::host::advanceClock(61);
    ASSERT_TRUE(openLog(&log, TEXT("\\caltoday.log")));
    // The refused second open must leave the first one working, since the next line is still
    // written through it.
    EXPECT_FALSE(openLog(&log, TEXT("\\caltoday.log"))) << "already open";
    writeLine(&log, TEXT("Initialize data"));
    closeLog(&log);
    std::string text = logText();
    // Starts with the line end of the preceding line, which proves that the new line was added
    // after the old text. The clock moved 61 seconds, from 10:15:00 to 10:16:01.
    const std::string last = "\r\n11/5/2008 10:16:01 AM: Initialize data\r\n";
    // Guards the subtraction below, which is unsigned and would wrap for a shorter text.
    ASSERT_GT(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST_F(DiagnosticLogTest, TheOpenLogAdmitsNoOtherOpener) {
    ASSERT_TRUE(openLog(&log, TEXT("\\caltoday.log")));
    DiagnosticLog second;
    EXPECT_FALSE(openLog(&second, TEXT("\\caltoday.log")));
    EXPECT_FALSE(second.isOpen);
    EXPECT_FALSE(writeLine(&second, TEXT("lost"))) << "a log that did not open writes nothing";
    writeLine(&log, TEXT("kept"));
    closeLog(&log);
    EXPECT_EQ(logText(), "11/5/2008 10:15:00 AM: kept\r\n");
}

TEST_F(DiagnosticLogTest, EachLineIsOneWrite) {
    ASSERT_TRUE(openLog(&log, TEXT("\\caltoday.log")));
    std::string error;
    // Makes the second WriteFile call fail. If a line took two writes, "first" would already be
    // hit; with one write each, only "second" is lost.
    ASSERT_TRUE(wce::host::armFaults("WriteFile:2", &error)) << error;
    EXPECT_TRUE(writeLine(&log, TEXT("first")));
    EXPECT_FALSE(writeLine(&log, TEXT("second")));
    EXPECT_TRUE(writeLine(&log, TEXT("third")));
    closeLog(&log);
    EXPECT_EQ(logText(), "11/5/2008 10:15:00 AM: first\r\n11/5/2008 10:15:00 AM: third\r\n");
}

TEST_F(DiagnosticLogTest, ALineWhoseTimestampCannotBeMadeIsDroppedWithoutRaising) {
    ASSERT_TRUE(openLog(&log, TEXT("\\caltoday.log")));
    std::string error;
    // Takes away the calls that turn the date into text. Both forms of writeLine must report false
    // without throwing, and leave nothing partial in the file.
    ASSERT_TRUE(wce::host::armFaults("VarBstrFromDate,SysAllocString", &error)) << error;
    bool plain = true, numbered = true;
    EXPECT_NO_THROW(plain = writeLine(&log, TEXT("dropped")));
    // Starts from true, so a false afterwards can only come from the call itself.
    EXPECT_NO_THROW(numbered = writeLine(&log, TEXT("dropped"), 4));
    EXPECT_FALSE(plain);
    EXPECT_FALSE(numbered);
    wce::host::disarmFaults();
    EXPECT_TRUE(writeLine(&log, TEXT("kept")));
    closeLog(&log);
    EXPECT_EQ(logText(), "11/5/2008 10:15:00 AM: kept\r\n");
}

TEST_F(DiagnosticLogTest, OverlongAndUnrepresentableLabelsStayWithinTheLine) {
    ASSERT_TRUE(openLog(&log, TEXT("\\caltoday.log")));
    std::u16string longLabel(3000, u'x');
    EXPECT_TRUE(writeLine(&log, longLabel.c_str(), 5));
    EXPECT_TRUE(writeLine(&log, u"Sestanek \u6771\u4eac"));
    closeLog(&log);
    std::string text = logText();
    size_t firstEnd = text.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    // One of the 1024 characters is the terminating null. The timestamp prefix takes 23 and the
    // line end 2, which leaves 998 for what is between them.
    EXPECT_EQ(firstEnd + 2, 1023u) << "cut to the 1024-character buffer, line end kept";
    // Each of the two characters outside the code page becomes one question mark, and the line
    // after the cut one starts cleanly.
    EXPECT_EQ(text.substr(firstEnd + 2), "11/5/2008 10:15:00 AM: Sestanek ??\r\n");
}

} // namespace
