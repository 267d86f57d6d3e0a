// DrawTextW of what is not plain text, against the recording made under Wine
// (tests/conformance/controls.json, "drawn_text"): a tab without
// DT_EXPANDTABS, control characters, and characters Tahoma has no glyph for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"
#include "text_dc.h"
#include "wce/diagnostics.h"

namespace {

nlohmann::json recordedText() {
    std::ifstream file(WCE_CONFORMANCE_DIR "/controls.json");
    return nlohmann::json::parse(file)["drawn_text"];
}

// The drawn pixels' bounding box as rows ('#' black, '.' white, 'o' any
// other colour) and where it lies, as the recorder writes them.
struct Ink {
    std::vector<int> box;
    std::vector<std::string> rows;
};

Ink inkOf(const TextDc& t) {
    int left = t.width(), right = -1, top = t.height(), bottom = -1;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.at(x, y) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Ink ink{{left, top, right, bottom}, {}};
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x)
            row += t.at(x, y) == 0 ? '#' : t.at(x, y) == 0xFFFFFF ? '.' : 'o';
        ink.rows.push_back(row);
    }
    return ink;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows)
        text += "  " + row + "\n";
    return text;
}

TEST(UnprintableText, TabsControlCharactersAndMissingGlyphsAreDrawnAsRecorded) {
    const auto recorded = recordedText();
    TextDc t(240, 20);
    ASSERT_TRUE(t.ready());
    t.useTahoma(-9, 400);
    SetBkMode(t.dc(), TRANSPARENT);
    SetTextColor(t.dc(), RGB(0, 0, 0));
    ASSERT_TRUE(recorded.contains("cjk") && recorded.contains("hebrew") && recorded.contains("tab"));
    for (const auto& [name, c] : recorded.items()) {
        if (!c.is_object()) continue;
        const std::u16string text = wce::widen(c["text"].get<std::string>());
        t.clear();
        RECT at{2, 2, 238, 18};
        DrawTextW(t.dc(), text.c_str(), int(text.size()), &at, DT_SINGLELINE | DT_NOPREFIX);
        const Ink ink = inkOf(t);
        const auto rows = c["rows"].get<std::vector<std::string>>();
        EXPECT_EQ(ink.box, c["box"].get<std::vector<int>>()) << name;
        EXPECT_EQ(ink.rows, rows) << name << ": drawn\n" << joined(ink.rows) << "recorded\n" << joined(rows);
        RECT measured{2, 2, 238, 18};
        DrawTextW(t.dc(), text.c_str(), int(text.size()), &measured,
                  DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        EXPECT_EQ(measured.right, c["calcrect_right"].get<int>()) << name;
    }
}

} // namespace
