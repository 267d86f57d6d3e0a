// The Windows Mobile shell's dialog helpers.
#pragma once
#include "windef.h"

#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

typedef struct tagSHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

#ifdef __cplusplus
extern "C" {
#endif
// SHIDIF_SIZEDLGFULLSCREEN sizes the dialog to the screen below the title bar;
// SHIDIF_DONEBUTTON gives its caption a Done button that sends WM_COMMAND IDOK.
BOOL WINAPI SHInitDialog(PSHINITDLGINFO info);
#ifdef __cplusplus
}
#endif
