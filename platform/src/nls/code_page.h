// Conversions between UTF-16 and the Windows code pages, through ICU.
#pragma once
#include <windef.h>

#include <string>

namespace wce::nls {

// CP_ACP and CP_OEMCP become the device locale's pages; others stay.
UINT resolveCodePage(UINT codePage);
bool isKnownCodePage(UINT codePage);

// Characters the page cannot hold become defaultChar (the page's own, '?',
// when null), one for each UTF-16 unit, and set *usedDefault. False for an
// unknown code page.
bool encode(UINT codePage, const char16_t* text, size_t length, const char* defaultChar, std::string* out,
            bool* usedDefault);
// The same bytes as encode gives, written straight into out (length bytes,
// or none when out is null), for a text that a single-byte page holds
// character for character. False where the page is not single-byte or a
// character is not one byte of it; out may then be partly written.
bool encodeSingleBytes(UINT codePage, const char16_t* text, size_t length, char* out);
// Bytes that name no character become U+FFFD, except that the single-byte
// pages give an unassigned byte its C1 control, as Windows' tables do.
// *invalid reports either. False for an unknown code page.
bool decode(UINT codePage, const char* bytes, size_t length, std::u16string* out, bool* invalid);

} // namespace wce::nls
