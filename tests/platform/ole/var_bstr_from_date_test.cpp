/*
 * Checks the text VarBstrFromDate makes of a date, which counts days from 30 December 1899 with
 * the time of day as the fraction. Expected texts come from nls.json unless kWindowsTexts has an
 * entry for the same locale and date. Other tests cover the user locale, the flags, refused input
 * and a forced allocation failure. Strings returned by successful calls are freed by the test that
 * asked for them.
 */
#include <oleauto.h>
#include <winnls.h>

#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "../nls/scoped_locale.h"
#include "wce/host.h"

namespace {

// Uses the stored length rather than the terminator, so a stray zero inside the string would show
// up in the comparison.
std::string text(BSTR value) { return value ? wce::narrow(value, SysStringLen(value)) : "(null)"; }

// Takes the whole locale record and reads its "lcid" as hexadecimal.
LCID lcidOf(const nlohmann::json& locale) {
    return LCID(std::stoul(locale["lcid"].get<std::string>(), nullptr, 16));
}

// The recorded texts, except where this platform follows Windows' short-date
// picture instead of Wine's CLDR-derived one: de-DE "dd.MM.yyyy" (Wine
// "d.M.yyyy"), sl-SI "d. MM. yyyy" (Wine "d. M. yyyy"), ja-JP "yyyy/MM/dd"
// (Wine "yyyy/M/d").
const std::map<std::pair<std::string, double>, std::string> kWindowsTexts = {
    {{"de-DE", 39757.4270833333}, "05.11.2008 10:15:00"},
    {{"de-DE", 39757.0}, "05.11.2008"},
    {{"de-DE", 1.5}, "31.12.1899 12:00:00"},
    {{"de-DE", -1.25}, "29.12.1899 06:00:00"},
    {{"de-DE", 2.0}, "01.01.1900"},
    {{"de-DE", 39757.999999}, "06.11.2008 00:00:00"},
    {{"de-DE", 2958465.99998}, "31.12.9999 23:59:58"},
    {{"sl-SI", 2.0}, "1. 01. 1900"},
    {{"ja-JP", 39757.4270833333}, "2008/11/05 10:15:00"},
    {{"ja-JP", 39757.0}, "2008/11/05"},
    {{"ja-JP", 2.0}, "1900/01/01"},
    {{"ja-JP", 39757.999999}, "2008/11/06 0:00:00"},
};

// Day 0 shows only the time, a whole day only the date, and a time that
// rounds up to midnight both (39757.999999).
TEST(VarBstrFromDate, GivesTheLocalesShortDateAndTimeWithSeconds) {
    const nlohmann::json data = conformance("nls.json");
    // Counts the comparisons, because loops over missing or shortened data would otherwise pass
    // without checking anything.
    int compared = 0;
    for (const auto& locale : data["locales"]) {
        const std::string name = locale["name"];
        for (const auto& c : locale["VarBstrFromDate_flags0"]) {
            const double date = c["date"];
            // The lookup needs exactly the same double, so a key must be written with the digits
            // used in the recording. A key that misses raises no error; the recorded text is used
            // instead.
            auto windows = kWindowsTexts.find({name, date});
            const std::string expected =
                windows != kWindowsTexts.end() ? windows->second : c["text"].get<std::string>();
            // Starts as null, so that after a failed call text() gives "(null)" and the free does
            // nothing.
            BSTR out = nullptr;
            EXPECT_EQ(VarBstrFromDate(date, lcidOf(locale), 0, &out), S_OK) << name << " " << date;
            EXPECT_EQ(text(out), expected) << name << " " << date;
            SysFreeString(out);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 56) << "seven locales of eight dates each";
}

// The same date asked for before, during and after a change of the locale.
TEST(VarBstrFromDate, TheUserDefaultFollowsTheDeviceLocale) {
    auto userDefault = [] {
        BSTR out = nullptr;
        EXPECT_EQ(VarBstrFromDate(39757.4270833333, LOCALE_USER_DEFAULT, 0, &out), S_OK);
        const std::string shown = text(out);
        SysFreeString(out);
        return shown;
    };
    // The first expectation needs en-US, whatever ran before.
    wce::host::setLocale("en-US", nullptr);
    EXPECT_EQ(userDefault(), "11/5/2008 10:15:00 AM");
    {
        // Lives only for this block; its destructor restores en-US for the last check.
        ScopedLocale locale("en-GB");
        EXPECT_EQ(userDefault(), "05/11/2008 10:15:00");
    }
    EXPECT_EQ(userDefault(), "11/5/2008 10:15:00 AM");
}

TEST(VarBstrFromDate, FlagsChooseTheDateOrTheTimeAlone) {
    const struct {
        double date;
        ULONG flags;
        const char* expected;
    } cases[] = {
        {39757.4270833333, VAR_DATEVALUEONLY, "11/5/2008"},
        {39757.4270833333, VAR_TIMEVALUEONLY, "10:15:00 AM"},
        {39757.0, VAR_TIMEVALUEONLY, "12:00:00 AM"},
        {0.5, VAR_DATEVALUEONLY, "12/30/1899"},
        {0.0, 0, "12:00:00 AM"},
        {-0.5, 0, "12:00:00 PM"},
    };
    for (const auto& c : cases) {
        BSTR out = nullptr;
        EXPECT_EQ(VarBstrFromDate(c.date, 0x0409, c.flags, &out), S_OK) << c.date << " flags " << c.flags;
        EXPECT_EQ(text(out), c.expected) << c.date << " flags " << c.flags;
        SysFreeString(out);
    }
}

TEST(VarBstrFromDate, RefusesDatesOutsideTheRangeAndBadArguments) {
    // Starts as a non-null value, so the first null check proves that a refused call clears the
    // result.
    BSTR out = reinterpret_cast<BSTR>(1);
    // Day 2958465 is 31 December 9999 and day -657434 is 1 January 100, so the first two values
    // lie one day outside either end. NaN compares false with any bound, so a plain test for too
    // small or too large would let it through.
    for (double date : {2958466.0, -657435.0, 1e20, double(NAN)}) {
        EXPECT_EQ(VarBstrFromDate(date, 0x0409, 0, &out), DISP_E_OVERFLOW) << date;
        EXPECT_EQ(out, nullptr) << date;
    }
    EXPECT_EQ(VarBstrFromDate(1.0, 0x0409, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(VarBstrFromDate(1.0, 0x7777, 0, &out), E_INVALIDARG) << "unknown locale";
}

TEST(VarBstrFromDate, AnArmedFaultReportsOutOfMemoryAndLeavesNothingAlive) {
    // Taken before the failing call, so that a string left behind by it would show in the count at
    // the end.
    const size_t live = wce::host::liveObjects().size();
    std::string error;
    ASSERT_TRUE(wce::host::armFaults("VarBstrFromDate", &error)) << error;
    BSTR out = nullptr;
    // The date and locale are valid, so the failure can only come from the armed fault.
    EXPECT_EQ(VarBstrFromDate(39757.5, 0x0409, 0, &out), E_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);
    wce::host::disarmFaults();
    EXPECT_EQ(wce::host::liveObjects().size(), live);
}

} // namespace
