// The Windows CE API as this platform provides it.
#pragma once
#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winuser.h"
#include "wingdi.h"
#include "winreg.h"
#include "winnls.h"
#ifdef __cplusplus
#include "tchar.h"
#endif
