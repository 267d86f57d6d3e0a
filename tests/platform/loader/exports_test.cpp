// GetProcAddress and GetProcAddressW: exports by ordinal and by name, as the
// module's .def lists them.
#include <gtest/gtest.h>

#include "probe_module.h"
#include "windows.h"

namespace {

// Gives each test its own load of probe.dll and frees it afterwards, so the looked-up pointers are
// used only while the module is loaded.
class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryW(u"probe.dll");
        ASSERT_NE(module, nullptr) << "last error " << GetLastError();
    }
    void TearDown() override { FreeLibrary(module); }
    // The caller names the real signature, and a wrong one would make the later call undefined.
    // The detour through void (*)() uses the type GCC accepts as a generic function pointer,
    // avoiding its function-cast warning.
    template <class F> F as(FARPROC proc) { return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc)); }
    HMODULE module = nullptr;
};

TEST_F(ExportsTest, ByOrdinal) {
    // MAKEINTRESOURCEA puts the ordinal in the pointer value itself; there is no string behind it.
    auto item = as<int(WINAPI*)()>(GetProcAddress(module, MAKEINTRESOURCEA(240)));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item(), 240);
    EXPECT_EQ(as<int(WINAPI*)()>(GetProcAddressW(module, MAKEINTRESOURCEW(240))), item);
    // Ordinal and name are two routes to one export, so the addresses must be equal.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(7)), GetProcAddress(module, "ProbeAdd"));
    // An export without an ordinal in the .def takes the first free one.
    auto name = as<const char*(WINAPI*)()>(GetProcAddress(module, MAKEINTRESOURCEA(1)));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name(), "probe");
}

TEST_F(ExportsTest, ByName) {
    auto add = as<int(WINAPI*)(int, int)>(GetProcAddressW(module, u"ProbeAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(40, 2), 42);
    EXPECT_EQ(GetProcAddress(module, "ProbeName"), GetProcAddressW(module, u"ProbeName"));
}

TEST_F(ExportsTest, AbsentExports) {
    struct Case {
        const char* label;
        LPCSTR name;
    } cases[] = {
        {"NONAME export asked by name", "ProbeItem"},
        {"names are case-sensitive", "probeadd"},
        {"unknown name", "Nothing"},
        {"unknown ordinal", MAKEINTRESOURCEA(241)},
        {"entry point is no export", "DllMain"},
    };
    for (const Case& c : cases) {
        // Clearing the error first ensures that the code checked below was set by this lookup and
        // not left from the previous case.
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, c.name), nullptr) << c.label;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << c.label;
    }
}

} // namespace
