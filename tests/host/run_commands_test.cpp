// Whole runs of today-host: the commands that reach the item.
#include "host_process.h"

namespace {

using Json = nlohmann::json;

class HostCommandRun : public HostRun {};

TEST_F(HostCommandRun, HeightIsReportedOncePerWindowAndAgainAfterARebuild) {
    // The item answers 1 to the first query of a window and 0 to the next. The rebuild makes a new
    // window, so the pair 1, 0 comes twice.
    HostResult r = run({"-e", "query", "-e", "query", "-e", "rebuild", "-e", "query", "-e", "query"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> values;
    for (const auto& reply : r.all("reply"))
        values.push_back(reply["value"]);
    EXPECT_EQ(values, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(r.one("live-objects")["objects"], Json::array()) << "the old item window went with the rebuild";
}

TEST_F(HostCommandRun, TapsReachTheItemOnlyWhenTheStylusLifts) {
    // Pressing without lifting is run on its own first. In the second run the down and up pair
    // counts as one tap and the tap command as another, hence two launches.
    HostResult down = run({"-e", "query", "-e", "down 100 10"});
    ASSERT_EQ(down.exitCode, 0) << down.err;
    EXPECT_EQ(down.all("launch").size(), 0u) << down.out;

    HostResult r = run({"-e", "query", "-e", "down 100 10", "-e", "up 100 10", "-e", "tap 120 30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto launches = r.all("launch");
    ASSERT_EQ(launches.size(), 2u) << r.out;
    // The date in the parameters follows from the fixed clock that run() passes: 2008-11-05
    // becomes 20081105.
    EXPECT_EQ(launches[0], (Json{{"event", "launch"},
                                 {"file", "poutlook.exe"},
                                 {"parameters", "calendar -vd -d20081105"},
                                 {"ok", true}}));
}

TEST_F(HostCommandRun, CommandsThatTouchNoModalRunWithoutComplaint) {
    // The pictures are named without a folder and land in the fixture's folder, because the host
    // runs there.
    writeFile("all.txt",
              "query\nclear-cache\npaint\nsettings-change\nadvance 10m\nset-clock 2008-11-06T07:00:00\n"
              "screenshot shot.png\nrebuild\nquery\nitem-shot item.png\n");
    HostResult r = run({"all.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // An exit code of 0 alone would let a warning through, so stderr has to be empty as well.
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::filesystem::exists(path("shot.png")));
    EXPECT_TRUE(std::filesystem::exists(path("item.png")));
    EXPECT_EQ(r.one("live-objects")["objects"], Json::array());
}

TEST_F(HostCommandRun, CommandsThatDoNotFitTheMomentExitTwoAfterANormalUnload) {
    struct Case {
        std::string script;
        std::string mentions;
    } cases[] = {
        {"query\ndialog done\n", "cmds.txt:2"},
        {"query\n\nmsgbox ok\n", "cmds.txt:3"},
        {"item-shot early.png\n", "cmds.txt:1"},
        {"query\ntap 10 10\ndialog click 4242\n", "4242"},
    };
    // The added tap at 100 10 would launch if the host went on after the refused command, so zero
    // launches shows that it stopped.
    for (const auto& c : cases) {
        writeFile("cmds.txt", c.script + "tap 100 10\n");
        HostResult r = run({"cmds.txt"});
        EXPECT_EQ(r.exitCode, 2) << c.script << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos)
            << "stderr '" << r.err << "' should name " << c.mentions;
        EXPECT_EQ(r.all("launch").size(), 0u) << "commands after the bad one do not run: " << r.out;
        // The live-objects event closes a run that unloaded the plug-in, so its presence shows
        // that the refused command did not cut the unload short.
        EXPECT_EQ(r.one("live-objects")["objects"], Json::array()) << c.script;
    }
}

// The test item takes the selection, keeps left and right and hands up and
// down back, so every rule of the shell's selection shows.
TEST_F(HostCommandRun, TheSelectionMovesAsTheShellMovesIt) {
    // The position of each command matters, since the messages checked at the end count them: the
    // first "key action" is -e 2 and "key right" is -e 9.
    HostResult r =
        run({"-e", "query",    "-e", "key action", "-e", "key down", "-e", "key left",  "-e", "key action",
             "-e", "key down", "-e", "key up",     "-e", "rebuild",  "-e", "key right", "-e", "select"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> seen;
    // Puts replies, selection changes and launches into one list, so their order relative to each
    // other is checked too. The plain query's reply has no wParam and is left out.
    for (const auto& e : r.events) {
        const std::string name = e.value("event", "");
        if (name == "reply" && e.contains("wParam"))
            seen.push_back(std::to_string(e.value("message", 0)) + " " +
                           std::to_string(e.value("wParam", -1)) + " -> " +
                           std::to_string(e.value("value", -1)));
        else if (name == "selection")
            seen.push_back(e.value("selected", false) ? "selected" : "unselected");
        else if (name == "launch")
            seen.push_back("launch");
    }
    // Each reply reads as message, wParam and answer. For the keys the wParam is the Windows
    // virtual-key code: 37 left, 38 up, 40 down and 13 Enter. An answer of 0 to 1270 hands the key
    // back to the shell, which then moves the selection.
    const std::vector<std::string> expected = {
        "1268 40 -> 1", "selected",                   // down enters the item
        "1270 37 -> 1",                               // left is the item's
        "launch",       "1271 13 -> 0",               // action: the launch, then the reply
        "1270 40 -> 0", "1269 0 -> 0",  "unselected", // down leaves it
        "1268 38 -> 1", "selected",                   // up enters it again
        "unselected",                                 // the rebuilt window has none
        "1268 0 -> 1",  "selected",                   // select
    };
    EXPECT_EQ(seen, expected) << r.out;
    // Action before any selection and right after the rebuild reach nothing.
    EXPECT_NE(r.err.find("-e 2: no item is selected; 'key action' skipped"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("-e 9: no item is selected; 'key right' skipped"), std::string::npos) << r.err;
    EXPECT_EQ(r.one("live-objects")["objects"], Json::array());
}

TEST_F(HostCommandRun, ReloadSendsClearCacheThenTheQuery) {
    // Unlike a rebuild, a reload keeps the window: the second one gets 0 from its query because
    // the height was already reported.
    HostResult r = run({"-e", "reload", "-e", "reload"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::pair<int, int>> replies;
    for (const auto& reply : r.all("reply"))
        replies.emplace_back(reply["message"], reply["value"]);
    EXPECT_EQ(replies, (std::vector<std::pair<int, int>>{{1266, 0}, {1267, 1}, {1266, 0}, {1267, 0}}));
}

} // namespace
