// A test window class whose procedure the test supplies, and the clean-up
// that keeps every test from leaking windows into the next.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "gdi/surface.h"
#include "wce/host.h"
#include "windows.h"

namespace usertest {

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// The procedure of the test class: the current test's handler, else default processing.
inline Handler& handler() {
    static Handler h;
    return h;
}
inline LRESULT CALLBACK testProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (handler()) return handler()(w, m, wp, lp);
    return DefWindowProcW(w, m, wp, lp);
}

class UserTest : public ::testing::Test {
protected:
    static constexpr LPCWSTR kClass = u"UserTestWindow";
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(0x1000);

    void SetUp() override {
        wce::host::setScreen(240, 320, 96);
        WNDCLASSW wc{};
        wc.lpfnWndProc = testProc;
        wc.hInstance = instance;
        wc.hbrBackground = HBRUSH(GetStockObject(NULL_BRUSH));
        wc.lpszClassName = kClass;
        ASSERT_NE(RegisterClassW(&wc), 0) << "error " << GetLastError();
        handler() = nullptr;
    }
    void TearDown() override {
        handler() = nullptr;
        for (HWND w : windows)
            if (IsWindow(w)) DestroyWindow(w);
        UnregisterClassW(kClass, instance);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        wce::host::setEventSink(nullptr);
        for (const auto& live : wce::HandleTable::instance().live())
            ADD_FAILURE() << "left alive: " << wce::handleKindName(live.kind) << " " << live.description;
    }
    HWND make(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, int id = 0,
              LPCWSTR text = u"") {
        HWND made = CreateWindowExW(0, kClass, text, style, x, y, w, h, parent, HMENU(intptr_t(id)), instance,
                                    nullptr);
        if (made) windows.push_back(made);
        return made;
    }
    // Delivers what is queued, paints included, as an application's loop would.
    void pump() {
        MSG msg;
        for (int guard = 0; guard < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    std::vector<HWND> windows;
};

inline std::string rectText(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

} // namespace usertest
