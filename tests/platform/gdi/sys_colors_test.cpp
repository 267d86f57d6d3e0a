#include "gdi_test_support.h"

using namespace gditest;

namespace {

uint32_t parseHex(const nlohmann::json& text) {
    return uint32_t(std::stoul(text.get<std::string>(), nullptr, 16));
}

TEST(GdiSysColor, RecordedValuesWithAndWithoutTheIndexFlag) {
    nlohmann::json recorded = conformance("gdi.json")["GetSysColor"];
    const nlohmann::json& all = recorded["all_0_to_30"];
    for (int index = 0; index < int(all.size()); ++index) {
        // Index 26 is COLOR_STATICTEXT on Windows CE (black), a desktop-only
        // colour in the recording; the device's meaning is followed.
        COLORREF expected = index == COLOR_STATICTEXT ? 0x000000 : parseHex(all[index]);
        EXPECT_EQ(hex(GetSysColor(index)), hex(expected)) << "index " << index;
        // Wine answers 0 for the flagged form; Windows CE, which the plug-in
        // targets, accepts it, so the flag is followed here.
        EXPECT_EQ(hex(GetSysColor(index | SYS_COLOR_INDEX_FLAG)), hex(expected)) << "index " << index;
    }
    EXPECT_EQ(hex(GetSysColor(COLOR_HIGHLIGHTTEXT)), hex(parseHex(recorded["GetSysColor(14)"]["ret"])));
    EXPECT_EQ(GetSysColor(31), parseHex(recorded["GetSysColor(31)"]));
    EXPECT_EQ(GetSysColor(-1), parseHex(recorded["GetSysColor(-1)"]));
}

TEST(GdiSysColor, BrushesArePermanentAndCarryTheColour) {
    HBRUSH brush = GetSysColorBrush(0x4000000E);
    ASSERT_NE(brush, nullptr) << "Windows CE accepts the flagged index (Wine does not)";
    EXPECT_EQ(GetSysColorBrush(COLOR_HIGHLIGHTTEXT), brush);
    LOGBRUSH info{};
    ASSERT_EQ(GetObjectW(brush, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(hex(info.lbColor), hex(GetSysColor(COLOR_HIGHLIGHTTEXT)));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectW(brush, sizeof info, &info), int(sizeof info)) << "still there after DeleteObject";
    EXPECT_EQ(GetSysColorBrush(31), nullptr);
}

} // namespace
