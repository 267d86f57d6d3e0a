/*
 * Checks per-thread COM initialisation and the task memory allocator. onNewThread plays a list of
 * threading models on a fresh thread and returns the results, so that a sequence can be written as
 * data. Tests that mix in uninitialise calls or odd arguments start their own thread. Armed faults
 * reach calls made on those threads too, so each test that arms one disarms it again.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "objbase.h"
#include "wce/host.h"

namespace {

// Each sequence runs on a thread of its own, so it starts uninitialised.
std::vector<HRESULT> onNewThread(const std::vector<DWORD>& models) {
    // The thread writes to this local by reference, which works because join() finishes before the
    // return.
    std::vector<HRESULT> results;
    std::thread([&] {
        for (DWORD model : models)
            results.push_back(CoInitializeEx(nullptr, model));
        // S_FALSE is a success and needs its own uninitialise, while a refused model does not: mt,
        // sta, mt gives three results but two uninitialise calls.
        for (HRESULT result : results)
            if (SUCCEEDED(result)) CoUninitialize();
    }).join();
    return results;
}

TEST(CoInitializeEx, FirstCallOnAThreadIsOkLaterOnesFalseOtherModelRefused) {
    const DWORD mt = COINIT_MULTITHREADED, sta = COINIT_APARTMENTTHREADED;
    struct Case {
        std::vector<DWORD> calls;
        std::vector<HRESULT> expected;
    } cases[] = {
        {{mt}, {S_OK}},
        {{mt, mt, mt}, {S_OK, S_FALSE, S_FALSE}},
        {{mt, sta, mt}, {S_OK, RPC_E_CHANGED_MODE, S_FALSE}},
        {{sta, mt, sta}, {S_OK, RPC_E_CHANGED_MODE, S_FALSE}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(onNewThread(c.calls), c.expected);
}

TEST(CoInitializeEx, EachThreadCountsOnItsOwn) {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // This thread is still initialised here, so a count shared between threads would give S_FALSE
    // instead.
    EXPECT_EQ(onNewThread({COINIT_MULTITHREADED}), std::vector<HRESULT>{S_OK});
    CoUninitialize();
}

TEST(CoInitializeEx, BalancedUninitialiseStartsTheThreadAfresh) {
    std::vector<HRESULT> results;
    std::thread([&] {
        results.push_back(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        results.push_back(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        CoUninitialize();
        // Still initialised once: the model stays fixed.
        results.push_back(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        // Two successful calls less one uninitialise left a count of one, and the refused call
        // added nothing, so this brings it to zero.
        CoUninitialize();
        // An extra uninitialise is ignored.
        CoUninitialize();
        // S_OK for the other model shows that the count is back at zero and the old model
        // forgotten.
        results.push_back(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        CoUninitialize();
    }).join();
    EXPECT_EQ(results, (std::vector<HRESULT>{S_OK, S_FALSE, RPC_E_CHANGED_MODE, S_OK}));
}

TEST(CoInitializeEx, ReservedArgumentMustBeNull) {
    int reserved = 0;
    std::thread([&] { EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG); }).join();
}

TEST(CoInitializeEx, InjectedFaultFailsOnlyTheArmedCall) {
    std::string error;
    // The suffix picks the first call; the second must then give S_OK, where S_FALSE would mean
    // the failed one was counted.
    ASSERT_TRUE(wce::host::armFaults("CoInitializeEx:1", &error)) << error;
    std::vector<HRESULT> results = onNewThread({COINIT_MULTITHREADED, COINIT_MULTITHREADED});
    wce::host::disarmFaults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(FAILED(results[0])) << std::hex << results[0];
    EXPECT_EQ(results[1], S_OK) << "the failed call must not count as an initialisation";
}

TEST(CoTaskMem, AllocatesWritableBlocksIncludingEmptyOnes) {
    for (SIZE_T size : {SIZE_T(0), SIZE_T(1), SIZE_T(4096)}) {
        auto* block = static_cast<unsigned char*>(CoTaskMemAlloc(size));
        ASSERT_NE(block, nullptr) << "size " << size;
        // Touches every byte asked for; for size 0 the loop does nothing, and the block need only
        // be non-null and freeable.
        for (SIZE_T i = 0; i < size; ++i)
            block[i] = 0xA5;
        CoTaskMemFree(block);
    }
    CoTaskMemFree(nullptr);
    std::string error;
    // Without a number the fault applies to every call until it is disarmed.
    ASSERT_TRUE(wce::host::armFaults("CoTaskMemAlloc", &error)) << error;
    EXPECT_EQ(CoTaskMemAlloc(16), nullptr);
    wce::host::disarmFaults();
}

} // namespace
