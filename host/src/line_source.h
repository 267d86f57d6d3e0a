// Where the lines of a script read as it runs come from: a stream the host
// waits on for each line, or (for the window, whose loop must not stop) a
// source that gives only what has already come.
#pragma once
#include <cstddef>
#include <istream>
#include <string>

namespace today {

// No command needs a line anywhere near this long; a source that never ends
// its line (/dev/zero, a runaway writer) stops here instead of filling memory.
constexpr size_t kLongestScriptLine = 64 * 1024;

class LineSource {
public:
    virtual ~LineSource() = default;
    enum class Read { Line, End, NotYet, TooLong };
    // The next line, without its line end. NotYet: no whole line has come
    // yet, from a source that does not wait for one; ask again later.
    // TooLong: more than kLongestScriptLine bytes came without a line end.
    virtual Read next(std::string* line) = 0;
};

// The lines of a stream, each waited for.
class StreamLines final : public LineSource {
public:
    explicit StreamLines(std::istream& in) : in_(in) {}
    Read next(std::string* line) override;

private:
    std::istream& in_;
};

} // namespace today
