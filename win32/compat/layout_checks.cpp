// The device's 32-bit record layouts, checked against what this build's
// compiler and SDK make of them: the shell and the item exchange these by
// address, so a field in another place would be read as something else.
#include <stddef.h>

#include <shellapi.h>
#include <todaycmn.h>
#include <windows.h>

static_assert(offsetof(TODAYLISTITEM, cyp) == 72, "the item descriptor's height sits at byte offset 72");
#ifndef _WIN64
static_assert(sizeof(TODAYDRAWWATERMARKINFO) == 24, "the draw-background record is 24 bytes");
static_assert(offsetof(TODAYDRAWWATERMARKINFO, rc) == 4 && offsetof(TODAYDRAWWATERMARKINFO, hwnd) == 20,
              "the draw-background record holds the DC, the rectangle at 4 and the window at 20");
static_assert(sizeof(SHELLEXECUTEINFOW) == 60, "the launch record is 60 bytes");
#endif
