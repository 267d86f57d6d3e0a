// The Windows CE API as this platform provides it.
#pragma once
#include "winbase.h"
#include "windef.h"
#include "winerror.h"
#include "wingdi.h"
#include "winnls.h"
#include "winreg.h"
#include "winuser.h"
#ifdef __cplusplus
#include "tchar.h"
#endif
