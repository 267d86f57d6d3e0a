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
// Counts the times the locale was set, so that what is worked out from it can
// be kept until it changes.
unsigned deviceLocaleGeneration();

} // namespace wce::nls
