// What pimstore.dll exports by name: the class object, whether it may be
// unloaded, and its registration in the device registry.
#include <string>

#include <libical/ical.h>

#include "server/application.h"
#include "server/store_ids.h"
#include "winbase.h"
#include "winreg.h"

namespace pim {

std::atomic<long>& serverUsers() {
    static std::atomic<long> users{0};
    return users;
}

namespace {

HMODULE thisModule = nullptr;

class ApplicationFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One factory lives as long as the library; its references count as
    // users of the server.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++serverUsers()); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--serverUsers()); }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* application = new Application;
        HRESULT result = application->QueryInterface(iid, object);
        application->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        lock ? ++serverUsers() : --serverUsers();
        return S_OK;
    }
};

ApplicationFactory factory;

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
    return pim::factory.QueryInterface(iid, object);
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() { return pim::serverUsers() == 0 ? S_OK : S_FALSE; }

HRESULT STDAPICALLTYPE DllRegisterServer() {
    WCHAR path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameW(pim::thisModule, path, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4) return E_UNEXPECTED;
    const std::u16string clsid = pim::clsidText();
    LONG result = pim::setDefault(std::u16string(pim::kProgId) + u"\\CLSID", clsid);
    if (result == ERROR_SUCCESS) result = pim::setDefault(u"CLSID\\" + clsid + u"\\InprocServer32", path);
    return result == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(result);
}
}
