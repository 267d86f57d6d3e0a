// Where the lines of a script read as it runs come from: a stream the host
// waits on for each line, or (for the window, whose loop must not stop) a
// source that gives only what has already come.
#pragma once
#include <istream>
#include <string>

namespace today {

class LineSource {
public:
    virtual ~LineSource() = default;
    enum class Read { Line, End, NotYet };
    // The next line, without its line end. NotYet: no whole line has come
    // yet, from a source that does not wait for one; ask again later.
    virtual Read next(std::string* line) = 0;
};

// The lines of a stream, each waited for.
class StreamLines final : public LineSource {
public:
    explicit StreamLines(std::istream& in) : in_(in) {}
    Read next(std::string* line) override { return std::getline(in_, *line) ? Read::Line : Read::End; }

private:
    std::istream& in_;
};

} // namespace today
