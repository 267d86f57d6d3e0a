// What pimstore.dll exports by name: the class object, whether it may be
// unloaded, and its registration in the device registry.
#include <string>

#include <libical/ical.h>

#include "server/application.h"
#include "server/class_factory.h"
#include "server/store_ids.h"
#include "winbase.h"
#include "winreg.h"

namespace pim {

namespace {

// Kept for DllRegisterServer: a null handle would make GetModuleFileNameW give the path of the
// running program instead of this library.
HMODULE thisModule = nullptr;

ClassFactory<Application> factory;

// The null value name writes the key's default value. The size is in bytes and includes the
// terminator: u"ab" is stored as 6.
LONG setDefault(const std::u16string& subKey, const std::u16string& value) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    result = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return result;
}

std::u16string clsidText() {
    // A GUID in braces takes 38 characters, plus the terminator.
    WCHAR text[39] = {};
    StringFromGUID2(CLSID_PimStore, text, 39);
    return text;
}

} // namespace
} // namespace pim

extern "C" {

BOOL WINAPI DllMain(HANDLE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) pim::thisModule = static_cast<HMODULE>(module);
    // libical keeps buffers of its own; they go with the library.
    if (reason == DLL_PROCESS_DETACH) {
        icalmemory_free_ring();
        icaltimezone_free_builtin_timezones();
    }
    return TRUE;
}

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid != pim::CLSID_PimStore) return CLASS_E_CLASSNOTAVAILABLE;
    // The reference handed out counts in serverUsers(), so the library stays loaded until the
    // client releases it.
    return pim::factory.QueryInterface(iid, object);
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() { return pim::serverUsers() == 0 ? S_OK : S_FALSE; }

HRESULT STDAPICALLTYPE DllRegisterServer() {
    WCHAR path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameW(pim::thisModule, path, MAX_PATH * 4);
    // A path that does not fit is cut and reported with the full buffer size, so that length is
    // refused rather than registering a cut path.
    if (length == 0 || length >= MAX_PATH * 4) return E_UNEXPECTED;
    const std::u16string clsid = pim::clsidText();
    // COM goes from the ProgID to the class identifier and from there to the library's path; the
    // second key is written only if the first succeeded.
    LONG result = pim::setDefault(std::u16string(pim::kProgId) + u"\\CLSID", clsid);
    if (result == ERROR_SUCCESS) result = pim::setDefault(u"CLSID\\" + clsid + u"\\InprocServer32", path);
    return result == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(result);
}
}
