// Whole runs of today-host: what it draws and the pictures it writes.
#include "host_process.h"

namespace {

// Compared exactly, so a bar in any other shade counts as no bar at all.
constexpr uint32_t kTitleBar = 0x08246B;

// Walks down column 1 while the colour matches, so the result is also the first row below the
// title bar, which the tests use as the item's top. It gives 0 when the very first pixel differs,
// and the height check comes first so that at() is never asked for a row past the end.
int titleBarHeight(const PngPicture& p) {
    int height = 0;
    while (height < p.height && p.at(1, height) == kTitleBar)
        ++height;
    return height;
}

class HostScreenRun : public HostRun {};

TEST_F(HostScreenRun, ScreenShowsTitleBarThemeAndTheItemOverIt) {
    HostResult r = run({"--background", "336699", "--png", "screen.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngPicture p = picture("screen.png");
    ASSERT_EQ(p.width, 240);
    ASSERT_EQ(p.height, 320);
    const int top = titleBarHeight(p);
    // The probes below, except the first, are placed relative to top. With a height of 0 they
    // would read the wrong rows, so the test stops here.
    ASSERT_GT(top, 0) << "pixel (1, 0) is " << rgbText(p.at(1, 0)) << ", expected the title bar "
                      << rgbText(kTitleBar);
    // Item coordinates become screen coordinates by adding top to y. The two icon probes belong
    // together: red 8 pixels inside the corner but background at the corner itself, which an icon
    // drawn as a solid square would fail.
    struct Expect {
        int x, y;
        uint32_t rgb;
        const char* what;
    } expected[] = {
        {120, 300, 0x336699, "background below the item"},
        {200, top + 28, 0x336699, "the item's own background, drawn by the host"},
        {TESTPLUGIN_ICON_X + 8, top + TESTPLUGIN_ICON_Y + 8, 0xFF0000, "the icon's red square"},
        {TESTPLUGIN_ICON_X, top + TESTPLUGIN_ICON_Y, 0x336699, "the icon's transparent rim"},
        {TESTPLUGIN_BITMAP_X + 10, top + TESTPLUGIN_BITMAP_Y + 6, 0x00C000, "the bitmap's inside"},
        {TESTPLUGIN_BITMAP_X, top + TESTPLUGIN_BITMAP_Y, 0x006000, "the bitmap's frame"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(rgbText(p.at(e.x, e.y)), rgbText(e.rgb)) << e.what << " at (" << e.x << ", " << e.y << ")";

    // The dashed rule alternates between the text colour (white on this dark
    // colour) and the background.
    int white = 0, gaps = 0;
    // Each comparison adds 1 or 0, and a pixel of neither colour adds to neither sum. A solid
    // white rule would give white 232 and gaps 0, so both limits are needed to show that the line
    // is dashed.
    for (int x = 4; x < 236; ++x) {
        const uint32_t rgb = p.at(x, top + TESTPLUGIN_DASH_Y);
        white += rgb == 0xFFFFFF;
        gaps += rgb == 0x336699;
    }
    EXPECT_GT(white, 50) << "white dash pixels on row " << top + TESTPLUGIN_DASH_Y;
    EXPECT_GT(gaps, 30) << "gaps between the dashes on row " << top + TESTPLUGIN_DASH_Y;
}

TEST_F(HostScreenRun, AProfileGivesItsScreenTitleBarAndTheItemBelowIt) {
    HostResult r = run({"--profile", "vga", "--background", "336699", "--png", "vga.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngPicture p = picture("vga.png");
    EXPECT_EQ(std::to_string(p.width) + "x" + std::to_string(p.height), "480x640");
    // The literal 52 is used again in the icon probe, so a wrong bar height doesn't move that
    // probe along with it.
    EXPECT_EQ(titleBarHeight(p), 52) << "title bar rows from the top";
    EXPECT_EQ(rgbText(p.at(TESTPLUGIN_ICON_X + 8, 52 + TESTPLUGIN_ICON_Y + 8)), rgbText(0xFF0000))
        << "the icon's red square at (" << TESTPLUGIN_ICON_X + 8 << ", " << 52 + TESTPLUGIN_ICON_Y + 8 << ")";
}

TEST_F(HostScreenRun, ItemLooksTransparentOverTheThemePicture) {
    HostResult with = run({"--png", "with.png"});
    // The injected failure keeps the item off the screen, yet the run must still exit with 0. Its
    // picture is the theme alone, the reference for the comparison.
    HostResult without = run({"--fail", "CreateWindowExW:1", "--png", "without.png"});
    ASSERT_EQ(with.exitCode, 0) << with.err;
    ASSERT_EQ(without.exitCode, 0) << without.err;
    PngPicture item = picture("with.png"), bare = picture("without.png");
    const int top = titleBarHeight(bare);
    // Between the label and the dashed rule the item draws nothing of its own.
    for (int y = top + 24; y < top + 34; ++y)
        for (int x = 0; x < item.width; ++x)
            if (item.at(x, y) != bare.at(x, y)) {
                // One report is enough: on a 240-pixel-wide screen the ten rows could otherwise
                // give 2400 failures.
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << rgbText(item.at(x, y))
                              << " under the item, " << rgbText(bare.at(x, y)) << " without it";
                return;
            }
}

TEST_F(HostScreenRun, TextColourFollowsTheBackgroundsLuminance) {
    // The middle two cases tell luminance from a look at one channel: F0E080 and 000080 have the
    // same blue, 0x80, but the first needs black text and the second white.
    struct Case {
        const char* background;
        uint32_t text;
    } cases[] = {{"FFFFFF", 0x000000}, {"F0E080", 0x000000}, {"000080", 0xFFFFFF}, {"202020", 0xFFFFFF}};
    for (const auto& c : cases) {
        // The shot holds the item alone, so its rows count from 0 and no title bar height is added
        // below.
        HostResult r = run({"--background", c.background, "-e", "query", "-e", "item-shot item.png"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        PngPicture p = picture("item.png");
        // Only exact matches count, so blended pixels at the edges of letters are left out.
        int inText = 0;
        for (int x = TESTPLUGIN_LABEL_LEFT; x < p.width; ++x)
            for (int y = 0; y < 22; ++y)
                inText += p.at(x, y) == c.text;
        EXPECT_GT(inText, 20) << "label pixels of colour " << rgbText(c.text) << " on " << c.background;
    }
}

TEST_F(HostScreenRun, ItemShotIsScreenWideAndAsHighAsTheItem) {
    // Both shots come from one run, so they show the same clock and item state. The size is unlike
    // the 240x320 default, so a shot that ignored --screen would fail.
    HostResult r =
        run({"--screen", "320x200", "-e", "query", "-e", "item-shot item.png", "-e", "screenshot all.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngPicture item = picture("item.png"), all = picture("all.png");
    EXPECT_EQ(item.width, 320);
    EXPECT_EQ(item.height, TESTPLUGIN_HEIGHT);
    EXPECT_EQ(all.width, 320);
    EXPECT_EQ(all.height, 200);
    const int top = titleBarHeight(all);
    // Row y of the item's shot must equal row top + y of the screen, which needs the whole item to
    // fit above the screen's bottom edge.
    for (int y = 0; y < item.height; ++y)
        for (int x = 0; x < item.width; ++x)
            if (item.at(x, y) != all.at(x, top + y)) {
                ADD_FAILURE() << "item-shot (" << x << ", " << y << ") is " << rgbText(item.at(x, y))
                              << ", the screen there is " << rgbText(all.at(x, top + y));
                return;
            }
}

TEST_F(HostScreenRun, ThemePictureIsADarkBlueGradient) {
    HostResult r = run({"--png", "screen.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngPicture p = picture("screen.png");
    const uint32_t high = p.at(120, 100), low = p.at(120, 318);
    // Blue must be strictly greater than both red and green, so a grey such as 0x404040 fails.
    for (uint32_t rgb : {high, low})
        EXPECT_TRUE((rgb & 0xFF) > (rgb >> 16 & 0xFF) && (rgb & 0xFF) > (rgb >> 8 & 0xFF))
            << "blue wins in " << rgbText(rgb);
    EXPECT_GT(high & 0xFF, low & 0xFF) << "lighter at the top: " << rgbText(high) << " over " << rgbText(low);
}

// The clock, zone, locale and resolution are the device's: they show in the
// title bar's time and in the item's text.
TEST_F(HostScreenRun, ClockLocaleAndDpiChangeWhatIsDrawn) {
    // The fixed script goes after the case's own arguments, so an advance or set-clock takes
    // effect before the query and the screenshot. Each call writes s.png anew, hence the pixels
    // are returned rather than the file name. The exit code is checked with EXPECT because ASSERT
    // can't be used in a lambda that returns a value.
    auto shot = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"-e", "query", "-e", "screenshot s.png"});
        HostResult r = run(arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return picture("s.png").pixels;
    };
    const auto base = shot({});
    EXPECT_EQ(shot({"--now", "2008-11-05T08:30:00", "-e", "advance 1h"}), base)
        << "advance 1h from 08:30 shows 09:30";
    // Starts on another day and hour, so nothing of the earlier clock may remain in the picture.
    EXPECT_EQ(shot({"--now", "2008-11-04T12:00:00", "-e", "set-clock 2008-11-05T09:30:00"}), base);
    EXPECT_NE(shot({"-e", "advance 2h"}), base) << "11:30 looks unlike 09:30";
    EXPECT_NE(shot({"--locale", "de-DE"}), base) << "the German time has no AM";
    EXPECT_NE(shot({"--dpi", "192"}), base) << "the fonts grow with the resolution";
}

} // namespace
