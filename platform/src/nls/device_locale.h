// The device's user locale: one setting for the whole device, used for
// LOCALE_USER_DEFAULT and LOCALE_SYSTEM_DEFAULT alike.
#pragma once
#include "nls/locale_catalog.h"

namespace wce::nls {

// Set by the host; until then taken from LC_ALL, LC_TIME or LANG, else en-US.
LocaleName deviceLocale();
// The locale's ANSI and OEM code pages, worked out once each time the locale
// is set, for the conversions that look them up on every call.
UINT deviceAnsiCodePage();
UINT deviceOemCodePage();

} // namespace wce::nls
