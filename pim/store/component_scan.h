// Cuts the text of a calendar file into its VEVENT and VTIMEZONE components
// by line, without parsing them. Folded lines start with a blank, so only
// unfolded lines can open or close a component; components other than VEVENT
// and VTIMEZONE are passed over.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/byte_source.h"
#include "store/calendar_text.h"
#include "store/file_warnings.h"
#include "store/property_line.h"

namespace pim {

// Components inside an event or a zone (alarms, observances) nest a level or
// two; one nested deeper than this is refused before libical, whose own
// component code recurses once per level, sees it.
constexpr int kMaxNesting = 32;

struct ComponentText {
    std::string_view text; // from its BEGIN line to the end of its END line
    int line = 0;          // of the BEGIN line
};

// Reads a calendar's bytes a piece at a time (see TextDecoder) and cuts their
// text into components as each one ends, so that no more of the text is held
// than the piece and the component it ends in. Warns of the components it
// cannot cut out whole (unterminated, or nested too deep) and leaves them out.
class ComponentScanner {
public:
    static constexpr size_t kPieceSize = size_t(1) << 20;

    // Called for each VEVENT and VTIMEZONE as it ends, in the order of the
    // text; the component's text is valid only during the call.
    using Found = std::function<void(bool zone, const ComponentText& component)>;

    ComponentScanner(FileWarnings& warnings, Found found);
    // Reads source to its end; empty, or what went wrong reading it (then
    // what was found up to there has been handed on).
    std::string scan(ByteSource& source, size_t pieceSize = kPieceSize);

    bool calendarSeen() const { return calendarSeen_; }

private:
    void add(std::string_view bytes, bool last);
    void cut(size_t begin, size_t end);
    void unterminated();

    FileWarnings& warnings_;
    Found found_;
    TextDecoder decoder_;
    std::string text_;          // from the open component's start, or the unfinished line's
    size_t scanned_ = 0;        // where the next line begins in text_
    int line_ = 0;              // of the file's, cut so far
    bool calendarSeen_ = false; // a BEGIN:VCALENDAR line
    // The component open, if any.
    bool open_ = false;
    bool zone_ = false;
    ComponentText current_;
    size_t openedAt_ = 0; // in text_
    int depth_ = 0;
    bool tooDeep_ = false;
};

// Calls line(text, row) for each content line of a component's text, with
// folded lines joined and line ends removed, row counting the text's lines
// from 0 to the first of the content line's; stops when it returns false.
void forEachContentLine(std::string_view text, const std::function<bool(std::string_view, int)>& line);

// As forEachContentLine, for the lines of the component itself: those of the
// components nested in it (alarms), from their BEGIN line to their END line,
// are passed over by name. Each line but the first (row 0, its own BEGIN) is
// cut by splitContentLine first: problem is what it says, and line is filled
// in when that is empty. Returns how many nested components are left open.
int forEachOwnLine(std::string_view component,
                   const std::function<bool(std::string_view text, int row, const ContentLine& line,
                                            const std::string& problem)>& visit);

} // namespace pim
