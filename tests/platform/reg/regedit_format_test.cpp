/*
 * Drives the REGEDIT4 text parser and writer against trees held in memory: parseRegedit turns text
 * into a Tree, and formatRegedit turns a Tree back into text. One shared sample is checked value
 * by value, then extended with awkward values and sent through a write and a second read. The
 * writer's layout is compared literally with the output for a tree built by hand. Refused input is
 * judged by the line number and message left in ParseError. Roots are addressed by index, where 0
 * is HKEY_CLASSES_ROOT and 1 is HKEY_CURRENT_USER.
 */
#include <gtest/gtest.h>

#include <winreg.h>

#include <string>

#include "reg/regedit_format.h"
#include "wce/host.h"

namespace {

using wce::reg::Key;
using wce::reg::Tree;

// Gives two lower-case digits and a space per byte, so {1, 0xff} becomes "01 ff " and a mismatch
// prints legibly. No bytes give an empty string.
std::string hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Two digits, the space and the terminating null fill these four bytes exactly.
    char digits[4];
    for (uint8_t b : bytes) {
        snprintf(digits, sizeof digits, "%02x ", b);
        out += digits;
    }
    return out;
}

// Descends from a root one name at a time. Once a name is missing, the null is carried past the
// remaining names, so the caller gets null rather than a crash; an empty path returns the root
// itself. The tree keeps ownership of the key.
Key* find(Tree& tree, int root, std::initializer_list<const char16_t*> path) {
    Key* key = tree.roots[root].get();
    for (const char16_t* part : path) {
        key = key ? key->findSubkey(part) : nullptr;
    }
    return key;
}

// What regedit writes and what people type by hand, in one file: LF and CRLF
// line ends, comments, blank lines, continued hex lists, escapes, the default
// value, names in any case.
const char kHandEdited[] = "\xEF\xBB\xBFREGEDIT4\r\n"
                           "\r\n"
                           "; settings of the item\n"
                           "[HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today]\r\n"
                           "\"LowLimit\"=dword:00000002\n"
                           "\"HighLimit\" = dword:A\n"
                           "@=\"C:\\\\Program Files\\\\\\\"quoted\\\"\"\n"
                           "\"Blob\"=hex:01,02,\\\n"
                           "    ff\n"
                           "\r\n"
                           "[hkey_classes_root\\PocketOutlook.Application\\CLSID]\n"
                           "@=\"{05058F23-20BE-11D2-8F18-0000F87A4335}\"\n"
                           "\"Path\"=hex(2):25,00,78,00,25,00,00,00\n"
                           "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
                           "\"Big\"=hex(b):01,00,00,00,00,00,00,80\n"
                           "\"Odd\"=hex(1f):\n"
                           "\"Empty\"=\"\"\n"
                           "[HKEY_CURRENT_USER\\Software\\tolvaneworks\\TODAY]\n"
                           "\"lowlimit\"=dword:00000005\n";

// The sample opens the same key twice, as TolvaneWorks\Today and as tolvaneworks\TODAY, so this
// also proves that both sections land in one key.
TEST(RegeditFile, HandEditedFileLoadsEveryValueAsWritten) {
    Tree tree;
    wce::reg::ParseError error;
    ASSERT_TRUE(wce::reg::parseRegedit(kHandEdited, tree, &error))
        << "line " << error.line << ": " << error.what;

    Key* today = find(tree, 1, {u"SOFTWARE", u"TolvaneWorks", u"Today"});
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->name, u"Today") << "the first spelling of a key is kept";
    // Data is compared as raw bytes, low byte first: dword:A must be stored as 0a 00 00 00.
    struct Expect {
        Key* key;
        const char16_t* name;
        DWORD type;
        std::vector<uint8_t> data;
    } expected[] = {
        // A later section of the same key (any case) adds to it and the later value wins.
        {today, u"LowLimit", REG_DWORD, {5, 0, 0, 0}},
        {today, u"HighLimit", REG_DWORD, {10, 0, 0, 0}},
        {today, u"Blob", REG_BINARY, {1, 2, 0xff}},
    };
    // The file spells these names PocketOutlook.Application and CLSID, so the lookup has to ignore
    // case as well.
    Key* clsid = find(tree, 0, {u"POCKETOUTLOOK.APPLICATION", u"clsid"});
    ASSERT_NE(clsid, nullptr) << "HKEY_CLASSES_ROOT written in lower case";
    // The number in hex(N) is the value type in hexadecimal: b is 11, REG_QWORD, while 1f has no
    // named type and must be kept as it is. An empty string still stores its two-byte terminator,
    // whereas an empty hex list stores no bytes.
    std::vector<Expect> more = {
        {clsid, u"Path", REG_EXPAND_SZ, {0x25, 0, 0x78, 0, 0x25, 0, 0, 0}},
        {clsid, u"List", REG_MULTI_SZ, {0x61, 0, 0, 0, 0x62, 0, 0, 0, 0, 0}},
        {clsid, u"Big", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0x80}},
        {clsid, u"Odd", 0x1f, {}},
        {clsid, u"Empty", REG_SZ, {0, 0}},
    };
    for (const Expect& e : expected)
        more.push_back(e);
    // Both keys were asserted non-null before their entries got here, so e.key can be followed
    // without a check.
    for (const Expect& e : more) {
        const wce::reg::Value* value = e.key->findValue(e.name);
        ASSERT_NE(value, nullptr) << wce::narrow(e.name);
        EXPECT_EQ(value->type, e.type) << wce::narrow(e.name);
        EXPECT_EQ(hex(value->data), hex(e.data)) << wce::narrow(e.name);
    }

    const wce::reg::Value* path = today->findValue(u"");
    ASSERT_NE(path, nullptr) << "@= is the default value";
    // The size is in bytes, so half of it counts UTF-16 units, and one less leaves out the
    // terminator.
    std::u16string text(reinterpret_cast<const char16_t*>(path->data.data()), path->data.size() / 2 - 1);
    EXPECT_EQ(wce::narrow(text.c_str()), "C:\\Program Files\\\"quoted\"");
}

