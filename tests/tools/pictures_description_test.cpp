// The picture language: shadings along each direction, the diagonal cut, and
// the refusals that name the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "description.h"

namespace {

using wce::tools::Canvas;
using wce::tools::Rgb;

// Six uppercase hex digits plus the closing zero fit the 8-byte buffer, so {0, 0, 255} gives
// "0000FF", the spelling the expected tables use.
std::string text(Rgb c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.r, c.g, c.b);
    return buffer;
}

// EXPECT_TRUE prints the parser's message and lets the test go on, so a refused description shows
// its reason beside any colour mismatch that follows.
Canvas draw(const std::string& description) {
    std::vector<Canvas> pictures;
    std::string error;
    EXPECT_TRUE(wce::tools::parseDescription(description, &pictures, &error)) << error;
    if (pictures.size() != 1) return Canvas(Canvas::Kind::Bitmap, "none", 1, 1);
    return pictures[0];
}

struct ShadingCase {
    const char* direction;
    // Expected colours of a 3 x 2 picture, row by row.
    std::vector<std::string> pixels;
};

TEST(PictureLanguage, GradientRunsAlongItsDirection) {
    // The steps come from the last pixel's position: 3 x 2 gives 2 + 1 = 3 down-right, 2 right and
    // 1 down. C0 is 192, so one step is 64 (40), 96 (60) and 192 (C0). The empty direction must
    // match down-right, the default.
    for (const ShadingCase& c :
         {ShadingCase{"", {"000000", "404040", "808080", "404040", "808080", "C0C0C0"}},
          ShadingCase{" down-right", {"000000", "404040", "808080", "404040", "808080", "C0C0C0"}},
          ShadingCase{" right", {"000000", "606060", "C0C0C0", "000000", "606060", "C0C0C0"}},
          ShadingCase{" down", {"000000", "000000", "000000", "C0C0C0", "C0C0C0", "C0C0C0"}}}) {
        Canvas canvas =
            draw(std::string("bitmap a.bmp 3 2\ngradient 0 0 3 2 000000 C0C0C0") + c.direction + "\n");
        std::vector<std::string> actual;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                actual.push_back(text(canvas.at(x, y)));
        EXPECT_EQ(actual, c.pixels) << "direction '" << c.direction << "'";
    }
}

TEST(PictureLanguage, RecolourBelowDiagonalChangesOnlyThatColourBelowTheLine) {
    // 5 x 3: the line runs from (4, 0) to (0, 2), through (2, 1).
    Canvas canvas = draw("bitmap a.bmp 5 3\n"
                         "fill 0 0 5 3 EEEEEE\n"
                         "pixel 4 2 D9D8D9\n"
                         "recolour-below-diagonal 0 0 5 3 EEEEEE E6E6E6\n");
    // A pixel changes when dx * 2 + dy * 4 exceeds 8: (3, 1) gives 10 and changes, (2, 1) gives
    // exactly 8 and stays.
    const std::vector<std::string> expected = {
        "EEEEEE", "EEEEEE", "EEEEEE", "EEEEEE", "EEEEEE", // the top row reaches the line only at its end
        "EEEEEE", "EEEEEE", "EEEEEE", "E6E6E6", "E6E6E6", // (2, 1) lies on the line and stays
        "EEEEEE", "E6E6E6", "E6E6E6", "E6E6E6", "D9D8D9", // other colours stay
    };
    std::vector<std::string> actual;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            actual.push_back(text(canvas.at(x, y)));
    EXPECT_EQ(actual, expected);
}

TEST(PictureLanguage, BadShadingLinesAreRefusedByLine) {
    struct Bad {
        const char* line;
        const char* message;
    };
    // The third line fails because this command takes no direction, so "down" is one word too
    // many. The fourth has two words beyond the colours, which is a wrong count rather than a bad
    // direction.
    for (Bad bad :
         {Bad{"gradient 0 0 3 2 000000 C0C0C0 sideways", "line 2: bad direction 'sideways'"},
          Bad{"gradient 0 0 3 2 000000", "line 2: gradient needs 4 numbers and 2 colour(s)"},
          Bad{"recolour-below-diagonal 0 0 3 2 000000 C0C0C0 down", "line 2: recolour-below-diagonal needs"},
          Bad{"border 0 0 3 2 000000 C0C0C0 down extra", "line 2: border needs"}}) {
        std::vector<Canvas> pictures;
        std::string error;
        EXPECT_FALSE(wce::tools::parseDescription(std::string("bitmap a.bmp 3 2\n") + bad.line + "\n",
                                                  &pictures, &error))
            << bad.line;
        // rfind from position 0 yields 0 only when the error begins with the message, so a case
        // can leave out the tail of a long message.
        EXPECT_EQ(error.rfind(bad.message, 0), 0u) << "for '" << bad.line << "': " << error;
    }
}

} // namespace
