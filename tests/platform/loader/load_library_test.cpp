// Loading and freeing: the entry point's calls, reference counting, refusals,
// where a plain name is looked for, and the live-object report.
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "probe_module.h"
#include "wce/host.h"
#include "windows.h"

namespace {
// What probeEntryCalled returns for the next attach. It outlives a single test, so the fixture
// sets it back to TRUE.
BOOL attachAnswer = TRUE;
}

// The list is a function-local static, built on first use, so an entry point can record a call
// without depending on the initialisation order of globals.
std::vector<EntryCall>& entryCalls() {
    static std::vector<EntryCall> calls;
    return calls;
}
void setAttachAnswer(BOOL answer) { attachAnswer = answer; }

// The probe module's DllMain calls back into the test program through this symbol. C linkage and
// default visibility let the dynamic linker match it when the module is loaded. The configured
// answer applies to attach only; other reasons get TRUE.
extern "C" __attribute__((visibility("default"))) BOOL probeEntryCalled(HANDLE instance, DWORD reason) {
    entryCalls().push_back({instance, reason});
    return reason == DLL_PROCESS_ATTACH ? attachAnswer : TRUE;
}

namespace {

// Reduces the host's live-object report to module descriptions, so tests can tell that a library
// is really gone and not merely that FreeLibrary returned TRUE.
std::vector<std::string> liveModules() {
    std::vector<std::string> modules;
    for (const auto& object : wce::host::liveObjects())
        if (object.kind == "module") modules.push_back(object.description);
    return modules;
}

// The call list and attach answer are shared by the whole program, so they are reset before each
// test. Armed faults are cleared afterwards, even when an assertion ended the test early.
class LoadLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        entryCalls().clear();
        setAttachAnswer(TRUE);
    }
    void TearDown() override { wce::host::disarmFaults(); }
};

