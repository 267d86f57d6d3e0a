// Whole runs of today-host: dialogs and message boxes opened by taps.
#include "host_process.h"

namespace {

using Json = nlohmann::json;

// The test item acts on where it is tapped: this point opens the dialog, the next one the message
// box, and 100 10 launches a program.
const std::string kOpenDialog = "tap 10 10";
const std::string kOpenMessageBox = "tap 30 10";

class HostModalRun : public HostRun {
protected:
    // Each call overwrites modal.txt but keeps the device folder, so a second call in one test
    // starts a new host on the registry the first one left.
    HostResult script(const std::string& text) {
        writeFile("modal.txt", text);
        return run({"modal.txt"});
    }
};

// Returns the first control with the id. A missing one fails the test and gives an empty object,
// so the caller's comparison fails too instead of throwing.
Json control(const Json& dialog, int id) {
    for (const auto& c : dialog["controls"])
        if (c["id"] == id) return c;
    ADD_FAILURE() << "no control " << id << " in " << dialog.dump();
    return Json::object();
}

TEST_F(HostModalRun, DialogOpensWithItsControlsAndDoneStoresWhatWasEntered) {
    // Clicks the long view, types a count mixed with letters and presses Done. The last tap checks
    // that the item is usable again afterwards.
    HostResult r = script("query\n" + kOpenDialog +
                          "\ndialog click 1002\ndialog type 1003 4x2y7\ndialog done\ntap 100 10\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dialogs = r.all("dialog");
    ASSERT_EQ(dialogs.size(), 2u) << r.out;
    EXPECT_EQ(dialogs[0]["state"], "open");
    EXPECT_EQ(dialogs[0]["caption"], "Test settings");
    // Whole objects are compared, so a key too many fails as well: a radio button reports
    // "checked", the edit does not.
    EXPECT_EQ(control(dialogs[0], IDC_VIEW_SHORT),
              (Json{{"id", 1001}, {"class", "radio"}, {"text", "Short"}, {"checked", true}}));
    EXPECT_EQ(control(dialogs[0], IDC_VIEW_LONG)["checked"], false);
    EXPECT_EQ(control(dialogs[0], IDC_COUNT), (Json{{"id", 1003}, {"class", "edit"}, {"text", "5"}}));
    // The label has the id -1, which does not single out a control, so it is looked for by its
    // whole content.
    bool labelled = false;
    for (const auto& c : dialogs[0]["controls"])
        labelled |= c == Json{{"id", -1}, {"class", "static"}, {"text", "Count:"}};
    EXPECT_TRUE(labelled) << "the static labels are listed too: " << dialogs[0].dump();
    // 1 is IDOK, the result of Done.
    EXPECT_EQ(dialogs[1], (Json{{"event", "dialog"}, {"state", "closed"}, {"result", 1}}));
    EXPECT_EQ(r.all("launch").size(), 1u) << "the item takes taps again once the dialog is gone";

    // The registry text holds numbers in hexadecimal: 1ab is 256 + 160 + 11 = 427, the digits left
    // of "4x2y7".
    const std::string registry = readFile("device/registry.reg");
    EXPECT_NE(registry.find("\"View\"=dword:00000002"), std::string::npos) << registry;
    EXPECT_NE(registry.find("\"Count\"=dword:000001ab"), std::string::npos)
        << "427 typed, letters refused: " << registry;

    // A new process on the same device has to read the stored values back. The script leaves the
    // dialog open, so the first dialog event is the opening one with the state to check.
    HostResult again = script("query\n" + kOpenDialog + "\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    Json reopened = again.all("dialog").at(0);
    EXPECT_EQ(control(reopened, IDC_VIEW_LONG)["checked"], true);
    EXPECT_EQ(control(reopened, IDC_COUNT)["text"], "427");
}

TEST_F(HostModalRun, KeysReachTheFocusedEditAndDialogTapsAreRefusedOffTheDialog) {
    // The dialog opens with the focus on its checked radio button; Tab takes
    // it to the edit with its "5" selected: 4 replaces it, then 24, the caret
    // goes to the end, the 4 goes and 7 follows.
    HostResult r = script("query\n" + kOpenDialog +
                          "\nkey Tab\nkey 4\nkey Left\nkey 2\nkey End\nkey BackSpace\nkey 7\nkey Enter\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The second dialog event is the closing one; its result 1 shows that Enter went to the
    // default button and not into the edit.
    EXPECT_EQ(r.all("dialog").at(1), (Json{{"event", "dialog"}, {"state", "closed"}, {"result", 1}}))
        << "Enter is the dialog's Done";
    // 1b is 16 + 11 = 27 in hexadecimal.
    EXPECT_NE(readFile("device/registry.reg").find("\"Count\"=dword:0000001b"), std::string::npos)
        << "27 typed: " << readFile("device/registry.reg");

    struct Case {
        const char* script;
        const char* says;
    } refused[] = {
        {"query\ndialog tap 20 40\n", "'dialog tap 20 40': no dialog is open"},
        {"query\ntap 10 10\ndialog tap 500 40\n", "'dialog tap 500 40': (500, 40) is not on the open dialog"},
    };
    // Both refusals end the run with 2. The first script opens no dialog at all, the second opens
    // one and taps beside it.
    for (const auto& c : refused) {
        HostResult bad = script(c.script);
        EXPECT_EQ(bad.exitCode, 2) << c.script;
        EXPECT_NE(bad.err.find(c.says), std::string::npos) << c.script << " said: " << bad.err;
    }
}

TEST_F(HostModalRun, ClosedDialogStoresNothingAndQueriesReachTheItemWhileItIsOpen) {
    // The second query is sent while the dialog is open, and the item's window has to answer it
    // before the dialog closes.
    HostResult r = script("query\n" + kOpenDialog + "\nquery\ndialog type 1003 99\ndialog close\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> order;
    // Dialog events get their state appended, so that opening and closing can be told apart in the
    // expected order.
    for (const auto& e : r.events)
        order.push_back(e["event"] == "dialog" ? "dialog " + e["state"].get<std::string>()
                                               : e["event"].get<std::string>());
    EXPECT_EQ(order,
              (std::vector<std::string>{"reply", "dialog open", "reply", "dialog closed", "live-objects"}));
    EXPECT_EQ(r.all("dialog").at(1)["result"], 2) << "IDCANCEL";
    // The device is new in this test, so even the value's name must be absent: neither the 99
    // typed nor the old count was written.
    EXPECT_EQ(readFile("device/registry.reg").find("\"Count\""), std::string::npos);
}

TEST_F(HostModalRun, MessageBoxIsReportedAndOkCloseIt) {
    // The tap after "msgbox ok" launches only if the box is really gone, which the launch count
    // below checks.
    HostResult r = script("query\n" + kOpenMessageBox + "\nmsgbox ok\ntap 100 10\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.all("messagebox").at(0), (Json{{"event", "messagebox"},
                                               {"caption", "About"},
                                               {"text", "Test item\r\nfor today-host"},
                                               {"type", 0}}));
    EXPECT_EQ(r.all("launch").size(), 1u) << r.out;
    EXPECT_EQ(r.one("live-objects")["objects"], Json::array());
}

TEST_F(HostModalRun, ModalsLeftOpenAreClosedAtTheEndAndReported) {
    // Each script ends with its modal still open. The host has to close it before it can unload
    // the item, and this counts as a normal end: exit code 0 with a note on stderr.
    for (const std::string& opener : {kOpenDialog, kOpenMessageBox}) {
        HostResult r = script("query\n" + opener + "\n");
        EXPECT_EQ(r.exitCode, 0) << opener << ": " << r.err;
        EXPECT_NE(r.err.find("closing it"), std::string::npos) << opener << ": " << r.err;
        if (opener == kOpenDialog) {
            // The last dialog event must be the closing one, so a driver reading the events learns
            // of the forced close too.
            EXPECT_EQ(r.all("dialog").back()["state"], "closed") << r.out;
        }
        EXPECT_EQ(r.one("live-objects")["objects"], Json::array()) << opener;
    }
}

} // namespace

namespace {

TEST_F(HostModalRun, AScreenshotShowsTheDialogDrawn) {
    HostResult r = script("query\n" + kOpenDialog + "\nscreenshot dialog.png\ndialog close\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngPicture shot = picture("dialog.png");
    // Stops the test if there is no usable picture, before the loop below reads pixels.
    ASSERT_EQ(shot.width, 240);
    // The dialog just opened and its controls are still to be painted when
    // the next command runs; the shot must wait for them.
    int dark = 0;
    // Counts dark pixels inside a band of rows instead of comparing with a stored image, so a
    // change in how the font is drawn does not matter.
    for (int y = 60; y < 200; ++y)
        for (int x = 0; x < shot.width; ++x) {
            uint32_t p = shot.at(x, y);
            // Adds the three colour channels, 765 at most. Black text gives 0 and 0x404040 gives
            // 192, which both count; a mid grey such as 0x808080 gives 384 and does not.
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200) ++dark;
        }
    EXPECT_GT(dark, 30) << "the controls' text is drawn in the shot";
}

} // namespace
