// LoadLibraryW, FreeLibrary, GetProcAddress and GetModuleFileNameW over ELF
// libraries built by wce_add_module.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "fault/fault.h"
#include "library_path.h"
#include "module.h"
#include "wce/host.h"
#include "windows.h"

namespace wce::loader {

namespace {
// Held across entry-point calls, like the Windows loader lock: an entry point
// may load or free libraries itself, on the same thread.
std::recursive_mutex& loaderMutex() {
    // Allocated once and never freed, so it is still usable while static destructors run at exit.
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

// Handles of the open modules in load order, read and changed under loaderMutex. openLibrary
// searches it to recognise a library that is already loaded.
std::vector<HMODULE>& loadedModules() {
    static auto* modules = new std::vector<HMODULE>;
    return *modules;
}

Module* findModule(HMODULE handle) { return HandleTable::instance().get<Module>(handle); }

// Why the thread's last LoadLibraryW failed, in words; Windows tells only
// the error code.
std::string& loadProblem() {
    thread_local std::string problem;
    return problem;
}

// The dynamic linker's complaint without the path it starts with, and a file
// that is no library at all said as what it means here.
std::string linkerProblem(const std::string& path) {
    const char* said = dlerror();
    std::string text = said ? said : "";
    if (text.rfind(path + ": ", 0) == 0) text.erase(0, path.size() + 2);
    if (text.find("invalid ELF header") != std::string::npos ||
        text.find("file too short") != std::string::npos)
        return "not a module of this platform: no export table (not a shared library)";
    return text.empty() ? "the dynamic linker cannot load it" : text;
}

bool fileExists(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a regular file counts, while a directory does not.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "\dir\lib.dll" lives in the device's file system; ".." may not climb out of it.
bool devicePath(const std::string& name, std::string* path) {
    // With /data as the device directory, "\app\x.dll" becomes /data/fs/app/x.dll. Without a
    // device directory there is nothing to map to, and the load ends as module not found.
    std::string device = host::deviceDirectory();
    if (device.empty()) return false;
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\') c = '/';
    // The added slashes let a ".." at the end match too: "\a\.." is tested as "//a/../". A name
    // such as "a..b" passes. Backslashes must already be converted, as only forward slashes are
    // looked for.
    if (("/" + relative + "/").find("/../") != std::string::npos) return false;
    *path = device + "/fs" + relative;
    return true;
}

// The descriptor must be the library's own, not one that dlsym found in a
// library it depends on.
const ModuleDescriptor* ownDescriptor(void* library) {
    void* symbol = dlsym(library, kDescriptorSymbol);
    if (!symbol) return nullptr;
    struct link_map* own = nullptr;
    struct link_map* holder = nullptr;
    Dl_info info;
    if (dlinfo(library, RTLD_DI_LINKMAP, &own) != 0) return nullptr;
    // dladdr1 reports the link map of the object holding the symbol, which must be the map behind
    // this very handle.
    if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) || holder != own)
        return nullptr;
    auto* descriptor = static_cast<const ModuleDescriptor*>(symbol);
    // Checked before any other field is used, since a different version may lay the descriptor out
    // differently.
    if (descriptor->magic != kDescriptorMagic || descriptor->version != kDescriptorVersion) return nullptr;
    return descriptor;
}

std::string absolutePath(const std::string& path) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer)) return buffer;
    // A plain name found on the linker's search path may not resolve from the working directory;
    // it is then kept as given.
    return path;
}

