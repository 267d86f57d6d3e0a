#include "desktop_window_module.h"

#include <dlfcn.h>
#include <filesystem>

namespace today {

DesktopWindow* desktopWindow(const std::string& directory, std::string* error) {
    static std::unique_ptr<DesktopWindow> window;
    static std::string failure;
    if (window) return window.get();
    if (failure.empty()) {
        const std::string path = (std::filesystem::path(directory) / kDesktopWindowModule).string();
        // The module stays loaded to the end of the process: SDL and the
        // libraries it brings leave handlers behind that must not outlive
        // their code.
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
            auto factory = reinterpret_cast<DesktopWindowFactory>(dlsym(module, kDesktopWindowFactory));
            if (factory) window.reset(factory(kDesktopWindowInterface));
            if (!window) failure = path + " is not the window module of this today-host; build it again";
        } else {
            std::error_code ec;
            failure = std::filesystem::exists(path, ec)
                          ? std::string("cannot load the window module: ") + dlerror()
                          : "this today-host was built without SDL2, so it has no --window (install "
                            "libsdl2-dev and build again)";
        }
    }
    *error = failure;
    return window.get();
}

} // namespace today
