// A module whose entry point reports to the test program that loads it.
#include <windows.h>

// Defined by the loader tests' program: records the call and gives the
// answer the entry point returns.
extern "C" BOOL probeEntryCalled(HANDLE instance, DWORD reason);

extern "C" BOOL WINAPI DllMain(HANDLE instance, DWORD reason, LPVOID) {
    return probeEntryCalled(instance, reason);
}

extern "C" int WINAPI ProbeItem(void) { return 240; }
extern "C" int WINAPI ProbeAdd(int a, int b) { return a + b; }
extern "C" const char* WINAPI ProbeName(void) { return "probe"; }
