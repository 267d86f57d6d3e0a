// ICU date and time patterns rewritten in Windows picture syntax.
#pragma once
#include <string>

namespace wce::nls {

// "h:mm:ss a" becomes "h:mm:ss tt", "d.M.y" becomes "d.M.yyyy", "EEEE" becomes
// "dddd". Quoted literals keep their quotes (both syntaxes quote the same
// way); time-zone and other fields Windows pictures cannot show are dropped
// with the blanks around them.
std::u16string windowsPicture(const std::u16string& icuPattern);

} // namespace wce::nls
