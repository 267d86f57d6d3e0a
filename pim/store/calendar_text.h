// The bytes of a calendar file made into the text the reader cuts into
// lines: UTF-8, every line ending in LF. A byte-order mark says UTF-16
// (either byte order), which is converted, or UTF-8, which is dropped; lines
// that end in CR alone are given CR LF, as the other programs that write
// such files mean them.
#pragma once
#include <string>
#include <string_view>

namespace pim {

std::string calendarText(std::string bytes);

// The same a piece at a time: the text of the bytes given so far is what
// calendarText makes of them all, as far as it can be known without the
// bytes that follow (a CR at the end of a piece, half a UTF-16 character).
class TextDecoder {
public:
    // Adds the text of the next bytes to text; last when no bytes follow.
    void decode(std::string_view bytes, bool last, std::string* text);

private:
    enum class Mode { Unknown, Utf8, Utf16Little, Utf16Big };

    void decodeKnown(std::string_view bytes, bool last, std::string* text);
    void addLines(std::string_view utf8, bool last, std::string* text);

    Mode mode_ = Mode::Unknown;
    // The first bytes until they tell the encoding; then, for UTF-16, what
    // the last piece left of a character.
    std::string waiting_;
    bool carriageReturn_ = false; // the text so far ends in a CR
};

} // namespace pim
