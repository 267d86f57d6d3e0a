// Carries the bitmaps of the paint benchmark; nothing in it is called.
#include <windows.h>

extern "C" int WINAPI PaintBenchItem(void) { return 240; }
