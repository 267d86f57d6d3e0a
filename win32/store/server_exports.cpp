// What the Win32 pimstore.dll exports: the class object, whether it may be
// unloaded, and its registration under the ProgID in the system's registry.
#include <string>

#include <windows.h>

#include "server/class_factory.h"
#include "server/store_ids.h"
#include "store_objects.h"

namespace win32store {
namespace {

HMODULE thisModule = nullptr;

pim::ClassFactory<Application> factory;

LONG setValue(const std::wstring& subKey, const WCHAR* name, const std::wstring& value) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            DWORD((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return result;
}

} // namespace
} // namespace win32store

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) win32store::thisModule = module;
    return TRUE;
}

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid != pim::CLSID_PimStore) return CLASS_E_CLASSNOTAVAILABLE;
    return win32store::factory.QueryInterface(iid, object);
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() { return pim::serverUsers() == 0 ? S_OK : S_FALSE; }

HRESULT STDAPICALLTYPE DllRegisterServer() {
    WCHAR path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameW(win32store::thisModule, path, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4) return E_UNEXPECTED;
    WCHAR clsid[39] = {};
    StringFromGUID2(pim::CLSID_PimStore, clsid, 39);
    const std::wstring progId = reinterpret_cast<const WCHAR*>(pim::kProgId);
    const std::wstring server = std::wstring(L"CLSID\\") + clsid + L"\\InprocServer32";
    LONG result = win32store::setValue(progId + L"\\CLSID", nullptr, clsid);
    if (result == ERROR_SUCCESS) result = win32store::setValue(server, nullptr, path);
    // Without a threading model COM would create the objects in the process's
    // main single-threaded apartment and hand the item, which runs in the
    // multithreaded one, a proxy that this server has no marshalling for.
    if (result == ERROR_SUCCESS) result = win32store::setValue(server, L"ThreadingModel", L"Both");
    return result == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(result);
}
}
