// A loadable library without the item entry, for the host's refusal of it.
#include <windows.h>

extern "C" int WINAPI NotAnItem(void) { return 7; }
