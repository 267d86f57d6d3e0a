// The Debian package as a user gets it: packed, unpacked into a temporary
// root, and its programs run from there.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_text.h"
#include "process_run.h"

namespace {

namespace fs = std::filesystem;

// Packs the runtime package and the developer kit with cpack once for the suite, unpacks both into
// one temporary root, and runs what lies there as child processes, judging exit codes, printed
// events and the files left behind. The suite's set-up fills three static strings that the tests
// read and that decide whether a test runs at all; tear-down removes the whole folder. Tests that
// start the host or build the template use subfolders of their own, so none relies on what another
// left. The free functions between the tests bring --help output and manual pages to one common
// form for comparison.
class InstalledPackage : public ::testing::Test {
protected:
    // Runs once before the first test. An ASSERT here only returns from this function, so a
    // failure leaves the later strings empty, which SetUp then looks for.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "varnotoday-package-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, hence the writable buffer. folder_ is set
        // only afterwards, so it never names a folder that was not created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        package_ = pack("CPackConfig.cmake", "pack");
        ASSERT_NE(package_, "");
        kit_ = pack("CPackDevConfig.cmake", "pack-dev");
        ASSERT_NE(kit_, "");
        // Both archives go into the same tree, so installed() reaches the files of either. With
        // -x, dpkg-deb only extracts: it needs no root rights, checks no dependencies and runs no
        // maintainer scripts.
        for (const std::string& deb : {package_, kit_}) {
            ProcessResult unpacked = runProcess({WCE_DPKG_DEB, "-x", deb, folder_ + "/unpacked"});
            ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
        }
    }
    // The .deb that cpack makes from the configuration given; "" when there is none.
    static std::string pack(const std::string& config, const std::string& into) {
        // WCE_BUILD_DIR must be a string literal, as it is joined to "/" by the preprocessor's
        // literal concatenation. Each configuration gets its own output folder, so the search
        // below cannot pick up the other package.
        ProcessResult packed = runProcess(
            {WCE_CPACK, "-G", "DEB", "--config", WCE_BUILD_DIR "/" + config, "-B", folder_ + "/" + into});
        // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_EQ(packed.exitCode, 0) << packed.out << packed.err;
        for (const auto& entry : fs::directory_iterator(folder_ + "/" + into))
            if (entry.path().extension() == ".deb") return entry.path().string();
        // Records the failure with cpack's output and goes on; the "" returned is what makes the
        // caller's ASSERT_NE stop the set-up.
        ADD_FAILURE() << "no .deb in " << folder_ << "/" << into << ":\n" << packed.out;
        return "";
    }
    static void TearDownTestSuite() {
        // folder_ is empty when mkdtemp failed, and then there is nothing to remove.
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test starts programs from a root
        // that was never filled.
        if (package_.empty() || kit_.empty()) GTEST_SKIP() << "the packages were not made";
    }

    // The path is relative to usr, without a leading slash: "bin/today-host" gives folder_ +
    // "/unpacked/usr/bin/today-host".
    static std::string installed(const std::string& path) { return folder_ + "/unpacked/usr/" + path; }
    static std::string manualPage(const std::string& program) {
        // -dc writes the text to standard output and leaves the packed file in place. A missing
        // page shows as empty text, which the caller has to check.
        return runProcess({"/bin/gzip", "-dc", installed("share/man/man1/" + program + ".1.gz")}).out;
    }

    // Static, because gtest makes a new fixture object for each test while the packages are made
    // once.
    static std::string folder_;
    static std::string package_;
    static std::string kit_;
};
std::string InstalledPackage::folder_;
std::string InstalledPackage::package_;
std::string InstalledPackage::kit_;

