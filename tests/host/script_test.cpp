/*
 * Checks how script text becomes commands, and how a bad line is reported with its place. Two
 * entry points take the complete input at once, one as text and one as a list of expressions, and
 * fill a result with the commands and an error that stays empty on success. The stream takes its
 * lines from a source and gives one command per call, so its tests also cover input that arrives
 * in pieces, ends without a line end or grows past the length bound. Results are checked for an
 * error or a count before their commands are indexed.
 */
#include <cstdio>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "descriptor_lines.h"
#include "script.h"

namespace {

using today::Command;
using K = Command::Kind;

TEST(HostScript, EachCommandParsesToItsKindAndArguments) {
    today::ScriptResult r;
    today::parseScriptText("# a demo\n"
                           "query\n"
                           "\n"
                           "clear-cache   # and a comment\n"
                           "tap 10 20\n"
                           "down 0 65535\n"
                           "up -5 3\n"
                           "paint\n"
                           "advance 90s\n"
                           "advance 5m\n"
                           "advance 2h\n"
                           "advance 1d\n"
                           "set-clock 2008-11-05T23:59:30\n"
                           "settings-change\n"
                           "rebuild\n"
                           "screenshot shots/my screen.png\n"
                           "item-shot item.png\n"
                           "dialog click 1002\n"
                           "dialog type 1003 42\n"
                           "dialog type 1003 \"a #1 b\"\n"
                           "dialog type 1003\n"
                           "dialog done\n"
                           "dialog close\n"
                           "msgbox ok\n"
                           "select\n"
                           "key up\n"
                           "key action\n"
                           "reload\n",
                           "demo.txt", &r);
    ASSERT_EQ(r.error, "");
    // The order follows the script, and the indices used below depend on it. A command inserted
    // into the script shifts every later index here and in the checks that follow.
    const std::vector<K> kinds = {
        K::Query,      K::ClearCache, K::Tap,         K::Down,         K::Up,         K::Paint,
        K::Advance,    K::Advance,    K::Advance,     K::Advance,      K::SetClock,   K::SettingsChange,
        K::Rebuild,    K::Screenshot, K::ItemShot,    K::DialogClick,  K::DialogType, K::DialogType,
        K::DialogType, K::DialogDone, K::DialogClose, K::MessageBoxOk, K::Select,     K::Key,
        K::Key,        K::Reload};
    // Stops the test on a mismatch, since the loop and the checks after it index up to command 25
    // without testing bounds.
    ASSERT_EQ(r.commands.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(int(r.commands[i].kind), int(kinds[i])) << "command " << i << ": " << r.commands[i].source;
    EXPECT_EQ(r.commands[0].where, "demo.txt:2");
    EXPECT_EQ(r.commands[1].where, "demo.txt:4");
    EXPECT_EQ(r.commands[2].x, 10);
    EXPECT_EQ(r.commands[2].y, 20);
    EXPECT_EQ(r.commands[3].y, 65535);
    EXPECT_EQ(r.commands[4].x, -5);
    // Each unit is turned into seconds: 90s stays 90, 5m is 5 * 60 = 300, 2h is 2 * 3600 = 7200
    // and 1d is 86400.
    EXPECT_EQ(r.commands[6].seconds, 90);
    EXPECT_EQ(r.commands[7].seconds, 300);
    EXPECT_EQ(r.commands[8].seconds, 7200);
    EXPECT_EQ(r.commands[9].seconds, 86400);
    EXPECT_EQ(r.commands[10].time.hour, 23);
    EXPECT_EQ(r.commands[10].time.second, 30);
    // The file name runs to the end of the line, so a space in it needs no quotes.
    EXPECT_EQ(r.commands[13].file, "shots/my screen.png");
    EXPECT_EQ(r.commands[15].id, 1002);
    EXPECT_EQ(r.commands[16].text, "42");
    EXPECT_EQ(r.commands[17].text, "a #1 b") << "quoted text keeps its '#'";
    EXPECT_EQ(r.commands[18].text, "") << "no text clears the edit";
    EXPECT_EQ(int(r.commands[23].key.key), int(today::KeyPress::Key::Up));
    EXPECT_EQ(int(r.commands[24].key.key), int(today::KeyPress::Key::Enter)) << "action is the Enter key";
}

TEST(HostScript, UnparsableLinesAreRefusedNamingFileAndLine) {
    // Each line must be refused, and the error must contain the second text: the expected form,
    // the offending word or the accepted names.
    struct Case {
        const char* line;
        const char* mentions;
    } cases[] = {
        {"jump 1 2", "jump"},
        {"tap 10", "tap X Y"},
        {"tap ten 20", "X and Y"},
        {"tap 1 2 3", "tap X Y"},
        {"query now", "query"},
        {"advance 5", "advance"},
        {"advance 5w", "advance"},
        {"advance -5m", "advance"},
        {"set-clock 2008-13-01T00:00:00", "set-clock"},
        {"screenshot", "screenshot FILE"},
        {"dialog", "dialog click ID"},
        {"dialog click", "dialog click ID"},
        {"dialog click OK", "control id"},
        {"dialog press 1", "dialog"},
        {"msgbox cancel", "msgbox ok"},
        {"key", "BackSpace"},
        {"key sideways", "Up, Down, Left, Right, Home"},
        {"key ab", "one character"},
        {"key Shift+a", "one character"},
        {"dialog tap 10", "dialog tap X Y"},
        {"select 2", "select"},
    };
    for (const auto& c : cases) {
        today::ScriptResult r;
        today::parseScriptText(std::string("query\n# fine so far\n") + c.line + "\nquery\n", "bad.txt", &r);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(r.error.rfind("bad.txt:3: ", 0), 0u) << c.line << " gave: " << r.error;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << c.line << " gave: '" << r.error << "', expected a mention of " << c.mentions;
    }
}

TEST(HostScript, KeyNamesAndCharactersParseToTheKeyPressed) {
    using Key = today::KeyPress::Key;
    // Named keys carry character 0 and match in any letter case. Shift+ is accepted before a named
    // key, while a lone + is the character itself. Quotes let '#' and a space through as
    // characters, and the two UTF-8 bytes c3 a9 become the single UTF-16 unit U+00E9.
    struct Case {
        const char* line;
        Key key;
        char16_t character;
        bool shift;
    } cases[] = {
        {"key up", Key::Up, 0, false},
        {"key Down", Key::Down, 0, false},
        {"key Left", Key::Left, 0, false},
        {"key right", Key::Right, 0, false},
        {"key Home", Key::Home, 0, false},
        {"key End", Key::End, 0, false},
        {"key Delete", Key::Delete, 0, false},
        {"key BackSpace", Key::Backspace, 0, false},
        {"key Tab", Key::Tab, 0, false},
        {"key Shift+Tab", Key::Tab, 0, true},
        {"key SHIFT+left", Key::Left, 0, true},
        {"key Enter", Key::Enter, 0, false},
        {"key Escape", Key::Escape, 0, false},
        {"key 7", Key::Character, u'7', false},
        {"key \"#\"", Key::Character, u'#', false},
        {"key \" \"", Key::Character, u' ', false},
        {"key +", Key::Character, u'+', false},
        {"key \xc3\xa9", Key::Character, u'\u00e9', false},
    };
    for (const auto& c : cases) {
        today::ScriptResult r;
        // The text has no line end, so this also shows that a last line without one is parsed.
        today::parseScriptText(c.line, "keys.txt", &r);
        ASSERT_EQ(r.error, "") << c.line;
        ASSERT_EQ(r.commands.size(), 1u) << c.line;
        EXPECT_EQ(int(r.commands[0].kind), int(K::Key)) << c.line;
        EXPECT_EQ(int(r.commands[0].key.key), int(c.key)) << c.line;
        EXPECT_EQ(r.commands[0].key.character, c.character) << c.line;
        EXPECT_EQ(r.commands[0].key.shift, c.shift) << c.line;
    }
    today::ScriptResult tap;
    today::parseScriptText("dialog tap 155 152", "tap.txt", &tap);
    ASSERT_EQ(tap.commands.size(), 1u) << tap.error;
    EXPECT_EQ(int(tap.commands[0].kind), int(K::DialogTap));
    EXPECT_EQ(tap.commands[0].x, 155);
    EXPECT_EQ(tap.commands[0].y, 152);
}

TEST(HostScript, ExpressionsAreNamedByTheirPlace) {
    today::ScriptResult r;
    today::parseExpressions({"query", "# nothing", "tap 1 2"}, &r);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 2u);
    // The number is the expression's position in the list, counted from 1 with the comment
    // included: the second command comes from the third expression.
    EXPECT_EQ(r.commands[1].where, "-e 3");

    today::ScriptResult bad;
    today::parseExpressions({"query", "tapp 1 2"}, &bad);
    EXPECT_EQ(bad.error.rfind("-e 2: ", 0), 0u) << bad.error;
}

// A pipe the test writes a script into, piece by piece.
struct Pipe {
    Pipe() {
        int ends[2];
        // If the pipe cannot be made, both ends stay -1 and the destructor closes nothing.
        if (pipe(ends) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe() {
        closeWrite();
        if (read >= 0) close(read);
    }
    void put(const std::string& text) const {
        // The :: is needed because the member write hides the system call. A short write counts as
        // a failure, but the assertion returns only from put, and the calling test goes on.
        ASSERT_EQ(::write(write, text.data(), text.size()), ssize_t(text.size()));
    }
    void closeWrite() {
        if (write >= 0) close(write);
        // Forgetting the descriptor keeps the destructor from closing it a second time after a
        // test has closed it to signal the end of input.
        write = -1;
    }
    int read = -1, write = -1;
};

using Next = today::ScriptStream::Next;

// The window reads its script as it comes: a command only once its line is
// whole, the count of lines kept across the calls that found none, and the
// last line taken even without its line end.
TEST(HostScript, AStreamGivesEachCommandOnceItsLineHasComeWhole) {
    // Declared before the stream, so it is destroyed after it and the descriptor stays open for as
    // long as the stream exists.
    Pipe pipe;
    ASSERT_GE(pipe.read, 0);
    today::ScriptStream stream(std::make_unique<today::DescriptorLines>(pipe.read, false), "<stdin>");
    today::ScriptResult r;
    EXPECT_EQ(stream.next(&r), Next::NotYet);
    pipe.put("# a comment\n\nqu");
    EXPECT_EQ(stream.next(&r), Next::NotYet) << "half a line is no command";
    pipe.put("ery\ntap 1");
    ASSERT_EQ(stream.next(&r), Next::Command);
    EXPECT_EQ(r.commands.back().kind, K::Query);
    EXPECT_EQ(r.commands.back().where, "<stdin>:3");
    EXPECT_EQ(stream.next(&r), Next::NotYet);
    pipe.put("0 20");
    // With the only write end closed the reader meets the end of input, which turns the pieces
    // "tap 1" and "0 20" into the finished line "tap 10 20".
    pipe.closeWrite();
    ASSERT_EQ(stream.next(&r), Next::Command);
    EXPECT_EQ(r.commands.back().kind, K::Tap);
    EXPECT_EQ(r.commands.back().y, 20);
    EXPECT_EQ(r.commands.back().where, "<stdin>:4");
    EXPECT_EQ(stream.next(&r), Next::End);
    // Asking again after the end must give the same answer.
    EXPECT_EQ(stream.next(&r), Next::End);

    Pipe bad;
    today::ScriptStream refused(std::make_unique<today::DescriptorLines>(bad.read, false), "<stdin>");
    // The blank line is taken by a call of its own, so the error on the next line is placed at 2
    // only if the count survives between calls.
    bad.put("\n");
    EXPECT_EQ(refused.next(&r), Next::NotYet);
    bad.put("tap 30\nquery\n");
    EXPECT_EQ(refused.next(&r), Next::Error);
    EXPECT_EQ(r.error, "<stdin>:2: 'tap 30': expected 'tap X Y'");
}

// A source that never ends its line stops the script at the bound, whether it
// is waited on or taken as it comes; a line just at the bound still runs.
TEST(HostScript, ALineLongerThanTheBoundEndsTheStreamedScript) {
    // A comment of exactly the bound: 2 bytes of "# " plus the bound less 2. The line end does not
    // count towards the length, and one more 'x' goes over.
    const std::string atBound = "# " + std::string(today::kLongestScriptLine - 2, 'x');
    for (const bool descriptor : {false, true}) {
        for (const bool tooLong : {false, true}) {
            const std::string text = "query\n" + atBound + (tooLong ? "x" : "") + "\nquery\n";
            std::istringstream in(text);
            // A file holds the whole text before anything reads it; a pipe filled and read by the
            // same thread could block on a text this long.
            FILE* file = std::tmpfile();
            ASSERT_NE(file, nullptr);
            ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
            // The descriptor is read directly, past the FILE buffer, so the bytes must be flushed
            // first. The rewind then moves the offset back from the end, where the write left it.
            ASSERT_EQ(std::fflush(file), 0);
            std::rewind(file);
            std::unique_ptr<today::LineSource> lines;
            if (descriptor)
                lines = std::make_unique<today::DescriptorLines>(fileno(file), false);
            else
                lines = std::make_unique<today::StreamLines>(in);
            today::ScriptStream stream(std::move(lines), "<stdin>");
            today::ScriptResult r;
            const auto where = [&] {
                return std::string(descriptor ? "descriptor" : "stream") + (tooLong ? ", too long" : "");
            };
            ASSERT_EQ(stream.next(&r), Next::Command) << where();
            if (tooLong) {
                EXPECT_EQ(stream.next(&r), Next::Error) << where();
                // The bound is spelled out here as a number, so a change to kLongestScriptLine
                // needs this text changed as well.
                EXPECT_EQ(r.error, "<stdin>:2: the line is longer than 65536 bytes") << where();
            } else {
                EXPECT_EQ(stream.next(&r), Next::Command) << where();
                EXPECT_EQ(r.commands.back().where, "<stdin>:3") << where();
                EXPECT_EQ(stream.next(&r), Next::End) << where();
            }
            std::fclose(file);
        }
    }
}

} // namespace
