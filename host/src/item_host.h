// One Today item library: loading it, asking it for its window through
// export 240, and the host's own messages to that window.
#pragma once
#include <string>

#include "todaycmn.h"
#include "windows.h"

namespace today {

class ItemHost {
public:
    ItemHost() = default;
    ItemHost(const ItemHost&) = delete;
    ItemHost& operator=(const ItemHost&) = delete;
    ~ItemHost();

    // False with a message when the library cannot be loaded or lacks export 240.
    bool load(const std::string& path, std::string* error);
    // Calls export 240 with a fresh descriptor; the old window, if any, is
    // destroyed first. A null result means the item has no window.
    HWND create(HWND parent);
    // The host owns the item windows; they go before the library does.
    bool destroyWindow();
    void unload();

    // 1267: the reply; when it is non-zero the descriptor holds the new height.
    LRESULT queryRefresh();
    LRESULT clearCache();

    HWND window() const { return window_; }
    HMODULE module() const { return module_; }
    int height() const { return int(descriptor_.cyp); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    HMODULE module_ = nullptr;
    PFNCUSTOMINITIALIZEITEM initialize_ = nullptr;
    TODAYLISTITEM descriptor_{};
    HWND window_ = nullptr;
};

} // namespace today
