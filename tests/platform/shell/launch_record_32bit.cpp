// Compiled for a 32-bit target only, never linked: the records the plug-in
// hands the device keep the sizes and offsets they have there. The headers'
// own assertions fire as well.
#include <stddef.h>

#include "shellapi.h"
#include "todaycmn.h"

static_assert(sizeof(void*) == 4, "compile this file for a 32-bit target");

static_assert(sizeof(SHELLEXECUTEINFOW) == 60, "the launch record is 60 bytes");
static_assert(offsetof(SHELLEXECUTEINFOW, fMask) == 4);
static_assert(offsetof(SHELLEXECUTEINFOW, hwnd) == 8);
static_assert(offsetof(SHELLEXECUTEINFOW, lpVerb) == 12);
static_assert(offsetof(SHELLEXECUTEINFOW, lpFile) == 16);
static_assert(offsetof(SHELLEXECUTEINFOW, lpParameters) == 20);
static_assert(offsetof(SHELLEXECUTEINFOW, lpDirectory) == 24);
static_assert(offsetof(SHELLEXECUTEINFOW, nShow) == 28);
static_assert(offsetof(SHELLEXECUTEINFOW, hProcess) == 56);