TEST_F(InstalledPackage, TheInstalledHostRunsTheInstalledItemOnTheSampleCalendar) {
    const std::string device = folder_ + "/device", shot = folder_ + "/today.png";
    // Neither a plug-in nor a calendar is named, so the host has to find the installed ones
    // itself. Clock, zone and locale are fixed to make the run independent of the machine.
    ProcessResult r = runProcess({installed("bin/today-host"), "--device", device, "--now",
                                  "2008-11-05T09:30:00", "--tz", "UTC", "--locale", "en-US", "--png", shot});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto events = r.events();
    // With two or more events, the first and the last looked at below are different ones.
    ASSERT_GE(events.size(), 2u) << r.out;
    EXPECT_EQ(events.front().dump(), R"({"event":"reply","message":1267,"value":1})");
    EXPECT_EQ(events.back()["objects"].dump(), "[]") << r.out;
    EXPECT_TRUE(fs::exists(shot)) << shot;
    // The store was told the installed sample calendar.
    const std::string registry = readFileText(device + "/registry.reg");
    EXPECT_NE(registry.find(installed("share/varnotoday/sample-calendar.ics")), std::string::npos)
        << registry;

    ProcessResult version = runProcess({installed("bin/today-host"), "--version"});
    // The newline at the end makes the whole rest of the line match, not just a path that begins
    // the same way.
    EXPECT_NE(version.out.find("plug-in: " + installed("lib/varnotoday/VarnoToday.dll") + "\n"),
              std::string::npos)
        << version.out;
    EXPECT_EQ(version.out.find("not found"), std::string::npos) << version.out;

    ProcessResult query = runProcess({installed("bin/pim-query"), "--calendar",
                                      installed("share/varnotoday/sample-calendar.ics"), "--from",
                                      "2008-11-01", "--to", "2008-12-01", "--tz", "UTC"});
    ASSERT_EQ(query.exitCode, 0) << query.err;
    EXPECT_FALSE(query.events().empty()) << "no appointments in November 2008 of the sample calendar";
}

// Option and command lines of --help, each as "FORM: HELP", with a help
// text's continued lines joined to it.
std::vector<std::string> helpEntries(const std::string& help) {
    std::vector<std::string> entries;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // Headings, usage text and empty lines have less than two blanks in front and are passed
        // over.
        if (line.rfind("  ", 0) != 0) continue;
        // Three or more blanks mark a continued help text. It is added to the entry before it with
        // a single blank, however deep the indent; before the first entry it is dropped.
        if (line.rfind("   ", 0) == 0) {
            if (!entries.empty()) entries.back() += " " + line.substr(line.find_first_not_of(' '));
            continue;
        }
        // The search starts behind the indent, and the first double blank ends the form, so a form
        // may hold single blanks. In "  --tz ZONE  Zone" the gap is at 11, which gives "--tz ZONE:
        // Zone".
        const size_t gap = line.find("  ", 2);
        if (gap == std::string::npos) continue;
        entries.push_back(line.substr(2, gap - 2) + ": " + line.substr(line.find_first_not_of(' ', gap)));
    }
    return entries;
}

std::string unroff(std::string text) {
    // The first pair spells out its type because the loop deduces the list's element type from it.
    // Each replacement is shorter than its escape, so the inner loop ends: "\-\-tz" becomes "--tz"
    // in two rounds.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\\-", "-"}, {"\\e", "\\"}, {"\\&", ""}})
        for (size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, from.size(), to);
    return text;
}

// The .TP entries of the manual page's OPTIONS, COMMANDS and WINDOW KEYS sections.
std::vector<std::string> manualEntries(const std::string& page) {
    std::vector<std::string> lines, entries;
    std::istringstream stream(page);
    // All lines are gathered first because an entry is recognised by looking two lines ahead.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    bool listed = false;
    // Written as i + 2 < size, since size - 2 would wrap around to a huge number for a page of
    // fewer than two lines.
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        // Every section heading sets the flag anew, so a .TP list in any other section is left
        // out.
        if (lines[i].rfind(".SH ", 0) == 0)
            listed = lines[i] == ".SH OPTIONS" || lines[i] == ".SH COMMANDS" || lines[i] == ".SH WINDOW KEYS";
        // An entry is exactly three lines: .TP, the form after ".B ", and the help text. Only that
        // one text line is taken, so a text spread over several lines in the page would not equal
        // the joined one from --help.
        if (listed && lines[i] == ".TP" && lines[i + 1].rfind(".B ", 0) == 0)
            entries.push_back(unroff(lines[i + 1].substr(3)) + ": " + unroff(lines[i + 2]));
    }
    return entries;
}

TEST_F(InstalledPackage, HelpMatchesTheManualPage) {
    for (const std::string program : {"today-host", "pim-query"}) {
        ProcessResult help = runProcess({installed("bin/" + program), "--help"});
        ASSERT_EQ(help.exitCode, 0) << help.err;
        const std::string page = manualPage(program);
        ASSERT_FALSE(page.empty()) << "no manual page for " << program;
        const auto fromHelp = helpEntries(help.out), fromPage = manualEntries(page);
        // Two empty lists would compare equal; this makes sure the parsing found something.
        EXPECT_GT(fromHelp.size(), 5u) << help.out;
        // The vectors are compared element by element, so the order of the entries has to agree as
        // well as their wording.
        EXPECT_EQ(fromPage, fromHelp) << program << ": the manual page's entries first, --help's second";
    }
}

