// The formatting engine behind swprintf, _snwprintf and wsprintfW, with the
// Windows runtime's conventions: %s and %c take wide arguments, %hs, %S, %hc
// and %C narrow ones; "l" is 32 bits wide; %p prints the pointer's hex digits
// in full; exponents have three digits.
#pragma once
#include <stdarg.h>

#include <string>

#include "windef.h"

namespace wce::crt {

struct FormatOptions {
    bool floatingPoint = true; // wsprintfW has none: %f and its kin print the letter
};

std::u16string formatWide(const WCHAR* format, va_list args, FormatOptions options = {});

} // namespace wce::crt
