// The DrawTextW cases recorded under Wine (text.json and its PNGs).
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "windef.h"

struct TextCase {
    std::string name; // case, height and weight, usable as a test name
    std::string png;
    std::u16string text;
    LONG height = 0;
    LONG weight = 0;
    UINT flags = 0;
    RECT rect{};
    int drawReturn = 0;
    RECT rectAfterDraw{};
    int calcReturn = 0;
    RECT calcRect{};
    SIZE extent{};
    std::string face;
    int faceReturn = 0;
    LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
    LONG tmAveCharWidth = 0, tmWeight = 0;
};

std::vector<TextCase> loadTextCases();

// gtest prints a case by its name.
inline void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