TEST_F(InstalledPackage, DesktopEntryOpensTheWindowAndThePackageNamesItsLibraries) {
    const std::string entry = readFileText(installed("share/applications/varnotoday-today-host.desktop"));
    // The newlines on both sides tie the match to a full line; a TryExec= line, for one, does not
    // satisfy it.
    EXPECT_NE(entry.find("\nExec=today-host --window\n"), std::string::npos) << entry;
    // The icon the window shows, where the desktop finds the entry's Icon.
    EXPECT_NE(entry.find("\nIcon=varnotoday-today-host\n"), std::string::npos) << entry;
    const std::string icon =
        readFileText(installed("share/icons/hicolor/48x48/apps/varnotoday-today-host.png"));
    // The reads below reach up to byte 23: a PNG has 8 bytes of signature, 8 of chunk length and
    // type, then 4 each of width and height.
    ASSERT_GE(icon.size(), 24u) << "no icon in the hicolor theme";
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    // PNG stores numbers with the highest byte first. The cast to uint8_t comes before the
    // widening because char may be signed, and a byte above 127 would otherwise fill the upper
    // bits. Bytes 00 00 00 30 give 48.
    auto bigEndian = [&](size_t at) {
        return (unsigned(uint8_t(icon[at])) << 24) | (unsigned(uint8_t(icon[at + 1])) << 16) |
               (unsigned(uint8_t(icon[at + 2])) << 8) | unsigned(uint8_t(icon[at + 3]));
    };
    EXPECT_EQ(bigEndian(16), 48u) << "width";
    EXPECT_EQ(bigEndian(20), 48u) << "height";
    // dpkg-shlibdeps names the libraries' packages with the versions the
    // programs need; the font and the zone data are named by hand.
    ProcessResult depends = runProcess({WCE_DPKG_DEB, "-f", package_, "Depends"});
    // The names with "(>=" must carry a minimum version; the last two are looked for by name only.
    for (const char* library : {"libical3 (>=", "libicu72 (>=", "libfreetype6 (>=", "libpng16-16 (>=",
                                "libc6 (>=", "fonts-wine", "tzdata"})
        EXPECT_NE(depends.out.find(library), std::string::npos)
            << library << " missing from: " << depends.out;
    EXPECT_EQ(depends.out.find("libwce"), std::string::npos) << "the package's own library: " << depends.out;
}

TEST_F(InstalledPackage, LintianFindsNoErrorOrWarningAndTheProgramsAreHardened) {
    // The exit code covers errors and warnings alone. --display-info also prints the lesser tags,
    // and a display limit of 0 prints them all, so the text search below can find the hardening
    // marks.
    ProcessResult lint = runProcess(
        {WCE_LINTIAN, "--tag-display-limit", "0", "--display-info", "--fail-on", "error,warning", package_});
    EXPECT_EQ(lint.exitCode, 0) << lint.out << lint.err;
    // Lintian's fortify check cannot tell a library whose calls the compiler
    // proved safe (the store) from one built without it; the programs and
    // the platform library use the checked calls.
    std::vector<std::string> marks = {"E: ", "W: ", "hardening-no-bindnow", "hardening-no-relro",
                                      "binary-has-unneeded-section"};
    // The path inside the mark limits this check to these two files, so the same tag on another
    // library does not fail the test.
    if (WCE_PACKAGE_FORTIFIED)
        for (const char* program : {"today-host", "libwce.so"})
            marks.push_back(std::string("hardening-no-fortify-functions [usr/lib/varnotoday/") + program +
                            "]");
    for (const std::string& mark : marks)
        EXPECT_EQ(lint.out.find(mark), std::string::npos) << mark << " in:\n" << lint.out;
}

