// The modal windows open right now, innermost last, as the platform reports
// them opening and closing.
#pragma once
#include <algorithm>
#include <vector>

#include "windows.h"

namespace today {

class ModalTracker {
public:
    enum class Kind { Dialog, MessageBox };
    struct Modal {
        Kind kind;
        HWND window;
    };

    void opened(Kind kind, HWND window) { open_.push_back({kind, window}); }
    // A close without a window ends the innermost modal of that kind.
    void closed(Kind kind, HWND window) {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (it->kind == kind && (!window || it->window == window)) {
                open_.erase(std::next(it).base());
                return;
            }
        }
    }
    // The innermost open modal of that kind, or null.
    HWND innermost(Kind kind) const {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            if (it->kind == kind) return it->window;
        return nullptr;
    }
    bool any() const { return !open_.empty(); }
    const Modal& top() const { return open_.back(); }

private:
    std::vector<Modal> open_;
};

} // namespace today