// Reads the sample, adds values that are hard to write, then formats, parses and formats again.
// Comparing the two texts covers the whole tree; the loop over the values names the one that
// changed.
TEST(RegeditFile, WritingAndReadingBackKeepsEveryByte) {
    Tree tree;
    ASSERT_TRUE(wce::reg::parseRegedit(kHandEdited, tree, nullptr));
    Key* today = find(tree, 1, {u"SOFTWARE", u"TolvaneWorks", u"Today"});
    // Values that "text" cannot carry go out as hex(1) and come back unchanged.
    today->setValue(u"NoTerminator", REG_SZ, {0x41, 0});
    // The quote sits in the name, which therefore needs escaping too. The data is A, null, B,
    // null, so a null stands inside the value and not just at its end.
    today->setValue(u"Inner\"Nul", REG_SZ, {0x41, 0, 0, 0, 0x42, 0, 0, 0});
    // 0x0a is a line feed; written raw between quotes it would split the value over two lines.
    today->setValue(u"Newline", REG_SZ, {0x41, 0, 0x0a, 0, 0, 0});
    // Two bytes do not fill a dword, so both the type and the odd length have to survive.
    today->setValue(u"ShortDword", REG_DWORD, {7, 0});
    // As a hex list these bytes take 299 characters, commas included, so the reader must cope with
    // whatever line layout the writer picks.
    today->setValue(u"Long", REG_BINARY, std::vector<uint8_t>(100, 0xab));
    // Neither key holds a value, so a section line is all that can carry them through the text.
    find(tree, 2, {})->addSubkey(u"Empty")->addSubkey(u"Below");

    std::string first = wce::reg::formatRegedit(tree);
    Tree again;
    wce::reg::ParseError error;
    ASSERT_TRUE(wce::reg::parseRegedit(first, again, &error))
        << "line " << error.line << ": " << error.what << "\n"
        << first;
    // Equal texts also cover the keys that the loop below does not visit, and would reveal an
    // added value or a changed order.
    EXPECT_EQ(wce::reg::formatRegedit(again), first);
    Key* reread = find(again, 1, {u"SOFTWARE", u"TolvaneWorks", u"Today"});
    // Goes through the original's values, not the reread ones, so that a lost value is noticed.
    for (const auto& value : today->values) {
        const wce::reg::Value* back = reread->findValue(value.name);
        ASSERT_NE(back, nullptr) << wce::narrow(value.name.c_str());
        EXPECT_EQ(back->type, value.type) << wce::narrow(value.name.c_str());
        EXPECT_EQ(hex(back->data), hex(value.data)) << wce::narrow(value.name.c_str());
    }
    EXPECT_NE(find(again, 2, {u"Empty", u"Below"}), nullptr) << "an empty key was lost";
}

// Each key on the way down gets a section, even when it has no values of its own, and a blank line
// closes each section. Values keep the order in which they were set, so the default value comes
// second here.
TEST(RegeditFile, WritesTheLayoutRegeditWrites) {
    Tree tree;
    Key* today = tree.roots[1]->addSubkey(u"SOFTWARE")->addSubkey(u"TolvaneWorks")->addSubkey(u"Today");
    today->setValue(u"LowLimit", REG_DWORD, {2, 0, 0, 0});
    // The text is a, backslash, quote. Both of the last two are escaped, which gives @="a\\\"" in
    // the file.
    today->setValue(u"", REG_SZ, {'a', 0, '\\', 0, '"', 0, 0, 0});
    today->setValue(u"Data", REG_BINARY, {0xde, 0xad});
    today->setValue(u"Path", REG_EXPAND_SZ, {'x', 0, 0, 0});
    EXPECT_EQ(wce::reg::formatRegedit(tree), "REGEDIT4\r\n"
                                             "\r\n"
                                             "[HKEY_CURRENT_USER\\SOFTWARE]\r\n"
                                             "\r\n"
                                             "[HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks]\r\n"
                                             "\r\n"
                                             "[HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today]\r\n"
                                             "\"LowLimit\"=dword:00000002\r\n"
                                             "@=\"a\\\\\\\"\"\r\n"
                                             "\"Data\"=hex:de,ad\r\n"
                                             "\"Path\"=hex(2):78,00,00,00\r\n"
                                             "\r\n");
}

