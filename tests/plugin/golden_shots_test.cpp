// The item as today-host shoots it, and its Settings dialog, byte for byte
// against the shots kept in golden/. With WCE_UPDATE_GOLDEN=1 (scripts/update-golden-shots) the shots
// are written instead, and each one that changed is named.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_text.h"
#include "item_in_host.h"
#include "process_run.h"
#include "temp_device.h"

namespace {

namespace fs = std::filesystem;

const fs::path goldenFolder = fs::path(WCE_SOURCE_DIR) / "tests" / "plugin" / "golden";

// One line of shots.txt. For example, "a LowLimit=1 -- b c" gives the name a, one setting and the
// options b and c.
struct ShotCase {
    std::string name;
    std::vector<std::pair<std::string, unsigned>> settings;
    std::vector<std::string> options;
};

// Runs while googletest registers the tests, before any of them starts. A file that cannot be
// opened yields no cases.
std::vector<ShotCase> loadCases() {
    std::vector<ShotCase> cases;
    std::ifstream in(goldenFolder / "shots.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        ShotCase c;
        // A blank line fails the extraction, which also guards the look at name[0]; a line whose
        // first word starts with # is a remark.
        if (!(words >> c.name) || c.name[0] == '#') continue;
        bool options = false;
        for (std::string word; words >> word;) {
            // Tested before the options branch, so a second "--" is swallowed and not handed to
            // today-host.
            if (word == "--") {
                options = true;
            } else if (options) {
                c.options.push_back(word);
            } else {
                size_t equals = word.find('=');
                // A setting must read name=number; std::stoul throws when no number follows.
                c.settings.push_back({word.substr(0, equals), unsigned(std::stoul(word.substr(equals + 1)))});
            }
        }
        cases.push_back(c);
    }
    return cases;
}

// Starts from a full set of values and overrides those the case names, the last one winning if a
// name is repeated. CalendarView=1 alone stores 2, 3, 1, 1, 1. The order of names, values and the
// storeSettings arguments must stay the same.
void writeSettings(const TempDevice& device, const ShotCase& c) {
    const char* names[] = {"LowLimit", "HighLimit", "CalendarView", "NotesView", "Upcoming"};
    int values[] = {2, 3, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        for (const auto& [name, set] : c.settings)
            if (name == names[i]) values[i] = int(set);
    storeSettings(device.path(), values[0], values[1], values[2], values[3], values[4]);
}

class GoldenShot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(GoldenShot, MatchesTheKeptShot) {
    const ShotCase& c = GetParam();
    TempDevice device;
    writeSettings(device, c);
    const fs::path shot = device.path() / "shot.png";
    // The sample calendar and the UTC zone are fixed so that the picture does not hang on the
    // calendar or time zone of the machine running the test.
    std::vector<std::string> argv = {std::string(WCE_BIN_DIR) + "/today-host",
                                     "--device",
                                     device.path().string(),
                                     "--plugin",
                                     std::string(WCE_BIN_DIR) + "/VarnoToday.dll",
                                     "--calendar",
                                     (fs::path(WCE_SOURCE_DIR) / "examples" / "sample-calendar.ics").string(),
                                     "--tz",
                                     "UTC"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    // A "dialog-" case shoots the whole screen with the Settings dialog open
    // (a tap on the item's check mark); the others the item alone.
    const bool dialog = c.name.rfind("dialog-", 0) == 0;
    // The commands go in the order they are to happen, with the shot last: a dialog case passes
    // "query", "tap 10 65", then "screenshot" and the path.
    for (const char* command : {"query", dialog ? "tap 10 65" : "paint"})
        argv.insert(argv.end(), {"-e", command});
    argv.insert(argv.end(), {"-e", (dialog ? "screenshot " : "item-shot ") + shot.string()});
    ProcessResult result = runProcess(argv);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string actual = readFileText(shot.string());
    // Stands before the update branch, so an empty shot never replaces a kept one.
    ASSERT_FALSE(actual.empty()) << "no shot written";

    const fs::path kept = goldenFolder / (c.name + ".png");
    const std::string expected = readFileText(kept.string());
    const char* update = std::getenv("WCE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        // An unchanged shot is neither rewritten nor named, so the output lists just the
        // differences.
        if (actual == expected) return;
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << actual;
        // Empty expected text is taken to mean that no kept file exists, here as in the check
        // below.
        std::printf("golden shot %s: %s\n", expected.empty() ? "new" : "changed", c.name.c_str());
        return;
    }
    ASSERT_FALSE(expected.empty()) << kept.filename() << " is missing; scripts/update-golden-shots writes it";
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both PNGs' bytes on failure; the
    // message gives their sizes instead.
    EXPECT_TRUE(actual == expected) << c.name << ": the item now looks different from " << kept.filename()
                                    << " (the new shot is " << actual.size() << " bytes, the kept one "
                                    << expected.size()
                                    << "); after an intended change run scripts/update-golden-shots";
}

// Googletest allows only letters, digits and underscores in these names, so "dialog-x" runs as
// "dialog_x" while its file keeps the hyphen. Names in shots.txt must still differ after this
// replacement, since duplicate test names are rejected.
INSTANTIATE_TEST_SUITE_P(Item, GoldenShot, ::testing::ValuesIn(loadCases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

} // namespace