TEST_F(LoadLibraryTest, AttachOnFirstLoadDetachOnLastFree) {
    HMODULE first = LoadLibraryW(u"probe.dll");
    ASSERT_NE(first, nullptr) << "last error " << GetLastError();
    // The plain name and the full path must resolve to one module, raising its count to 2 without
    // a second attach.
    HMODULE second = LoadLibraryW(binPath("probe.dll").c_str());
    EXPECT_EQ(second, first) << "the same library loaded twice gives the same handle";
    EXPECT_THAT(entryCalls(), ::testing::ElementsAre(EntryCall{first, DLL_PROCESS_ATTACH}));
    EXPECT_THAT(liveModules(), ::testing::ElementsAre(::testing::EndsWith("/probe.dll")));

    EXPECT_TRUE(FreeLibrary(first));
    // The count went from 2 to 1, so the module stays attached and its exports can still be called
    // through the same handle.
    EXPECT_EQ(entryCalls().size(), 1u) << "still loaded once: no detach yet";
    auto add = reinterpret_cast<int(WINAPI*)(int, int)>(
        reinterpret_cast<void (*)()>(GetProcAddress(first, "ProbeAdd")));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);

    EXPECT_TRUE(FreeLibrary(first));
    // The second free takes the count to 0, which triggers the single detach.
    EXPECT_THAT(entryCalls(), ::testing::ElementsAre(EntryCall{first, DLL_PROCESS_ATTACH},
                                                     EntryCall{first, DLL_PROCESS_DETACH}));
    EXPECT_THAT(liveModules(), ::testing::IsEmpty());

    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(first)) << "a freed module handle is stale";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetProcAddress(first, "ProbeAdd"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(LoadLibraryTest, ReloadAfterTheLastFreeAttachesAgainWithANewHandle) {
    HMODULE first = LoadLibraryW(u"probe.dll");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(FreeLibrary(first));
    HMODULE second = LoadLibraryW(u"probe.dll");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the old handle must not come back to life";
    // The three calls are attach and detach from the first load, then attach from the second.
    EXPECT_EQ(entryCalls().size(), 3u);
    EXPECT_EQ(entryCalls().back(), (EntryCall{second, DLL_PROCESS_ATTACH}));
    EXPECT_TRUE(FreeLibrary(second));
}

TEST_F(LoadLibraryTest, RefusedAttachUnloadsAndReportsInitFailure) {
    setAttachAnswer(FALSE);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"probe.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    // Windows follows a refused attach with the detach call, then unloads.
    ASSERT_EQ(entryCalls().size(), 2u);
    EXPECT_EQ(entryCalls()[0].reason, static_cast<DWORD>(DLL_PROCESS_ATTACH));
    EXPECT_EQ(entryCalls()[1].reason, static_cast<DWORD>(DLL_PROCESS_DETACH));
    // LoadLibraryW returned null, so the handle recorded by the entry point is the only trace of
    // the refused module. It must already be stale.
    EXPECT_FALSE(FreeLibrary(static_cast<HMODULE>(entryCalls()[0].instance)));
    EXPECT_THAT(liveModules(), ::testing::IsEmpty());

    setAttachAnswer(TRUE);
    HMODULE module = LoadLibraryW(u"probe.dll");
    ASSERT_NE(module, nullptr) << "a later load starts afresh";
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LoadLibraryTest, ModuleWithoutEntryPointLoads) {
    HMODULE module = LoadLibraryW(u"bare.dll");
    ASSERT_NE(module, nullptr) << "last error " << GetLastError();
    EXPECT_TRUE(entryCalls().empty());
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LoadLibraryTest, RefusedFiles) {
    // A real file with text in it separates a file that exists but cannot be loaded from one that
    // is not found.
    std::string text = std::string(WCE_BIN_DIR) + "/loader_not_a_library.dll";
    std::ofstream(text) << "not a library\n";
    struct Case {
        std::u16string name;
        DWORD error;
    } cases[] = {
        {u"plain.so", ERROR_BAD_EXE_FORMAT}, // a library without a module descriptor
        {wce::widen(text), ERROR_BAD_EXE_FORMAT},
        {u"no_such_module.dll", ERROR_MOD_NOT_FOUND},
        {binPath("no_such_module.dll"), ERROR_MOD_NOT_FOUND},
        {u"", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(c.name.c_str()), nullptr) << wce::narrow(c.name.c_str());
        EXPECT_EQ(GetLastError(), c.error) << wce::narrow(c.name.c_str());
    }
    // A refused load must leave no half-registered module behind, whichever stage refused it.
    EXPECT_THAT(liveModules(), ::testing::IsEmpty());
    std::remove(text.c_str());
}

TEST_F(LoadLibraryTest, RelativePathIsTakenFromTheWorkingDirectory) {
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(WCE_BIN_DIR), 0);
    HMODULE relative = LoadLibraryW(u"./probe.dll");
    HMODULE absolute = LoadLibraryW(binPath("probe.dll").c_str());
    // The working directory belongs to the whole process, so it is restored before the handles are
    // checked; a failed assertion then cannot leave later tests in the wrong directory.
    ASSERT_EQ(chdir(old), 0);
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(absolute, relative);
    // Two successful loads of one module need two frees, although the handles are equal.
    FreeLibrary(absolute);
    FreeLibrary(relative);
}

TEST_F(LoadLibraryTest, ModuleFileName) {
    HMODULE module = LoadLibraryW(u"probe.dll");
    ASSERT_NE(module, nullptr);
    WCHAR name[512];
    DWORD length = GetModuleFileNameW(module, name, 512);
    std::string path = wce::narrow(name);
    // The returned length leaves out the terminator. Comparing it with the narrowed size relies on
    // a path whose characters each narrow to one byte, as ASCII does.
    EXPECT_EQ(length, path.size());
    EXPECT_THAT(path, ::testing::AllOf(::testing::StartsWith("/"), ::testing::EndsWith("/probe.dll")));

    // A short buffer gets as much as fits, terminated, and the buffer's size.
    WCHAR shortName[6];
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(module, shortName, 6), 6u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Six units hold five characters of the path and the terminator.
    EXPECT_EQ(wce::narrow(shortName), path.substr(0, 5));

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleFileNameW(module, name, 512), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(LoadLibraryTest, InjectedFaultFailsTheLoadWithoutRunningTheEntryPoint) {
    std::string error;
    // The spec makes the first LoadLibraryW call fail. The empty call list then shows that the
    // failure comes before the entry point runs, and the second load goes through normally.
    ASSERT_TRUE(wce::host::armFaults("LoadLibraryW:1", &error)) << error;
    EXPECT_EQ(LoadLibraryW(u"probe.dll"), nullptr);
    EXPECT_TRUE(entryCalls().empty());
    HMODULE module = LoadLibraryW(u"probe.dll");
    EXPECT_NE(module, nullptr) << "only the first call fails";
    FreeLibrary(module);
}

} // namespace