TEST_F(InstalledPackage, BashCompletesOptionsProfilesAndCommands) {
    struct Case {
        std::string program;
        std::string words; // the command line so far; the last word is completed
        std::string offered;
    } cases[] = {
        {"today-host", "today-host --prof", "--profile"},
        {"today-host", "today-host --profile wv", "wvga wvga-landscape"},
        {"today-host", "today-host -e set", "set-clock settings-change"},
        {"today-host", "today-host --trace ", "store"},
        {"today-host", "today-host --now ", ""},
        {"pim-query", "pim-query --t", "--to --tz"},
        {"pim-query", "pim-query -", "--calendar --from --to --tz --help -h --version"},
    };
    for (const Case& c : cases) {
        // Does by hand what bash does on Tab: loads the completion file, sets the words and the
        // index of the last one, and calls the function. A trailing blank would vanish in the
        // array, so '' stands in for the empty last word: "today-host --trace " gives three words
        // and index 2. The replies are printed on one line, joined by blanks.
        const std::string script =
            "source '" + installed("share/bash-completion/completions/" + c.program) + "'; COMP_WORDS=(" +
            c.words + (c.words.back() == ' ' ? "''" : "") + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _" +
            (c.program == "today-host" ? "today_host" : "pim_query") + "; echo \"${COMPREPLY[*]}\"";
        ProcessResult r = runProcess({"/bin/bash", "-c", script});
        EXPECT_EQ(r.out, c.offered + "\n") << c.words << "\n" << r.err;
    }
}