// Each text is sound up to one bad spot, so the reported line and message can be tied to it. For
// example, dword:123456789 has nine hex digits, one more than 32 bits can hold.
TEST(RegeditFile, MalformedLinesAreNamed) {
    struct Case {
        const char* text;
        int line;
        // Just a fragment that the message must contain, so the wording around it is free to
        // change.
        const char* mentions;
    } cases[] = {
        {"", 1, "REGEDIT4"},
        {"Windows Registry Editor Version 5.00\n", 1, "REGEDIT4"},
        {"REGEDIT4\n\n\"Orphan\"=dword:1\n", 3, "before the first [key]"},
        {"REGEDIT4\n[HKEY_NOWHERE\\X]\n", 2, "HKEY_NOWHERE"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X\n", 2, "]"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\\\X]\n", 2, "empty key name"},
        {"REGEDIT4\n[-HKEY_CURRENT_USER\\X]\n", 2, "deletion"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=dword:123456789\n", 3, "dword"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=dword:xyz\n", 3, "dword"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex:01,zz\n", 3, "zz"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex:01,,02\n", 3, "hex byte"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex(q):01\n", 3, "hex(N)"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=\"open\n", 3, "closing quote"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=\"x\" trailing\n", 3, "trailing"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\" dword:1\n", 3, "'='"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=-\n", 3, "deletion"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=qword:1\n", 3, "qword:1"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=\"\xff\xfe\"\n", 3, "UTF-8"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\r\n\r\nLowLimit=2\r\n", 4, "LowLimit=2"},
        // A continued value is reported at the line it starts on.
        {"REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"A\"=hex:01,\\\n  02,\\\n  gg\n", 3, "gg"},
    };
    for (const Case& c : cases) {
        // A new tree and error for each case, so no result can come from the case before.
        Tree tree;
        wce::reg::ParseError error;
        EXPECT_FALSE(wce::reg::parseRegedit(c.text, tree, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << " gave: " << error.what;
        EXPECT_NE(error.what.find(c.mentions), std::string::npos) << c.text << " gave: " << error.what;
    }
}

// A key path of `levels` parts below HKEY_CURRENT_USER, on line 3.
std::string deepFile(size_t levels) {
    std::string path = "HKEY_CURRENT_USER";
    // The names cycle through K0 to K9; three levels give HKEY_CURRENT_USER\K0\K1\K2.
    for (size_t i = 0; i < levels; ++i)
        path += "\\K" + std::to_string(i % 10);
    return "REGEDIT4\r\n\r\n[" + path + "]\r\n\"V\"=dword:00000001\r\n";
}

// Checks both sides of the limit: exactly kMaxKeyDepth levels must load and be written back
// unchanged, and one level more must be refused.
TEST(RegeditFile, KeysUpToTheDepthLimitRoundTripAndDeeperOnesAreRefusedAtTheirLine) {
    Tree deepest;
    wce::reg::ParseError error;
    const std::string text = deepFile(wce::reg::kMaxKeyDepth);
    ASSERT_TRUE(wce::reg::parseRegedit(text, deepest, &error)) << "line " << error.line << ": " << error.what;
    const std::string written = wce::reg::formatRegedit(deepest);
    // Every level has a section of its own, the deepest one carries the value.
    size_t sections = 0;
    // Searching for the line break together with the bracket finds brackets at a line start only.
    // The first section is counted as well, because the header and a blank line come before it.
    for (size_t at = written.find("\r\n["); at != std::string::npos; at = written.find("\r\n[", at + 1))
        ++sections;
    EXPECT_EQ(sections, wce::reg::kMaxKeyDepth);
    // Runs from the bracket to the end of the text, so the deepest section line and its value must
    // appear in the output as one unbroken piece.
    const std::string deepestSection = text.substr(text.find('['));
    EXPECT_NE(written.find(deepestSection), std::string::npos) << "the deepest key or its value was lost";
    Tree again;
    ASSERT_TRUE(wce::reg::parseRegedit(written, again, &error))
        << "line " << error.line << ": " << error.what;
    EXPECT_EQ(wce::reg::formatRegedit(again), written);

    // 20,000 levels once overflowed the stack while the path was built.
    for (size_t levels : {wce::reg::kMaxKeyDepth + 1, size_t{20000}}) {
        Tree tree;
        EXPECT_FALSE(wce::reg::parseRegedit(deepFile(levels), tree, &error)) << levels << " levels";
        EXPECT_EQ(error.line, 3) << levels << " levels: " << error.what;
        // The message has to state the depth found and the limit of 512, so one level too many
        // reads "513 levels".
        EXPECT_NE(error.what.find(std::to_string(levels) + " levels"), std::string::npos) << error.what;
        EXPECT_NE(error.what.find("512"), std::string::npos) << error.what;
        // The depth has to be judged before the first key of the path is created, or a refused
        // line would leave part of its path behind.
        EXPECT_TRUE(tree.roots[1]->subkeys.empty()) << levels << " levels: a refused line added keys";
    }
}

} // namespace
