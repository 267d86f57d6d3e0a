// FindResourceW, LoadResource, LockResource and SizeofResource over the
// resources that the test module's .rc put into it.
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "module/resprobe_ids.h"
#include "wce/host.h"
#include "windows.h"

namespace {

// Loads resprobe.dll anew for each test and frees it afterwards. A test that frees the module
// itself must set the member to null, or TearDown would free it a second time.
class FindResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryW(u"resprobe.dll");
        ASSERT_NE(module, nullptr) << "last error " << GetLastError();
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion has ended a test early, so a fault still
        // armed at that point cannot reach the next test.
        wce::host::disarmFaults();
        if (module) FreeLibrary(module);
    }
    HMODULE module = nullptr;
};

// Takes one resource through the whole chain of find, load, lock and size, then checks the bytes
// against the dialog template layout.
TEST_F(FindResourceTest, DialogTemplateAsCompiled) {
    size_t liveBefore = wce::host::liveObjects().size();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDD_PROBE), RT_DIALOG);
    ASSERT_NE(found, nullptr) << "last error " << GetLastError();
    HGLOBAL loaded = LoadResource(module, found);
    ASSERT_NE(loaded, nullptr);
    auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    DWORD size = SizeofResource(module, found);
    // Has to hold before the copy below, which reads a whole header from the resource.
    ASSERT_GE(size, sizeof(DLGTEMPLATE));

    DLGTEMPLATE dialog;
    // Copied out rather than cast, so the header can be read whatever the alignment of the
    // resource bytes.
    std::memcpy(&dialog, bytes, sizeof dialog);
    // The resource compiler adds DS_SETFONT for the FONT statement.
    EXPECT_EQ(dialog.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(dialog.dwExtendedStyle, 0u);
    EXPECT_EQ(dialog.cdit, 3);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    // Dialog sizes are in dialog units, not pixels.
    EXPECT_EQ(dialog.cx, 120);
    EXPECT_EQ(dialog.cy, 60);

    // Then no menu, the default class, the caption and the font.
    std::u16string rest(reinterpret_cast<const char16_t*>(bytes + sizeof dialog), 14);
    // Both strings are built with an explicit length because the text starts with nulls, where a
    // plain constructor would stop. The 14 units are two zero words, Probe with its null, the
    // point size 8 and the first five letters of the font name.
    EXPECT_EQ(rest, std::u16string(u"\0\0Probe\0\x0008Tahoma\0", 14));
    EXPECT_EQ(wce::host::liveObjects().size(), liveBefore) << "resource handles are not live objects";
}

// String names match in any case, and a name of the form #106 means the same resource as the
// integer 106, which is IDB_MARK.
TEST_F(FindResourceTest, NamesAndTypes) {
    // firstBytes is a prefix of the resource. A bitmap resource has no file header and starts with
    // its BITMAPINFOHEADER, whose first field is its own size, 40.
    struct Case {
        const char* label;
        std::u16string name;
        LPCWSTR type;
        std::vector<uint8_t> firstBytes;
    } cases[] = {
        {"string name, other case", u"notes", RT_RCDATA, {0x34, 0x12, 0x78, 0x56}},
        {"string name as written", u"Notes", RT_RCDATA, {0x34, 0x12, 0x78, 0x56}},
        {"#number is the ordinal", u"#106", RT_BITMAP, {40, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        HRSRC found = FindResourceW(module, c.name.c_str(), c.type);
        ASSERT_NE(found, nullptr) << c.label << ", last error " << GetLastError();
        auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(bytes, nullptr) << c.label;
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + c.firstBytes.size()), c.firstBytes) << c.label;
    }
    // Four bytes is the full size, so the prefix compared above was the entire resource.
    EXPECT_EQ(SizeofResource(module, FindResourceW(module, u"NOTES", RT_RCDATA)), 4u);
    // A type given by name is looked up by name too.
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(IDD_PROBE), u"DIALOG"), nullptr);
}

// The error tells which step of the search failed. The module has dialogs, so a bitmap's number
// asked as a dialog is a missing name; it has no menus, so there the type itself is missing.
TEST_F(FindResourceTest, MissingResources) {
    struct Case {
        const char* label;
        LPCWSTR name;
        LPCWSTR type;
        DWORD error;
    } cases[] = {
        {"unknown ordinal", MAKEINTRESOURCEW(999), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown string", u"NOTHING", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"type the module has none of", MAKEINTRESOURCEW(IDD_PROBE), RT_MENU, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"right name, wrong type", MAKEINTRESOURCEW(IDB_MARK), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Cleared so that a code left by the previous case cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(FindResourceW(module, c.name, c.type), nullptr) << c.label;
        EXPECT_EQ(GetLastError(), c.error) << c.label;
    }
}

// A resource handle is only good together with the module it was found in, and a module handle
// only until the module is freed.
TEST_F(FindResourceTest, ForeignAndStaleHandles) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDD_PROBE), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    HMODULE bare = LoadLibraryW(u"bare.dll");
    ASSERT_NE(bare, nullptr);
    SetLastError(0);
    EXPECT_EQ(LoadResource(bare, found), nullptr) << "a resource of another module";
    EXPECT_EQ(FindResourceW(bare, MAKEINTRESOURCEW(IDD_PROBE), RT_DIALOG), nullptr)
        << "a module without resources";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    FreeLibrary(bare);

    // SetUp made the one load of this test, so this release ends the module's life.
    ASSERT_TRUE(FreeLibrary(module));
    // Keeps the handle value for the calls below, while the member is cleared for TearDown.
    HMODULE stale = module;
    module = nullptr;
    SetLastError(0);
    EXPECT_EQ(FindResourceW(stale, MAKEINTRESOURCEW(IDD_PROBE), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LoadResource(stale, found), nullptr);
    EXPECT_EQ(SizeofResource(stale, found), 0u);
}

// Arms one call at a time and runs all four, so each round shows that the armed call fails and
// that the others still work.
TEST_F(FindResourceTest, InjectedFaults) {
    for (const char* name : {"FindResourceW", "LoadResource", "LoadIconW", "LoadImageW"}) {
        std::string error;
        ASSERT_TRUE(wce::host::armFaults(name, &error)) << error;
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDD_PROBE), RT_DIALOG);
        bool findFailed = found == nullptr;
        // Without a found resource LoadResource is not called and the load counts as failed, which
        // is why it is expected to fail under two of the names.
        bool loadFailed = !found || LoadResource(module, found) == nullptr;
        HICON icon = LoadIconW(module, MAKEINTRESOURCEW(IDI_PROBE));
        HANDLE image = LoadImageW(module, MAKEINTRESOURCEW(IDB_MARK), IMAGE_BITMAP, 0, 0, 0);
        // As a std::string the name is compared by its characters; comparing two const char* would
        // compare addresses.
        std::string n = name;
        EXPECT_EQ(findFailed, n == "FindResourceW") << name;
        EXPECT_EQ(loadFailed, n == "FindResourceW" || n == "LoadResource") << name;
        // The image loaders do not go through the public resource calls.
        EXPECT_EQ(icon == nullptr, n == "LoadIconW") << name;
        EXPECT_EQ(image == nullptr, n == "LoadImageW") << name;
        // When a loader's own fault is armed there is no handle, so only what was really made is
        // released.
        if (icon) DestroyIcon(icon);
        if (image) DeleteObject(image);
        wce::host::disarmFaults();
    }
}

} // namespace