// The kit as an item's developer uses it: the template built out of the tree
// against the unpacked packages alone, and run in the installed host.
TEST_F(InstalledPackage, TheTemplateBuildsAgainstTheKitAndRunsInTheInstalledHost) {
    const std::string build = folder_ + "/template-build";
    // Turning the user package registry off keeps CMake from finding a kit registered by some
    // other build on this machine.
    ProcessResult configured = runProcess(
        {WCE_CMAKE, "-S", installed("share/doc/varnotoday-dev/examples/item-template"), "-B", build,
         "-DCMAKE_PREFIX_PATH=" + folder_ + "/unpacked/usr", "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF"});
    ASSERT_EQ(configured.exitCode, 0) << configured.out << configured.err;
    ProcessResult built = runProcess({WCE_CMAKE, "--build", build});
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
    // Configuring could still succeed with a kit from another place, so the cache is asked which
    // folder was really used.
    EXPECT_NE(readFileText(build + "/CMakeCache.txt").find("Wce_DIR:PATH=" + installed("lib/cmake/Wce")),
              std::string::npos)
        << "the kit was found elsewhere than in the unpacked packages";

    const std::string device = folder_ + "/template-device";
    ProcessResult r = runProcess({installed("bin/today-host"),
                                  "--device",
                                  device,
                                  "--plugin",
                                  build + "/TemplateItem.dll",
                                  "--now",
                                  "2008-11-05T09:30:00",
                                  "--tz",
                                  "UTC",
                                  "--locale",
                                  "en-US",
                                  "-e",
                                  "query",
                                  "-e",
                                  "tap 10 10",
                                  "-e",
                                  "key down",
                                  "-e",
                                  "key action",
                                  "-e",
                                  "tap 230 10",
                                  "-e",
                                  "dialog done",
                                  "-e",
                                  "query"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> events;
    // Flattens each event to "event message text", where the text is the caption or, without one,
    // the state. Missing fields become 0 and "", which is why some expected strings end in a
    // blank.
    for (const auto& e : r.events())
        events.push_back(e.value("event", "") + " " + std::to_string(e.value("message", 0)) + " " +
                         e.value("caption", e.value("state", "")));
    EXPECT_EQ(events, (std::vector<std::string>{"reply 1267 ", "reply 1268 ", "selection 0 ", "reply 1271 ",
                                                "dialog 0 About", "dialog 0 closed", "reply 1267 ",
                                                "live-objects 0 "}))
        << r.out;
    EXPECT_NE(readFileText(device + "/registry.reg").find("\"Taps\"=dword:00000002"), std::string::npos)
        << "a tap and the action key each count one";

    // pkg-config, from the folder of the machine's architecture, names the same headers and library.
    std::string pkgconfig;
    // The folder's name depends on the architecture, so wce.pc is searched for instead of being
    // named.
    for (const auto& entry : fs::recursive_directory_iterator(installed("lib")))
        if (entry.path().filename() == "wce.pc") pkgconfig = entry.path().parent_path().string();
    ASSERT_NE(pkgconfig, "") << "no wce.pc in the kit";
    // env sets the variable for this one child process; the test's own environment stays as it is.
    ProcessResult flags = runProcess(
        {"/usr/bin/env", "PKG_CONFIG_PATH=" + pkgconfig, "pkg-config", "--cflags", "--libs", "wce"});
    ASSERT_EQ(flags.exitCode, 0) << flags.err;
    std::istringstream words(flags.out);
    for (std::string word; words >> word;) {
        if (word.rfind("-I", 0) == 0) {
            EXPECT_TRUE(fs::exists(word.substr(2) + "/todaycmn.h")) << word;
        }
        if (word.rfind("-L", 0) == 0) {
            EXPECT_TRUE(fs::exists(word.substr(2) + "/libwce.so")) << word;
        }
    }
    EXPECT_NE(flags.out.find("-lwce"), std::string::npos) << flags.out;
}

TEST_F(InstalledPackage, TheKitPassesLintian) {
    ProcessResult lint =
        runProcess({WCE_LINTIAN, "--tag-display-limit", "0", "--fail-on", "error,warning", kit_});
    EXPECT_EQ(lint.exitCode, 0) << lint.out << lint.err;
    EXPECT_EQ(lint.out.find("W: "), std::string::npos) << lint.out;
}

// The tour of the host's test item comes with the item, in the kit; the
// runtime package has neither.
TEST_F(InstalledPackage, TheKitsTestItemRunsItsTour) {
    EXPECT_FALSE(fs::exists(installed("share/doc/varnotoday/examples/scripts/testplugin-tour.txt")));
    // Both packages share one unpacked tree, which cannot tell whose file is whose. The archive's
    // own listing shows what the runtime package holds.
    ProcessResult contents = runProcess({WCE_DPKG_DEB, "-c", package_});
    EXPECT_EQ(contents.out.find("testplugin"), std::string::npos) << contents.out;

    const std::string shots = folder_ + "/tour";
    // env -C changes into this folder and fails unless it exists.
    fs::create_directories(shots);
    // Run in the folder where the tour's item-shot lands.
    ProcessResult r =
        runProcess({"/usr/bin/env", "-C", shots, installed("bin/today-host"), "--device",
                    folder_ + "/tour-device", "--plugin", installed("lib/varnotoday/testplugin.dll"),
                    installed("share/doc/varnotoday-dev/examples/testplugin-tour.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> events;
    // Here only the state is added, and only when present, so events without one carry no trailing
    // blank, unlike in the template's test.
    for (const auto& e : r.events())
        events.push_back(e.value("event", "") + (e.contains("state") ? " " + e.value("state", "") : ""));
    EXPECT_EQ(events, (std::vector<std::string>{"reply", "dialog open", "dialog closed", "messagebox",
                                                "messagebox closed", "launch", "live-objects"}))
        << r.out;
    EXPECT_TRUE(fs::exists(shots + "/testplugin-item.png"));
}

// The same template as a real Win32 DLL, with the kit's toolchain file, where
// mingw-w64 is installed (scripts/setup --wine). The build itself reads the
// export table back and fails unless it is ordinal 240 alone.
TEST_F(InstalledPackage, TheTemplateCrossBuildsAsAWin32DllWithTheKitsToolchain) {
    // The cross compiler is optional on a developer's machine, so its absence skips the test and
    // does not fail it.
    if (!fs::exists("/usr/bin/i686-w64-mingw32-g++-posix")) GTEST_SKIP() << "no mingw-w64 for i686";
    const std::string kit = installed("lib/cmake/Wce"), build = folder_ + "/template-win32";
    ProcessResult configured = runProcess(
        {WCE_CMAKE, "-S", installed("share/doc/varnotoday-dev/examples/item-template"), "-B", build,
         "-DCMAKE_TOOLCHAIN_FILE=" + kit + "/toolchains/mingw-i686.cmake", "-DWce_DIR=" + kit});
    ASSERT_EQ(configured.exitCode, 0) << configured.out << configured.err;
    ProcessResult built = runProcess({WCE_CMAKE, "--build", build});
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
    // objdump -p prints the headers of the DLL, among them the import table with one "DLL Name:"
    // line for each library it loads.
    ProcessResult imports =
        runProcess({"/usr/bin/i686-w64-mingw32-objdump", "-p", build + "/TemplateItem.dll"});
    ASSERT_EQ(imports.exitCode, 0) << imports.err;
    // Finding an expected import first shows that the table was really printed; without that, the
    // two absences below would prove nothing.
    EXPECT_NE(imports.out.find("DLL Name: USER32.dll"), std::string::npos) << imports.out;
    EXPECT_EQ(imports.out.find("libgcc"), std::string::npos)
        << "the DLL needs the compiler's runtime beside it";
    EXPECT_EQ(imports.out.find("libstdc++"), std::string::npos)
        << "the DLL needs the compiler's runtime beside it";
}

} // namespace
