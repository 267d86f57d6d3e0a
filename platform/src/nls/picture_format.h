// Times and dates written after a Windows picture. Shared by GetTimeFormatW,
// GetDateFormatW and VarBstrFromDate, which must not count as calls of the
// first two.
#pragma once
#include <windef.h>

#include <string>

#include "nls/locale_texts.h"

namespace wce::nls {

// flags: the TIME_* flags. picture null: the locale's time format. False
// with ERROR_INVALID_PARAMETER in *error for a time that does not exist.
bool formatTime(const LocaleTexts& locale, DWORD flags, const SYSTEMTIME& time, const WCHAR* picture,
                std::u16string* out, DWORD* error);
// picture null: the short date, or with DATE_LONGDATE the long one. The
// date must be valid (its day of week is recomputed, not read).
bool formatDate(const LocaleTexts& locale, DWORD flags, const SYSTEMTIME& date, const WCHAR* picture,
                std::u16string* out, DWORD* error);

} // namespace wce::nls
