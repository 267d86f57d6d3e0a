// The device's user locale: one setting for the whole device, used for
// LOCALE_USER_DEFAULT and LOCALE_SYSTEM_DEFAULT alike.
#pragma once
#include "nls/locale_catalog.h"

namespace wce::nls {

// Set by the host; until then taken from LC_ALL, LC_TIME or LANG, else en-US.
LocaleName deviceLocale();

} // namespace wce::nls
