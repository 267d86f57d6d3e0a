/*
 * Drives CoCreateInstance and CoGetClassObject against the real library comtestserver.dll,
 * registered afresh for each test. The fixture writes the registry key, and COM then follows it
 * from class identifier to library, class factory and object. Tests initialise COM themselves,
 * because some check what happens before that or after the last uninitialise. Loading and
 * unloading are observed through the host's list of live objects.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "class_registration.h"
#include "objbase.h"
#include "temp_device.h"
#include "test_server.h"
#include "wce/host.h"
#include "winreg.h"

namespace {

// The braced text must spell the same identifier as CLSID_TestCounter, or the class would not be
// found.
const char16_t* const kCounterKey = u"CLSID\\{6A1E2C40-5B7D-4E21-9C3A-1F0D8E7B6A01}\\InprocServer32";

// Counts the loaded modules among all live objects; other modules may be loaded as well, so
// callers compare against an earlier count.
long liveModules() {
    auto live = wce::host::liveObjects();
    return std::count_if(live.begin(), live.end(),
                         [](const auto& object) { return object.kind == "module"; });
}

class InprocServer : public ::testing::Test {
protected:
    // device_ is a member and so already constructed when this runs, which puts the key into the
    // temporary device's registry.
    void SetUp() override { setDefault(kCounterKey, wce::widen(WCE_BIN_DIR "/comtestserver.dll")); }
    // Runs even when an ASSERT leaves the test early, so an armed fault cannot spill into the next
    // test.
    void TearDown() override { wce::host::disarmFaults(); }

    HRESULT create(REFIID iid, void** object, DWORD context = CLSCTX_INPROC_SERVER) {
        return CoCreateInstance(CLSID_TestCounter, nullptr, context, iid, object);
    }

    TempDevice device_;
};

TEST_F(InprocServer, CreatesTheRegisteredClassWithTheInterfaceAskedFor) {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ITestCounter* counter = nullptr;
    ASSERT_EQ(create(IID_ITestCounter, reinterpret_cast<void**>(&counter)), S_OK);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Next(), 1);
    EXPECT_EQ(counter->Next(), 2);

    IUnknown* unknown = nullptr;
    ASSERT_EQ(create(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // The count covers the whole server: counter and unknown make 2, where a shared object would
    // make 1.
    EXPECT_EQ(counter->LiveObjects(), 2) << "each call makes a new object";
    unknown->Release();
    EXPECT_EQ(counter->Release(), 0u);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestCounter, reinterpret_cast<void**>(&counter)), S_OK);
    // The counter pointer now refers to a new object, whose calls start again from 1.
    EXPECT_EQ(counter->Next(), 1);
    counter->Release();
    factory->Release();
    CoUninitialize();
}

TEST_F(InprocServer, FailuresLeaveTheObjectNull) {
    // These two identifiers differ from CLSID_TestCounter in the last byte of the first group: 4F
    // has no key, 4E gets a key naming a library that does not exist.
    const CLSID unregistered = {0x6A1E2C4F, 0x5B7D, 0x4E21, {0x9C, 0x3A, 0x1F, 0x0D, 0x8E, 0x7B, 0x6A, 0x01}};
    const CLSID missingLibrary = {
        0x6A1E2C4E, 0x5B7D, 0x4E21, {0x9C, 0x3A, 0x1F, 0x0D, 0x8E, 0x7B, 0x6A, 0x01}};
    setDefault(u"CLSID\\{6A1E2C4E-5B7D-4E21-9C3A-1F0D8E7B6A01}\\InprocServer32",
               wce::widen(WCE_BIN_DIR "/no-such-server.dll"));
    // A non-null start value, never dereferenced, so that a null afterwards proves the call wrote
    // it.
    void* poison = reinterpret_cast<void*>(0x1234);

    void* object = poison;
    // Has to come before CoInitializeEx below, as it checks the refusal on a thread without COM.
    EXPECT_EQ(create(IID_ITestCounter, &object), CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);

    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    struct Case {
        const char* what;
        CLSID clsid;
        IID iid;
        DWORD context;
        HRESULT expected;
    } cases[] = {
        {"unregistered class", unregistered, IID_IUnknown, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
        {"library that does not exist", missingLibrary, IID_IUnknown, CLSCTX_INPROC_SERVER, CO_E_DLLNOTFOUND},
        {"interface the class lacks", CLSID_TestCounter, IID_IDispatch, CLSCTX_INPROC_SERVER, E_NOINTERFACE},
        {"local server only", CLSID_TestCounter, IID_IUnknown, CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG},
    };
    // The poison is put back for each case, otherwise the null left by the previous one would hide
    // a result that was not written.
    for (const auto& c : cases) {
        object = poison;
        EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, c.context, c.iid, &object), c.expected) << c.what;
        EXPECT_EQ(object, nullptr) << c.what;
    }
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
              E_POINTER);

    std::string error;
    ASSERT_TRUE(wce::host::armFaults("CoCreateInstance:1", &error)) << error;
    object = poison;
    EXPECT_TRUE(FAILED(create(IID_IUnknown, &object)));
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(create(IID_IUnknown, &object), S_OK) << "only the armed call fails";
    // object is void*, and IID_IUnknown was asked for, so this is the matching type to release it
    // through.
    static_cast<IUnknown*>(object)->Release();
    CoUninitialize();
}

TEST_F(InprocServer, LibraryStaysLoadedUntilUnusedOrUninitialised) {
    // Every later count is relative to this one, taken before the server is loaded.
    const long before = liveModules();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ITestCounter* first = nullptr;
    ITestCounter* second = nullptr;
    ASSERT_EQ(create(IID_ITestCounter, reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(create(IID_ITestCounter, reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_EQ(liveModules(), before + 1) << "the server is loaded once";

    second->Release();
    // first is still alive, so DllCanUnloadNow answers S_FALSE and the library must stay.
    CoFreeUnusedLibraries();
    EXPECT_EQ(liveModules(), before + 1) << "an object is still alive";
    first->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(liveModules(), before) << "nothing of the server is in use";

    // The server was unloaded just above, so this call has to load it a second time.
    ASSERT_EQ(create(IID_ITestCounter, reinterpret_cast<void**>(&first)), S_OK);
    EXPECT_EQ(first->Next(), 1);
    first->Release();
    // Raises the initialisation count to 2. The object is already released, but no
    // CoFreeUnusedLibraries follows, so the server stays until the count returns to 0.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    EXPECT_EQ(liveModules(), before + 1) << "not the last uninitialise yet";
    CoUninitialize();
    EXPECT_EQ(liveModules(), before) << "the last uninitialise frees the server";
}

} // namespace
