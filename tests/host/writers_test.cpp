/*
 * Writes the host's event lines and PNG pictures and reads them back. The event tests run the
 * writer through written(), which collects its output in memory, and then compare the text or
 * parse it as JSON. The PNG tests go through a real file path, with readPng reading what writePng
 * wrote. The PNG functions return false on failure and put the reason into the error string.
 */
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "event_writer.h"
#include "png_reader.h"
#include "png_writer.h"

namespace {

std::string written(const std::function<void(today::EventWriter&)>& write) {
    // open_memstream allocates this buffer and brings the pointer and size up to date on a flush
    // or close, so neither is read before fclose.
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    {
        // The inner block ends the writer's life while the stream is still open.
        today::EventWriter events(out);
        write(events);
    }
    std::fclose(out);
    std::string text(buffer, size);
    // The buffer belongs to the caller and comes from malloc; the string above already holds a
    // copy.
    std::free(buffer);
    return text;
}

TEST(HostEvents, EachEventIsOneLineInTheDocumentedShape) {
    const std::string text = written([](today::EventWriter& e) {
        e.reply(1267, 1);
        e.launch("poutlook.exe", "calendar -vd -d20081105", true);
        // The line break and quotes must come out escaped, or the event would spread over two
        // lines.
        e.messageBoxOpened("About", "line one\r\nline \"two\"", 0);
        // The control with both flags true gets a "checked" key; the one with both false has no
        // such key.
        e.dialogOpened("Settings", {{1003, "radio", "Brief", true, true}, {1005, "edit", "2", false, false}});
        e.dialogClosed(1);
        e.storeQuery("[Start]>= <39753.000000 AND [Start]< <39783.000000", 3);
        e.faults({{"CoInitializeEx", 2, 1}, {"IPOutlookApp.Logon", 0, 0}});
        e.liveObjects({});
    });
    const std::vector<std::string> expected = {
        R"({"event":"reply","message":1267,"value":1})",
        R"({"event":"launch","file":"poutlook.exe","parameters":"calendar -vd -d20081105","ok":true})",
        R"({"event":"messagebox","caption":"About","text":"line one\r\nline \"two\"","type":0})",
        R"({"event":"dialog","state":"open","caption":"Settings","controls":[{"id":1003,"class":"radio","text":"Brief","checked":true},{"id":1005,"class":"edit","text":"2"}]})",
        R"({"event":"dialog","state":"closed","result":1})",
        R"({"event":"store-query","restriction":"[Start]>= <39753.000000 AND [Start]< <39783.000000","count":3})",
        R"({"event":"faults","faults":[{"call":"CoInitializeEx","calls":2,"failed":1},{"call":"IPOutlookApp.Logon","calls":0,"failed":0}]})",
        R"({"event":"live-objects","objects":[]})",
    };
    // Comparing the whole text also catches extra lines, a missing last newline and a changed
    // order of keys.
    std::string all;
    for (const auto& line : expected)
        all += line + "\n";
    EXPECT_EQ(text, all);
}

TEST(HostEvents, BrokenUtf8FromThePluginStillGivesValidJson) {
    const std::string text =
        written([](today::EventWriter& e) { e.messageBoxOpened("A\xff", "\xc3\xa9t\xc3\xa9", 0); });
    auto event = nlohmann::json::parse(text);
    // The byte FF can't occur in UTF-8, so it becomes U+FFFD, the bytes EF BF BD. The valid
    // two-byte letters in the text pass unchanged.
    EXPECT_EQ(event["caption"], "A\xef\xbf\xbd");
    EXPECT_EQ(event["text"], "\xc3\xa9t\xc3\xa9");
}

TEST(HostPng, WritesThePixelsItIsGiven) {
    today::Picture picture;
    picture.width = 3;
    picture.height = 2;
    // Rows follow one another, so (0, 1) is index 1 * 3 + 0 = 3. Unequal sides and six different
    // colours make swapped axes or channels show.
    picture.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    const auto path = (std::filesystem::temp_directory_path() / "host_png_test.png").string();
    std::string error;
    ASSERT_TRUE(today::writePng(path, picture, &error)) << error;
    PngPicture back;
    ASSERT_TRUE(readPng(path, &back, &error)) << error;
    // Removed before the checks so that a failed ASSERT leaves no file behind; the pixels are
    // already in memory.
    std::filesystem::remove(path);
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(rgbText(back.at(x, y)), rgbText(picture.pixels[size_t(y) * 3 + x]))
                << "at (" << x << ", " << y << ")";
}

TEST(HostPng, AnUnwritablePathIsReportedWithItsName) {
    today::Picture picture{1, 1, {0}};
    std::string error;
    EXPECT_FALSE(today::writePng("/no/such/folder/x.png", picture, &error));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos) << error;
}

} // namespace
