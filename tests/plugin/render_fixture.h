// The calendar item painting into a 32-bpp surface of the test's own: the
// built VarnoToday.dll supplies the resources (bitmaps, icons), the item
// itself is the one of the linked code, so its lists and fields can be set
// and read. en-US, UTC, a 240 x 320 screen at 96 dpi and the default settings
// unless a test says otherwise.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/appointment_loading.h"
#include "render/paint_layout.h"
#include "settings/item_settings.h"
#include "shell/calendar_item.h"
#include "shell/plugin_state.h"
#include "temp_device.h"
#include "wce/host.h"

#include "../platform/gdi/gdi_test_support.h"

namespace rendertest {

using gditest::hex;
using gditest::pixelIs;
// A top-down 32-bpp DIB section in a memory DC, pixels 0x00RRGGBB.
using Surface = gditest::Canvas;

// 0xRRGGBB of a COLORREF (0x00BBGGRR).
constexpr uint32_t rgbOf(COLORREF colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// Pixels of the given colour inside [left, right) x [top, bottom).
inline int countColour(const Surface& surface, int left, int top, int right, int bottom, uint32_t rgb) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (surface.at(x, y) == rgb) ++n;
    return n;
}

inline std::set<uint64_t> liveIds() {
    std::set<uint64_t> ids;
    for (const auto& object : wce::host::liveObjects())
        ids.insert(object.id);
    return ids;
}

inline std::string liveSince(const std::set<uint64_t>& before) {
    std::string text;
    for (const auto& object : wce::host::liveObjects())
        if (!before.count(object.id)) text += object.kind + " " + object.description + "; ";
    return text;
}

// Colours of the pictures, RRGGBB.
namespace Colours {
constexpr uint32_t markLow = 0xFFE62E, markMid = 0xF8A746, markHigh = 0xF05B45;
constexpr uint32_t todayNoneBorder = 0x447296, todayBorder = 0x3B6392;
constexpr uint32_t todayNone = 0xD7D7D7, todayLow = 0xFFE739, todayMid = 0xF9AC50, todayHigh = 0xF1644F;
// The month picture's cells, above and below its diagonal, and its grid lines.
constexpr uint32_t cells[] = {0xEEEEEE, 0xE6E6E6, 0xD5D5D5, 0xCECECE};
constexpr uint32_t gridLine = 0xD9D8D9;
constexpr uint32_t monthText = rgbOf(ItemColours::monthText);
constexpr uint32_t otherMonthText = rgbOf(ItemColours::otherMonthText);
} // namespace Colours

class RenderTest : public ::testing::Test {
protected:
    static constexpr uint32_t background = 0x203040;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(wce::host::setLocale("en-US", &error)) << error;
        ASSERT_TRUE(wce::host::setTimeZone("UTC", &error)) << error;
        ASSERT_TRUE(wce::host::freezeClock(2008, 11, 5, 10, 0, 0, &error)) << error;
        wce::host::setScreen(240, 320, 96);
        itemSettings = ItemSettings{};
        module = LoadLibraryW(wce::widen(std::string(WCE_BIN_DIR) + "/VarnoToday.dll").c_str());
        ASSERT_NE(module, nullptr) << "VarnoToday.dll is built beside the tests";
        item = std::make_unique<CalendarItem>(module, TEXT("RenderTestItem"), TEXT("RenderTest"));
    }
    void TearDown() override {
        item.reset();
        if (module) FreeLibrary(module);
        itemSettings = ItemSettings{};
        wce::host::setScreen(240, 320, 96);
    }

    void setNow(int year, int month, int day, int hour = 10, int minute = 0) {
        std::string error;
        ASSERT_TRUE(wce::host::setClock(year, month, day, hour, minute, 0, &error)) << error;
    }
    void setLocale(const std::string& tag) {
        std::string error;
        ASSERT_TRUE(wce::host::setLocale(tag, &error)) << error;
    }
    static void setStarts(IntArray& startDays, const std::vector<int>& days) {
        startDays.empty();
        for (int day : days)
            startDays.append(day);
    }

    // A whole content paint into a fresh item-sized surface.
    std::unique_ptr<Surface> paint(int width = 240) {
        auto surface = std::make_unique<Surface>(width, 85, background);
        paintContent(item.get(), surface->dc);
        return surface;
    }

    TempDevice device;
    HMODULE module = nullptr;
    std::unique_ptr<CalendarItem> item;
};

// Top-left corner of cell `index` of a grid whose origin is (x, y).
struct CellOrigin {
    int x, y;
};
inline CellOrigin cellOrigin(int gridX, int gridY, int index) {
    return {gridX + 14 * (index % 7), gridY + 11 * (index / 7)};
}

} // namespace rendertest
