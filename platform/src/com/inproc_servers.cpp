// In-process servers: the library named in the registry is loaded once per
// process and kept until CoFreeUnusedLibraries finds it unused or the last
// initialised thread calls CoUninitialize.
#include <map>
#include <mutex>
#include <string>

#include "apartment.h"
#include "class_registry.h"
#include "fault/fault.h"
#include "objbase.h"
#include "winbase.h"

namespace wce::com {

namespace {
// Guards the map of loaded libraries. Like the map, it is never destroyed, so it stays usable
// while the process exits.
std::mutex& serverMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
// Exports come back as FARPROC; going through void(*)() keeps the compiler
// from treating the cast as a mistake.
template <class Function> Function exported(HMODULE module, const WCHAR* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddressW(module, name)));
}

std::map<std::u16string, HMODULE>& servers() {
    static auto* loaded = new std::map<std::u16string, HMODULE>;
    return *loaded;
}

// The map is keyed by the registered path, not by class, so two classes naming the same path share
// one handle and one LoadLibraryW call.
HRESULT serverModule(REFCLSID clsid, HMODULE* module) {
    auto path = inprocServerPath(clsid);
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    // Held across both the search and the load, so two threads asking for the same library can't
    // each load it and overwrite the other's handle.
    std::lock_guard lock(serverMutex());
    auto found = servers().find(*path);
    if (found != servers().end()) {
        *module = found->second;
        return S_OK;
    }
    HMODULE loaded = LoadLibraryW(path->c_str());
    if (!loaded) return CO_E_DLLNOTFOUND;
    servers()[*path] = loaded;
    *module = loaded;
    return S_OK;
}

HRESULT classObject(REFCLSID clsid, DWORD context, REFIID iid, LPVOID* object) {
    // Checked before any registry access, so a thread that hasn't called CoInitializeEx loads
    // nothing.
    if (!threadInitialised()) return CO_E_NOTINITIALIZED;
    // Context is a bit mask: other server kinds may be requested too, but without the in-process
    // bit there is nothing to offer.
    if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    HMODULE module = nullptr;
    HRESULT result = serverModule(clsid, &module);
    if (FAILED(result)) return result;
    auto getClassObject = exported<LPFNGETCLASSOBJECT>(module, u"DllGetClassObject");
    // The library stays in the map even without this export, and later requests fail the same way
    // without reloading it.
    if (!getClassObject) return CO_E_ERRORINDLL;
    result = getClassObject(clsid, iid, object);
    // Clears whatever a failing server may have left in the output.
    if (FAILED(result)) *object = nullptr;
    return result;
}

bool canUnload(HMODULE module) {
    auto canUnloadNow = exported<LPFNCANUNLOADNOW>(module, u"DllCanUnloadNow");
    // A missing export counts as a refusal, so such a library stays loaded.
    return canUnloadNow && canUnloadNow() == S_OK;
}
} // namespace

// Frees the libraries without asking DllCanUnloadNow, unlike CoFreeUnusedLibraries. The map is
// emptied by a swap under the lock and the handles are freed after it is released, because
// unloading runs the library's own code, which could call back into functions that take this
// mutex.
void releaseAllServers() {
    std::map<std::u16string, HMODULE> loaded;
    {
        std::lock_guard lock(serverMutex());
        loaded.swap(servers());
    }
    for (auto& [path, module] : loaded)
        FreeLibrary(module);
}

} // namespace wce::com

extern "C" {

HRESULT WINAPI CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID iid, LPVOID* object) {
    if (WCE_FAULT()) {
        if (object) *object = nullptr;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return E_OUTOFMEMORY;
    }
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    return wce::com::classObject(clsid, context, iid, object);
}

HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object) {
    if (WCE_FAULT()) {
        if (object) *object = nullptr;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return E_OUTOFMEMORY;
    }
    if (!object) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    // Asks for the class factory first, which then creates the object with the interface the
    // caller wanted.
    HRESULT result =
        wce::com::classObject(clsid, context, IID_IClassFactory, reinterpret_cast<LPVOID*>(&factory));
    if (FAILED(result)) return result;
    // Covers a server that reports success but supplies no factory.
    if (!factory) return E_UNEXPECTED;
    result = factory->CreateInstance(outer, iid, object);
    // The factory reference is ours and is dropped whether or not creation succeeded; the new
    // object holds its own.
    factory->Release();
    if (FAILED(result)) *object = nullptr;
    return result;
}

// Libraries that answer DllCanUnloadNow with S_OK are freed; the others,
// and those without the export, stay.
void WINAPI CoFreeUnusedLibraries(void) {
    if (WCE_FAULT()) return;
    std::map<std::u16string, HMODULE> unused;
    {
        std::lock_guard lock(wce::com::serverMutex());
        auto& loaded = wce::com::servers();
        for (auto it = loaded.begin(); it != loaded.end();) {
            if (wce::com::canUnload(it->second)) {
                // The entry is copied before erase destroys it, and erase returns the next valid
                // position.
                unused.insert(*it);
                it = loaded.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The handles are already out of the map, so later requests load the library afresh, and
    // unloading happens without the lock.
    for (auto& [path, module] : unused)
        FreeLibrary(module);
}
}
