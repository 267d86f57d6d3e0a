/*
 * Turns the recorded cases in text.json into TextCase values for the parameterised tests.
 * loadTextCases parses the whole document, then fills one TextCase per entry, with parseFlags and
 * rectOf converting the values that need more than a plain copy. Fields are read with at(), so a
 * missing key throws instead of leaving a default that a test would compare against.
 */
#include "conformance_cases.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "wce/host.h"
#include "winuser.h"

namespace {

// Splits the text at each '|' and ORs the names together; "0" adds nothing. Any other name throws,
// and so does an empty piece, as in "" or "DT_VCENTER|", so no recorded flag is dropped silently.
UINT parseFlags(const std::string& text) {
    UINT flags = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(start, end - start);
        if (name == "DT_SINGLELINE")
            flags |= DT_SINGLELINE;
        else if (name == "DT_VCENTER")
            flags |= DT_VCENTER;
        else if (name != "0")
            throw std::runtime_error("unknown flag " + name);
        // The last piece ends at text.size(), so this moves start one past it and ends the loop.
        start = end + 1;
    }
    return flags;
}

RECT rectOf(const nlohmann::json& r) { return RECT{r[0], r[1], r[2], r[3]}; }

} // namespace

std::vector<TextCase> loadTextCases() {
    std::ifstream in(std::string(WCE_CONFORMANCE_DIR) + "/text.json");
    nlohmann::json data = nlohmann::json::parse(in);
    std::vector<TextCase> cases;
    for (const auto& c : data.at("cases")) {
        TextCase t;
        t.png = c.at("png");
        t.text = wce::widen(c.at("text").get<std::string>());
        t.height = c.at("lfHeight");
        t.weight = c.at("lfWeight");
        // The height is negated because a minus sign is not valid in a gtest name: height -9 and
        // weight 700 give "_h9_bold".
        t.name = c.at("case").get<std::string>() + "_h" + std::to_string(-t.height) +
                 (t.weight >= 700 ? "_bold" : "_regular");
        t.flags = parseFlags(c.at("flags"));
        t.rect = rectOf(c.at("rect"));
        t.drawReturn = c.at("DrawTextW_ret");
        t.rectAfterDraw = rectOf(c.at("rect_after_draw"));
        t.calcReturn = c.at("DT_CALCRECT").at("ret");
        t.calcRect = rectOf(c.at("DT_CALCRECT").at("rect"));
        t.extent = SIZE{c.at("GetTextExtentPoint32W")[0], c.at("GetTextExtentPoint32W")[1]};
        t.face = c.at("GetTextFaceW").at("face");
        t.faceReturn = c.at("GetTextFaceW").at("ret");
        const auto& tm = c.at("tm");
        t.tmHeight = tm.at("tmHeight");
        t.tmAscent = tm.at("tmAscent");
        t.tmDescent = tm.at("tmDescent");
        t.tmInternalLeading = tm.at("tmInternalLeading");
        t.tmExternalLeading = tm.at("tmExternalLeading");
        t.tmAveCharWidth = tm.at("tmAveCharWidth");
        t.tmWeight = tm.at("tmWeight");
        cases.push_back(std::move(t));
    }
    return cases;
}
