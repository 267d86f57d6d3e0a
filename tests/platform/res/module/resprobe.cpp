// A module that carries resources and nothing else worth calling.
#include <windows.h>

extern "C" int WINAPI ResProbeItem(void) { return 240; }
