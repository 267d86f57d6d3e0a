#include "line_source.h"

namespace today {

// As getline has it: a last line without its line end is a line.
LineSource::Read StreamLines::next(std::string* line) {
    line->clear();
    std::streambuf* in = in_.rdbuf();
    for (;;) {
        const int c = in->sbumpc();
        if (c == std::char_traits<char>::eof()) return line->empty() ? Read::End : Read::Line;
        if (c == '\n') return Read::Line;
        if (line->size() == kLongestScriptLine) return Read::TooLong;
        line->push_back(char(c));
    }
}

} // namespace today
