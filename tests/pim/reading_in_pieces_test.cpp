// A calendar file is read a piece at a time: wherever the pieces end (inside
// a folded line, between the CR and LF of a line end, inside a character of
// several bytes, a component or a byte-order mark), the file must read as it
// does in one piece, warnings and their lines too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "store/byte_source.h"
#include "store/calendar.h"
#include "store/calendar_files.h"
#include "store/civil_time.h"
#include "store/component_scan.h"
#include "store/fast_path.h"
#include "store/ics_reader.h"
#include "store_reading.h"
#include "temp_device.h"
#include "wce/diagnostics.h"
#include "wce/host.h"

namespace {

using storetest::FastPath;
using storetest::utf16;

// Ends its pieces at the offsets given, then gives the rest.
class CutSource : public pim::ByteSource {
public:
    CutSource(std::string_view text, std::vector<size_t> cuts) : text_(text), cuts_(std::move(cuts)) {}

    std::string read(uint64_t offset, char* out, size_t room, size_t* got) override {
        size_t end = text_.size();
        for (size_t cut : cuts_)
            if (cut > offset) end = std::min(end, cut);
        *got = offset < end ? std::min(room, size_t(end - offset)) : 0;
        std::copy_n(text_.data() + offset, *got, out);
        return {};
    }
    uint64_t size() const override { return text_.size(); }

private:
    std::string_view text_;
    std::vector<size_t> cuts_;
};

// Fails once it has given the bytes before failAt.
class FailingSource : public pim::TextSource {
public:
    FailingSource(std::string_view text, size_t failAt) : TextSource(text, 7), failAt_(failAt) {}

    std::string read(uint64_t offset, char* out, size_t room, size_t* got) override {
        if (offset >= failAt_) return "pieces.ics: cannot be read: Input/output error";
        return TextSource::read(offset, out, std::min(room, size_t(failAt_ - offset)), got);
    }

private:
    size_t failAt_;
};

using Row = std::tuple<int64_t, int64_t, std::string>;

struct Read {
    std::string warnings;
    std::vector<Row> rows;

