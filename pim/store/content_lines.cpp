/*
 * Has libical parse one component straight from memory. parseComponentText prepares the text, and
 * the parser then pulls it line by line through nextPiece, whose place is kept in a LineSource.
 * The caller owns the component returned, and must expect null.
 */
#include "store/content_lines.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "store/date_lists.h"

namespace pim {

namespace {

struct LineSource {
    const char* position;
    const char* end;
    const char* lineEnd; // one past the '\n' of the line at position, or end
};

// fgets' contract, which libical's line reader expects.
char* nextPiece(char* out, size_t size, void* data) {
    auto* source = static_cast<LineSource*>(data);
    if (source->position >= source->end || size < 2) return nullptr;
    // The line's end is looked for once and kept, however many pieces the line takes: with a size
    // of 80, a line of 200 bytes goes out as 79, 79 and 42.
    if (source->lineEnd <= source->position) {
        const void* newline = std::memchr(source->position, '\n', size_t(source->end - source->position));
        source->lineEnd = newline ? static_cast<const char*>(newline) + 1 : source->end;
    }
    const size_t length = std::min(size_t(source->lineEnd - source->position), size - 1);
    std::memcpy(out, source->position, length);
    out[length] = '\0';
    source->position += length;
    return out;
}

} // namespace

icalcomponent* parseComponentText(std::string_view text) {
    std::string cut;
    // text may point into cut from here on, so cut has to live until the parse is done.
    if (cutLongDateLists(text, &cut)) text = cut;
    // Pieces are handed over as C strings, which a NUL inside would cut short, so the text ends at
    // the first one.
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, size_t(static_cast<const char*>(nul) - text.data()));
    LineSource source{text.data(), text.data() + text.size(), text.data()};
    icalparser* parser = icalparser_new();
    if (!parser) return nullptr;
    icalparser_set_gen_data(parser, &source);
    const icalerrorstate state = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    // Malformed data must not abort the program; the setting is libical's own and outlasts the
    // parser, so it is put back afterwards.
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    icalcomponent* component = icalparser_parse(parser, nextPiece);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, state);
    icalparser_free(parser);
    return component;
}

} // namespace pim
