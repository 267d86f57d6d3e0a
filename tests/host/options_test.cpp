/*
 * Checks how command-line arguments become an options structure or an error text, without starting
 * the host. The tests go through a small helper that hands parseOptions the arguments together
 * with a function deciding which call names may be made to fail. A good command line leaves the
 * error empty and fills the fields; a bad one must give an error that quotes the culprit. Tables
 * of cases cover the refusals and the screen profiles, so a new case there is usually one more
 * row.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "options.h"

namespace {

using today::parseOptions;

// Stands in for the host's own list of calls. A name it does not know, such as NoSuchCall, must
// make --fail an error.
bool knownCall(const std::string& name) {
    return name == "CoInitializeEx" || name == "RegCreateKeyExW" || name == "CreateWindowExW";
}

today::OptionsResult parse(std::vector<std::string> arguments) { return parseOptions(arguments, knownCall); }

// Gives values that differ from the defaults, so a field that was never set shows up. -e is
// repeated and its values must keep their order, while the bare last argument becomes the script.
TEST(HostOptions, EveryOptionReachesItsField) {
    // The path has to exist, since a missing calendar is refused, and it comes back unchanged.
    const std::string calendar = WCE_SOURCE_DIR "/tests/host";
    auto result = parse({"--device",     "dev",
                         "--calendar",   calendar,
                         "--plugin",     "p.dll",
                         "--now",        "2008-11-05T09:30:00",
                         "--tz",         "Europe/Ljubljana",
                         "--locale",     "sl_SI",
                         "--screen",     "480x640",
                         "--dpi",        "192",
                         "--background", "FFFFFF",
                         "--png",        "out.png",
                         "--fail",       "CoInitializeEx:1,RegCreateKeyExW",
                         "--trace",      "store",
                         "-e",           "query",
                         "-e",           "tap 1 2",
                         "script.txt"});
    // Stops here on an error, since the fields of a refused command line say nothing useful.
    ASSERT_EQ(result.error, "");
    const auto& o = result.options;
    EXPECT_EQ(o.device, "dev");
    EXPECT_EQ(o.calendar, calendar);
    EXPECT_EQ(o.plugin, "p.dll");
    ASSERT_TRUE(o.now.has_value());
    EXPECT_EQ(o.now->year, 2008);
    EXPECT_EQ(o.now->day, 5);
    EXPECT_EQ(o.now->minute, 30);
    EXPECT_EQ(o.timeZone, "Europe/Ljubljana");
    EXPECT_EQ(o.locale, "sl_SI");
    EXPECT_EQ(o.screenWidth, 480);
    EXPECT_EQ(o.screenHeight, 640);
    EXPECT_EQ(o.dpi, 192);
    ASSERT_TRUE(o.background.has_value());
    EXPECT_EQ(*o.background, 0xFFFFFFu);
    EXPECT_EQ(o.png, "out.png");
    // The list is checked against knownCall but kept as the text that was given.
    EXPECT_EQ(o.fail, "CoInitializeEx:1,RegCreateKeyExW");
    EXPECT_TRUE(o.traceStore);
    EXPECT_EQ(o.commands, (std::vector<std::string>{"query", "tap 1 2"}));
    EXPECT_EQ(o.script, "script.txt");
}

TEST(HostOptions, DefaultsAndTheEqualsForm) {
    auto plain = parse({});
    ASSERT_EQ(plain.error, "");
    EXPECT_EQ(plain.options.screenWidth, 240);
    EXPECT_EQ(plain.options.screenHeight, 320);
    EXPECT_EQ(plain.options.dpi, 96);
    EXPECT_FALSE(plain.options.background.has_value());
    EXPECT_FALSE(plain.options.now.has_value());

    // An option and its value may also be joined by an equals sign. A lone dash is taken as the
    // script name, not as an option.
    auto equals = parse({"--screen=320x240", "--fail=CreateWindowExW:2", "-"});
    ASSERT_EQ(equals.error, "");
    EXPECT_EQ(equals.options.screenWidth, 320);
    EXPECT_EQ(equals.options.fail, "CreateWindowExW:2");
    EXPECT_EQ(equals.options.script, "-");
}

TEST(HostOptions, CalendarBecomesAnAbsolutePath) {
    const auto here = std::filesystem::current_path();
    // The current folder belongs to the whole test process, so it is put back right after the
    // parse, before an ASSERT could leave the test early.
    std::filesystem::current_path(WCE_SOURCE_DIR);
    auto result = parse({"--calendar", "tests/host"});
    std::filesystem::current_path(here);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.calendar, std::string(WCE_SOURCE_DIR) + "/tests/host");
}

TEST(HostOptions, BadOptionsAndValuesAreRefusedNamingThem) {
    // Several rows are near misses: 2009 is no leap year, so it has no 29 February; hour 24 is out
    // of range; FFF has three hex digits where six are wanted; and the numbers after a call name
    // start at 1, so :0 is refused.
    struct Case {
        std::vector<std::string> arguments;
        std::string mentions;
    } cases[] = {
        {{"--colour", "red"}, "--colour"},
        {{"--screen", "240"}, "240"},
        {{"--screen", "0x320"}, "0x320"},
        {{"--dpi", "many"}, "many"},
        {{"--now", "2008-11-05 09:30:00"}, "2008-11-05 09:30:00"},
        {{"--now", "2009-02-29T00:00:00"}, "2009-02-29T00:00:00"},
        {{"--now", "2008-11-05T24:00:00"}, "--now"},
        {{"--background", "12345G"}, "12345G"},
        {{"--background", "FFF"}, "--background"},
        {{"--fail", "NoSuchCall"}, "NoSuchCall"},
        {{"--fail", "CoInitializeEx:0"}, "CoInitializeEx:0"},
        {{"--fail", "CoInitializeEx:x"}, "CoInitializeEx:x"},
        {{"--fail", "CoInitializeEx,,RegCreateKeyExW"}, "empty"},
        {{"--trace", "paint"}, "paint"},
        {{"--calendar", "/no/such/calendar.ics"}, "/no/such/calendar.ics"},
        {{"--device"}, "--device"},
        {{"--help=yes"}, "--help"},
        {{"one.txt", "two.txt"}, "two.txt"},
    };
    for (const auto& c : cases) {
        auto result = parse(c.arguments);
        // Looks for a fragment, so the wording may change as long as the culprit is named.
        // Arguments accepted by mistake leave the error empty, where nothing is found, and fail as
        // well.
        EXPECT_NE(result.error.find(c.mentions), std::string::npos)
            << "arguments starting " << c.arguments[0] << " gave: '" << result.error
            << "', expected a mention of " << c.mentions;
    }
}

TEST(HostOptions, HelpNamesEveryOption) {
    const std::string usage = today::usageText();
    for (const char* option :
         {"--device", "--calendar", "--plugin", "--now", "--tz", "--locale", "--screen", "--dpi",
          "--background", "--png", "--fail", "--trace", "-e", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option << " missing from:\n" << usage;
    // Both are accepted alone and merely set a flag; acting on it is left to the caller.
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
}

TEST(HostOptions, ProfilesSetTheScreenAndExplicitSizeOrDpiOverrideThem) {
    // A profile sets size, dpi, title bar, picture and scale together, and --screen or --dpi
    // replaces just its own part. With vga and --screen 300x400 the dpi stays 192, the title bar
    // 52 and the scale 2. The row with --dpi 120 ahead of wqvga shows that order does not matter:
    // the size becomes 240x400 but the dpi stays 120. Without a profile the title bar is 0, even
    // at the same size as qvga.
    struct Case {
        std::vector<std::string> arguments;
        int width, height, dpi, titleBar;
        today::ThemePicture picture;
        int scale;
    } cases[] = {
        {{}, 240, 320, 96, 0, today::ThemePicture::Night, 1},
        {{"--profile", "qvga"}, 240, 320, 96, 26, today::ThemePicture::Night, 1},
        {{"--profile", "vga"}, 480, 640, 192, 52, today::ThemePicture::Night, 2},
        {{"--profile", "wvga-landscape"}, 800, 480, 192, 52, today::ThemePicture::Dusk, 2},
        {{"--profile", "square"}, 240, 240, 96, 26, today::ThemePicture::Night, 1},
        {{"--profile", "vga", "--screen", "300x400"}, 300, 400, 192, 52, today::ThemePicture::Night, 2},
        {{"--dpi", "120", "--profile", "wqvga"}, 240, 400, 120, 26, today::ThemePicture::Dusk, 1},
        {{"--screen", "320x240"}, 320, 240, 96, 0, today::ThemePicture::Night, 1},
    };
    for (const auto& c : cases) {
        auto result = parse(c.arguments);
        // Joins the arguments into a label, so a failure tells which row it came from.
        std::string named;
        for (const auto& a : c.arguments)
            named += a + " ";
        ASSERT_EQ(result.error, "") << named;
        const auto& o = result.options;
        // Compared as one text, so a failure shows width and height together.
        EXPECT_EQ(std::to_string(o.screenWidth) + "x" + std::to_string(o.screenHeight),
                  std::to_string(c.width) + "x" + std::to_string(c.height))
            << named;
        EXPECT_EQ(o.dpi, c.dpi) << named;
        EXPECT_EQ(o.titleBarHeight, c.titleBar) << named;
        EXPECT_EQ(int(o.picture), int(c.picture)) << named;
        EXPECT_EQ(o.themeScale, c.scale) << named;
    }
    // list is not a profile name but a request for the table of profiles.
    EXPECT_TRUE(parse({"--profile", "list"}).options.listProfiles);
    auto unknown = parse({"--profile", "iphone"});
    EXPECT_NE(unknown.error.find("--profile list"), std::string::npos)
        << "the error should say how to see the profiles: " << unknown.error;
}

} // namespace