    bool operator==(const Read&) const = default;
};

Read rowsOf(const std::shared_ptr<const pim::CalendarFile>& file, std::string warnings) {
    Read read{std::move(warnings), {}};
    if (!file) return read;
    const pim::Calendar calendar({file});
    const int64_t from = pim::wallSeconds(2008, 11, 1, 0, 0, 0);
    for (const pim::Occurrence& o :
         calendar.query(pim::systemZone("Europe/Berlin"), from, from + 30 * 86400, true))
        read.rows.emplace_back(o.start, o.end, wce::narrow(o.subject->c_str()));
    return read;
}

Read readFrom(pim::ByteSource& source) {
    std::ostringstream warnings;
    std::string problem;
    auto file = pim::readCalendar(source, "pieces.ics", warnings, nullptr, &problem);
    EXPECT_EQ(problem, "");
    return rowsOf(file, warnings.str());
}

// A byte-order mark, CR LF line ends but for one CR alone and one LF alone,
// a subject with characters of two and four bytes folded over two lines, a
// series with a broken line, an unterminated component, and the zone an
// event is in written after it.
const std::string kCalendar =
    "\xef\xbb\xbf"
    "BEGIN:VCALENDAR\r\nVERSION:2.0\rPRODID:-//Pieces//EN\n"
    "BEGIN:VEVENT\r\nUID:zoned\r\nDTSTART;TZID=Office:20081105T090000\r\n"
    "DTEND;TZID=Office:20081105T100000\r\n"
    "SUMMARY:Caf\xc3\xa9 \xf0\x9f\x8e\x82 with a subject fol\r\n ded onto a second line\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART:20081105T120000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"
    "DTEND:tomorrow\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:cut\r\nDTSTART:20081106T120000Z\r\n"
    "BEGIN:VEVENT\r\nUID:plain\r\nDTSTART:20081107T150000Z\r\nSUMMARY:Plain \xc3\xa9t\xc3\xa9\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Office\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
    "TZOFFSETFROM:+0500\r\nTZOFFSETTO:+0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
    "END:VCALENDAR\r\n";

TEST(ReadingInPieces, WhereverAPieceEndsTheFileReadsAsInOnePiece) {
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast path" : "read whole");
        FastPath mode(fast);
        for (const auto& [name, text] : {std::pair<const char*, std::string>{"UTF-8", kCalendar},
                                         {"UTF-16, little-endian", utf16(kCalendar.substr(3), false)},
                                         {"UTF-16, big-endian", utf16(kCalendar.substr(3), true)}}) {
            SCOPED_TRACE(name);
            pim::TextSource whole(text);
            const Read expected = readFrom(whole);
            // The zone written last counts (09:00 at +05:00 is 05:00 in
            // Berlin), the folded subject is whole, and the warnings name
            // their lines.
            const std::vector<Row> rows{
                {pim::wallSeconds(2008, 11, 5, 5, 0, 0), pim::wallSeconds(2008, 11, 5, 6, 0, 0),
                 "Caf\xc3\xa9 \xf0\x9f\x8e\x82 with a subject folded onto a second line"},
                {pim::wallSeconds(2008, 11, 5, 13, 0, 0), pim::wallSeconds(2008, 11, 5, 13, 0, 0), "Daily"},
                {pim::wallSeconds(2008, 11, 6, 13, 0, 0), pim::wallSeconds(2008, 11, 6, 13, 0, 0), "Daily"},
                {pim::wallSeconds(2008, 11, 7, 13, 0, 0), pim::wallSeconds(2008, 11, 7, 13, 0, 0), "Daily"},
                {pim::wallSeconds(2008, 11, 7, 16, 0, 0), pim::wallSeconds(2008, 11, 7, 16, 0, 0),
                 "Plain \xc3\xa9t\xc3\xa9"},
            };
            EXPECT_EQ(expected.rows, rows);
            EXPECT_EQ(expected.warnings,
                      "pieces.ics:18: skipping an unterminated component\n"
                      "pieces.ics:15: ignoring DTEND: \"tomorrow\" is not a date or a date-time\n");
            for (size_t at = 1; at < text.size(); ++at) {
                CutSource cut(text, {at});
                const Read read = readFrom(cut);
                ASSERT_EQ(read, expected) << "a piece ends after byte " << at;
            }
            for (size_t limit : {1, 2, 3, 5, 64}) {
                pim::TextSource pieces(text, limit);
                EXPECT_EQ(readFrom(pieces), expected) << "pieces of " << limit << " bytes";
            }
        }
    }
}

// A read that fails partway gives no file, and none of its warnings.
TEST(ReadingInPieces, AFailedReadGivesNothing) {
    for (size_t failAt : {size_t(0), size_t(100), kCalendar.size() - 5}) {
        FailingSource source(kCalendar, failAt);
        std::ostringstream warnings;
        std::string problem;
        EXPECT_EQ(pim::readCalendar(source, "pieces.ics", warnings, nullptr, &problem), nullptr);
        EXPECT_EQ(problem, "pieces.ics: cannot be read: Input/output error");
        EXPECT_EQ(warnings.str(), "");
    }
}

// An event many pieces long, read from the file itself, keeps its subject
// whole.
TEST(ReadingInPieces, AnEventLongerThanManyPiecesIsReadWhole) {
    TempDevice device;
    const std::string subject(5 * pim::ComponentScanner::kPieceSize / 2, 's');
    const std::string text =
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:long\r\nDTSTART:20081105T090000Z\r\nSUMMARY:" + subject +
        "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::filesystem::path path = device.path() / "long.ics";
    std::ofstream(path, std::ios::binary) << text;
    std::string problem;
    auto source = pim::CalendarFileSource::open(path.string(), &problem);
    ASSERT_NE(source, nullptr) << problem;
    EXPECT_EQ(source->stamp().size, int64_t(text.size()));
    const Read read = readFrom(*source);
    EXPECT_EQ(read.warnings, "");
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(std::get<2>(read.rows[0]), subject);
}

} // namespace
