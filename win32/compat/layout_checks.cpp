// The device's 32-bit layout of the launch record, checked against what this
// build's compiler and SDK make of it: the item hands it to the shell by
// address, so a field in another place would be read as something else. The
// Today-screen records are checked where todaycmn.h declares them.
#include <shellapi.h>
#include <windows.h>

#ifndef _WIN64
static_assert(sizeof(SHELLEXECUTEINFOW) == 60, "the launch record is 60 bytes");
#endif
