/*
 * Loads an item library, gets its entry point by ordinal and keeps the one descriptor that the
 * library and the host share. load must succeed before create can yield a window, and the window
 * must be gone before unload, because its code lives in the library.
 */
#include "item_host.h"

#include <filesystem>

#include "utf.h"

namespace today {

ItemHost::~ItemHost() {
    destroyWindow();
    unload();
}

bool ItemHost::load(const std::string& path, std::string* error) {
    path_ = path;
    const WideString widePath = toUtf16(path);
    module_ = LoadLibraryW(widePath.c_str());
    if (!module_) {
        std::error_code ec;
        *error = std::filesystem::exists(path, ec)
                     ? "cannot load the plug-in " + path + " (error " + std::to_string(GetLastError()) + ")"
                     : "cannot load the plug-in " + path + ": no such file";
        return false;
    }
    FARPROC entry = GetProcAddress(module_, MAKEINTRESOURCEA(ORDINAL_INITIALIZECUSTOMITEM));
    if (!entry) {
        *error = "the plug-in " + path + " has no export ordinal 240";
        // Leaves no half-loaded state behind: module and entry point are both null again.
        unload();
        return false;
    }
    // Through the generic function pointer type: the export is called with its real signature.
    initialize_ = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(reinterpret_cast<void (*)()>(entry));
    return true;
}

HWND ItemHost::create(HWND parent) {
    destroyWindow();
    descriptor_ = TODAYLISTITEM{};
    // Uses the file name without extension, so /p/VarnoToday.dll gives VarnoToday. Cutting at
    // MAX_ITEMNAME - 1 keeps a final zero from the cleared descriptor.
    const WideString name = toUtf16(std::filesystem::path(path_).stem().string()).substr(0, MAX_ITEMNAME - 1);
    std::copy(name.begin(), name.end(), descriptor_.szName);
    window_ = initialize_ ? initialize_(&descriptor_, parent) : nullptr;
    return window_;
}

bool ItemHost::destroyWindow() {
    if (!window_) return true;
    // A window that is already gone counts as destroyed. On failure the handle is kept so the
    // caller can try again.
    if (IsWindow(window_) && !DestroyWindow(window_)) return false;
    window_ = nullptr;
    return true;
}

void ItemHost::unload() {
    initialize_ = nullptr;
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
}

LRESULT ItemHost::queryRefresh() {
    // Sends the descriptor's address, so the item can write into it and height() then reads the
    // new value.
    return SendMessageW(window_, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&descriptor_), 0);
}

LRESULT ItemHost::clearCache() {
    return SendMessageW(window_, WM_TODAYCUSTOM_CLEARCACHE, reinterpret_cast<WPARAM>(&descriptor_), 0);
}

} // namespace today
