// Reads the class registrations of HKEY_CLASSES_ROOT in the device registry.
#pragma once
#include <optional>
#include <string>

#include "objbase.h"

namespace wce::com {

// The default value of HKEY_CLASSES_ROOT\<subKey>, when it is a string.
std::optional<std::u16string> classesRootDefault(const std::u16string& subKey);
// The library named by CLSID\{...}\InprocServer32.
std::optional<std::u16string> inprocServerPath(REFCLSID clsid);
std::u16string guidText(REFGUID guid);
bool parseGuid(const WCHAR* text, GUID* guid);

} // namespace wce::com
