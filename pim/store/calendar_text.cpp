/*
 * Turns the bytes of a file, given in pieces, into UTF-8 text with repaired line ends. decode
 * settles the encoding from the first three bytes, decodeKnown converts UTF-16, and addLines looks
 * after the CRs. What a piece leaves undecided stays in waiting_ and carriageReturn_, so one
 * decoder must get the pieces in file order, with last true for the final one.
 */
#include "store/calendar_text.h"

#include <cstdint>
#include <cstring>

#include "wce/diagnostics.h"

namespace pim {

std::string calendarText(std::string bytes) {
    std::string text;
    TextDecoder().decode(bytes, true, &text);
    return text;
}

void TextDecoder::decode(std::string_view bytes, bool last, std::string* text) {
    if (mode_ == Mode::Unknown) {
        const size_t taken = std::min(bytes.size(), 3 - waiting_.size());
        waiting_.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        // Fewer than three bytes cannot rule out a UTF-8 mark yet, so nothing is added until more
        // come or the input ends.
        if (waiting_.size() < 3 && !last) return;
        mode_ = Mode::Utf8;
        size_t mark = 0;
        if (waiting_.starts_with("\xff\xfe"))
            mode_ = Mode::Utf16Little, mark = 2;
        else if (waiting_.starts_with("\xfe\xff"))
            mode_ = Mode::Utf16Big, mark = 2;
        else if (waiting_.starts_with("\xef\xbb\xbf"))
            mark = 3;
        const std::string start = waiting_.substr(mark);
        waiting_.clear();
        // These bytes are the end only if none follow them in this piece; otherwise a CR among
        // them would get its LF too early, and a CR LF split here would become two line ends.
        decodeKnown(start, last && bytes.empty(), text);
    }
    decodeKnown(bytes, last, text);
}

void TextDecoder::decodeKnown(std::string_view bytes, bool last, std::string* text) {
    if (mode_ == Mode::Utf8) return addLines(bytes, last, text);
    // The platform's conversion makes an unpaired surrogate U+FFFD; the
    // first half of a pair waits for its second, an odd last byte is
    // dropped.
    waiting_.append(bytes);
    const bool bigEndian = mode_ == Mode::Utf16Big;
    std::u16string units;
    units.reserve(waiting_.size() / 2);
    for (size_t at = 0; at + 1 < waiting_.size(); at += 2) {
        const auto first = uint8_t(waiting_[at]), second = uint8_t(waiting_[at + 1]);
        units += char16_t(bigEndian ? first << 8 | second : second << 8 | first);
    }
    // Five bytes whose second unit is the first half of a pair leave three waiting: that unit and
    // the odd byte.
    if (!last && !units.empty() && units.back() >= 0xd800 && units.back() < 0xdc00) units.pop_back();
    waiting_.erase(0, last ? waiting_.size() : units.size() * 2);
    addLines(wce::narrow(reinterpret_cast<const WCHAR*>(units.data()), units.size()), last, text);
}

void TextDecoder::addLines(std::string_view utf8, bool last, std::string* text) {
    if (utf8.empty()) {
        if (last && carriageReturn_) text->push_back('\n');
        carriageReturn_ = carriageReturn_ && !last;
        return;
    }
    if (carriageReturn_) {
        if (utf8.front() != '\n') text->push_back('\n');
        carriageReturn_ = false;
    }
    // Copied in runs between the CRs that end a line alone.
    const char* const end = utf8.data() + utf8.size();
    const char* copied = utf8.data();
    // The last byte is left out of the search so that at[1] can be read; "a\rb" is copied as
    // "a\r", an LF and "b".
    for (const char* at = copied; at + 1 < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, '\r', size_t(end - 1 - at)));
        if (!at) break;
        if (at[1] == '\n') continue;
        text->append(copied, at + 1);
        text->push_back('\n');
        copied = at + 1;
    }
    text->append(copied, end);
    if (utf8.back() == '\r') carriageReturn_ = true;
    if (last && carriageReturn_) {
        text->push_back('\n');
        carriageReturn_ = false;
    }
}

} // namespace pim