HMODULE openLibrary(const std::string& name) {
    std::vector<std::string> candidates;
    if (!name.empty() && name[0] == '\\') {
        std::string path;
        if (devicePath(name, &path)) candidates.push_back(path);
    } else {
        std::string hostName = name;
        for (char& c : hostName)
            if (c == '\\') c = '/';
        candidates = libraryCandidates(hostName);
    }

    void* library = nullptr;
    bool anyFile = false;
    std::string loadedPath, problem;
    for (const std::string& candidate : candidates) {
        bool isFile = fileExists(candidate);
        anyFile = anyFile || isFile;
        // A plain name the dynamic linker finds on its own search path has no file here.
        if (!isFile && candidate.find('/') != std::string::npos) continue;
        library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library) {
            loadedPath = candidate;
            break;
        }
        if (isFile && problem.empty()) problem = linkerProblem(candidate);
    }
    if (!library) {
        loadProblem() = anyFile ? problem : "no such file";
        SetLastError(anyFile ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }

    // dlopen hands out one handle per library, so a second load is found by it.
    for (HMODULE handle : loadedModules()) {
        Module* module = findModule(handle);
        if (module && module->library == library) {
            dlclose(library);
            ++module->references;
            return handle;
        }
    }

    const ModuleDescriptor* descriptor = ownDescriptor(library);
    if (!descriptor) {
        dlclose(library);
        loadProblem() = "not a module of this platform: no export table (a shared library without the module "
                        "descriptor that wce_add_module builds in)";
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }

    auto object = std::make_unique<Module>();
    object->library = library;
    object->descriptor = descriptor;
    object->path = absolutePath(loadedPath);
    object->references = 1;
    // The entry point already gets the handle and may use it (resources), so
    // the module is registered before it runs.
    auto handle = static_cast<HMODULE>(HandleTable::instance().add(std::move(object)));
    loadedModules().push_back(handle);
    if (descriptor->entry && !descriptor->entry(handle, DLL_PROCESS_ATTACH, nullptr)) {
        // As on Windows, a refused attach is followed by the detach call.
        descriptor->entry(handle, DLL_PROCESS_DETACH, nullptr);
        std::erase(loadedModules(), handle);
        HandleTable::instance().remove(handle, HandleKind::Module);
        dlclose(library);
        loadProblem() = "its DllMain refused DLL_PROCESS_ATTACH";
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return handle;
}

// Looks an export up by name or, when name is null, by ordinal. The table is scanned in order, so
// the first match wins.
FARPROC findExport(HMODULE handle, const char* name, uintptr_t ordinal) {
    std::lock_guard lock(loaderMutex());
    Module* module = findModule(handle);
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const ModuleDescriptor* descriptor = module->descriptor;
    for (uint32_t i = 0; i < descriptor->exportCount; ++i) {
        const ModuleExport& entry = descriptor->exports[i];
        // Exports without a name can be reached by ordinal only.
        bool match = name ? entry.name && std::strcmp(entry.name, name) == 0 : entry.ordinal == ordinal;
        if (match) return reinterpret_cast<FARPROC>(entry.address);
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}
} // namespace

std::shared_ptr<ResourceCache> moduleResourceCache(HMODULE handle, ResourceCacheMaker make) {
    std::lock_guard lock(loaderMutex());
    Module* module = findModule(handle);
    if (!module) return nullptr;
    // Made on first use and under the lock, so two threads asking at once share one cache.
    if (!module->resourceCache)
        module->resourceCache = make(module->descriptor->resources, module->descriptor->resourceSize);
    return module->resourceCache;
}

} // namespace wce::loader

namespace wce::host {
std::string lastLoadProblem() { return loader::loadProblem(); }
} // namespace wce::host

using namespace wce::loader;
using wce::HandleKind;
using wce::HandleTable;

extern "C" {

HMODULE WINAPI LoadLibraryW(LPCWSTR fileName) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard lock(loaderMutex());
    loadProblem().clear();
    return openLibrary(wce::narrow(fileName));
}

BOOL WINAPI FreeLibrary(HMODULE handle) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(loaderMutex());
    Module* module = findModule(handle);
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--module->references > 0) return TRUE;
    // Runs while the handle is still registered, so the entry point can use it during detach.
    if (module->descriptor->entry) module->descriptor->entry(handle, DLL_PROCESS_DETACH, nullptr);
    // Copied out because the Module may be gone after remove, and dlclose has to come last.
    void* library = module->library;
    std::erase(loadedModules(), handle);
    HandleTable::instance().remove(handle, HandleKind::Module);
    dlclose(library);
    return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // An ordinal travels in the pointer value itself, with nothing above the low 16 bits. A null
    // name is therefore looked up as ordinal 0.
    if (IS_INTRESOURCE(procName)) return findExport(module, nullptr, reinterpret_cast<uintptr_t>(procName));
    return findExport(module, procName, 0);
}

FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR procName) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (IS_INTRESOURCE(procName)) return findExport(module, nullptr, reinterpret_cast<uintptr_t>(procName));
    // The narrowed string is a temporary that lives until findExport returns, so the pointer stays
    // valid throughout the search.
    return findExport(module, wce::narrow(procName).c_str(), 0);
}

DWORD WINAPI GetModuleFileNameW(HMODULE handle, LPWSTR fileName, DWORD size) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::string path;
    // A null handle means the running program, which is not in the module list.
    if (!handle) {
        path = executablePath();
    } else {
        // Held while the path is copied, so another thread cannot free the module meanwhile.
        std::lock_guard lock(loaderMutex());
        Module* module = findModule(handle);
        if (!module) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        path = module->path;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::u16string wide = wce::widen(path);
    // A short buffer gets the truncated, terminated name and the buffer's size
    // as the result, as on Windows Vista and later.
    if (wide.size() >= size) {
        // size counts WCHARs including the terminator. A 10-unit name in a buffer of 10 is cut to
        // 9 units plus the terminator, and the result is 10.
        std::memcpy(fileName, wide.data(), (size - 1) * sizeof(WCHAR));
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, wide.data(), wide.size() * sizeof(WCHAR));
    fileName[wide.size()] = 0;
    // The length leaves out the terminator, so a nonzero result below size means the whole name
    // fitted.
    return static_cast<DWORD>(wide.size());
}

} // extern "C"
