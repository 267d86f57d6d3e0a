// A module without an entry point or resources.
#include <windows.h>

extern "C" int WINAPI BareValue(void) { return 42; }
