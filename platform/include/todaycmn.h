// The Today-screen host's contract with its item libraries.
#pragma once
#include "windef.h"
#include "winuser.h"
#include <stddef.h>
#include <stdint.h>

#define MAX_ITEMNAME 32

#define WM_TODAYCUSTOM_CLEARCACHE (WM_USER + 242)        // 1266
#define WM_TODAYCUSTOM_QUERYREFRESHCACHE (WM_USER + 243) // 1267
// The selection messages: wParam is the key that brought the selection
// (VK_UP, VK_DOWN, or 0 when not a key), then the navigation key pressed
// on the selected item, then VK_RETURN for the action key; lParam is 0.
#define WM_TODAYCUSTOM_RECEIVEDSELECTION (WM_USER + 244) // 1268
#define WM_TODAYCUSTOM_LOSTSELECTION (WM_USER + 245)     // 1269
#define WM_TODAYCUSTOM_USERNAVIGATION (WM_USER + 246)    // 1270
#define WM_TODAYCUSTOM_ACTION (WM_USER + 247)            // 1271
#define TODAYM_GETCOLOR (WM_USER + 100)                  // 1124
#define TODAYM_DRAWWATERMARK (WM_USER + 101)             // 1125

#define TODAYCOLOR_TEXT 0x10000004
#define TODAYCOLOR_HIGHLIGHT 0x10000022
#define TODAYCOLOR_HIGHLIGHTEDTEXT 0x10000023

// The export ordinal of the item-initialisation entry.
#define ORDINAL_INITIALIZECUSTOMITEM 240

typedef enum _TODAYLISTITEMTYPE {
    tlitOwnerInfo = 0,
    tlitAppointments,
    tlitMail,
    tlitTasks,
    tlitCustom,
    tlitNil
} TODAYLISTITEMTYPE;

typedef struct _TODAYLISTITEM {
    WCHAR szName[MAX_ITEMNAME];
    TODAYLISTITEMTYPE tlit;
    DWORD dwOrderNo;
    DWORD cyp; // the item's height, written by the item on WM_TODAYCUSTOM_QUERYREFRESHCACHE
    BOOL fEnabled;
    BOOL fOptions;
    DWORD grflags;
    WCHAR szDLLPath[MAX_PATH];
    HINSTANCE hinstDLL;
    HWND hwndCustom;
    BOOL fSizeOnDraw;
    BYTE* prgbCachedData;
    DWORD cbCachedData;
} TODAYLISTITEM, *PTODAYLISTITEM;

typedef struct {
    HDC hdc;
    RECT rc;
    HWND hwnd;
} TODAYDRAWWATERMARKINFO;

// The name takes 64 bytes (32 code units of 2), the enum 4 and dwOrderNo 4, which puts cyp at 72
// whatever the pointer size, as no pointer comes before it. Changing MAX_ITEMNAME or an earlier
// field stops the build here.
static_assert(offsetof(TODAYLISTITEM, cyp) == 72, "the height field sits at byte offset 72");
#if UINTPTR_MAX == 0xFFFFFFFFu
// With 4-byte pointers hdc ends at 4, the four LONGs of rc fill 16 bytes up to 20, and hwnd brings
// the total to 24. Pointers of 8 bytes shift these offsets, hence the check on 32-bit targets
// alone.
static_assert(offsetof(TODAYDRAWWATERMARKINFO, rc) == 4, "draw-background record: rectangle at 4");
static_assert(offsetof(TODAYDRAWWATERMARKINFO, hwnd) == 20, "draw-background record: window at 20");
static_assert(sizeof(TODAYDRAWWATERMARKINFO) == 24, "draw-background record is 24 bytes");
#endif

typedef HWND(WINAPI* PFNCUSTOMINITIALIZEITEM)(TODAYLISTITEM* item, HWND parent);
