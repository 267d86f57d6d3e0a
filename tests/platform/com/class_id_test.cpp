/*
 * Checks the conversions between class identifiers, their text and the ProgIDs in the registry.
 * guidString turns results back into text so that failures are readable, and setDefault writes the
 * keys that the ProgID look-ups read. TempDevice is set up before any test touches the registry.
 */
#include <gtest/gtest.h>

#include "class_registration.h"
#include "objbase.h"
#include "pimstore.h"
#include "temp_device.h"
#include "wce/host.h"
#include "winreg.h"

namespace {

std::string guidString(REFGUID guid) {
    // 38 characters of braces, digits and dashes, plus the terminator.
    WCHAR buffer[39];
    // A failure comes back as text that matches no GUID, so the caller's comparison fails visibly.
    if (StringFromGUID2(guid, buffer, 39) != 39) return "(StringFromGUID2 failed)";
    return wce::narrow(buffer);
}

TEST(StringFromGUID2, WritesBracedUpperCaseTextAndCountsTheTerminator) {
    WCHAR buffer[64];
    EXPECT_EQ(StringFromGUID2(IID_IPOutlookApp, buffer, 64), 39);
    EXPECT_EQ(wce::narrow(buffer), "{05058F22-20BE-11D2-8F18-0000F87A4335}");
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, buffer, 39), 39);
    EXPECT_EQ(wce::narrow(buffer), "{00000000-0000-0000-C000-000000000046}");
    // 38 units would hold the text alone, so the call reports 0.
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, buffer, 38), 0) << "a buffer without room for the terminator";
}

TEST(CLSIDFromString, ReadsGuidTextInEitherCaseAndRefusesAnythingElse) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromString(u"{05058f22-20be-11d2-8f18-0000f87a4335}", &clsid), S_OK);
    EXPECT_EQ(guidString(clsid), "{05058F22-20BE-11D2-8F18-0000F87A4335}");
    // Null text succeeds and gives the zero GUID; clsid still holds the value read above, so the
    // next check proves it was overwritten.
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
    EXPECT_EQ(guidString(clsid), "{00000000-0000-0000-0000-000000000000}");

    TempDevice device;
    const char16_t* bad[] = {
        u"",
        u"{05058F22-20BE-11D2-8F18-0000F87A4335",   // no closing brace
        u"05058F22-20BE-11D2-8F18-0000F87A4335",    // no braces, and no such ProgID
        u"{05058F22-20BE-11D2-8F18-0000F87A433G}",  // not hex
        u"{05058F22-20BE-11D2-8F180000F87A4335}",   // missing dash
        u"{05058F22-20BE-11D2-8F18-0000F87A4335}x", // trailing text
        u"{5058F22-20BE-11D2-8F18-0000F87A4335}",   // short first group
    };
    for (const char16_t* text : bad) {
        // Starts from a known non-zero value, so that either clearing or partly filling the result
        // on failure would show.
        CLSID untouched = IID_IUnknown;
        EXPECT_EQ(CLSIDFromString(text, &untouched), CO_E_CLASSSTRING) << wce::narrow(text);
        EXPECT_EQ(guidString(untouched), guidString(IID_IUnknown)) << "changed by " << wce::narrow(text);
    }
}

TEST(CLSIDFromProgID, ReadsTheClassIdentifierRegisteredUnderTheProgId) {
    TempDevice device;
    setDefault(u"Varno.Registered\\CLSID", u"{05058F22-20BE-11D2-8F18-0000F87A4335}");
    setDefault(u"Varno.Garbled\\CLSID", u"not a class id");
    // The identifier sits on the ProgID key itself and not on its CLSID subkey, so the look-up
    // must not accept it.
    setDefault(u"Varno.NoClass", u"{05058F22-20BE-11D2-8F18-0000F87A4335}");

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Varno.Registered", &clsid), S_OK);
    EXPECT_EQ(guidString(clsid), "{05058F22-20BE-11D2-8F18-0000F87A4335}");
    // CLSIDFromString falls back to the ProgID, as on Windows.
    clsid = {};
    ASSERT_EQ(CLSIDFromString(u"Varno.Registered", &clsid), S_OK);
    EXPECT_EQ(guidString(clsid), "{05058F22-20BE-11D2-8F18-0000F87A4335}");

    // In turn: no key at all, a CLSID value that is not a GUID, no CLSID subkey, and an empty
    // name.
    for (const char16_t* progId : {u"Varno.Unknown", u"Varno.Garbled", u"Varno.NoClass", u""})
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), CO_E_CLASSSTRING) << wce::narrow(progId);

    std::string error;
    ASSERT_TRUE(wce::host::armFaults("CLSIDFromProgID:1", &error)) << error;
    // The same ProgID was read successfully above, so this failure can come only from the fault;
    // the next call works again.
    EXPECT_EQ(CLSIDFromProgID(u"Varno.Registered", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID(u"Varno.Registered", &clsid), S_OK);
    wce::host::disarmFaults();
}

} // namespace
