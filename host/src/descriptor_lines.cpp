/*
 * Cuts the bytes of a descriptor into lines. next() first looks for a line already in pending_;
 * only when there is none does it poll with no wait, read one chunk and look again. Lines left in
 * pending_ are thus given out before the end is reported, and ended_, once set, stops further
 * reads.
 */
#include "descriptor_lines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace today {

std::unique_ptr<DescriptorLines> DescriptorLines::open(const std::string& script, std::string* error) {
    if (script == "-") return std::make_unique<DescriptorLines>(STDIN_FILENO, false);
    const int descriptor = ::open(script.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        *error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<DescriptorLines>(descriptor, true);
}

DescriptorLines::~DescriptorLines() {
    if (owned_) ::close(descriptor_);
}

LineSource::Read DescriptorLines::next(std::string* line) {
    for (;;) {
        if (const size_t end = pending_.find('\n', searched_); end != std::string::npos) {
            // The overlong line stays in pending_, so a further call answers TooLong again.
            if (end > kLongestScriptLine) return Read::TooLong;
            line->assign(pending_, 0, end);
            pending_.erase(0, end + 1);
            searched_ = 0;
            return Read::Line;
        }
        // The next search starts at the new bytes, so a line arriving in small pieces is not
        // scanned from its start each time.
        searched_ = pending_.size();
        // Checked before reading, so pending_ never exceeds the limit by more than one chunk.
        if (pending_.size() > kLongestScriptLine) return Read::TooLong;
        if (ended_) {
            // A last line without its line end is a line, as getline has it.
            if (pending_.empty()) return Read::End;
            *line = std::move(pending_);
            pending_.clear();
            return Read::Line;
        }
        pollfd ready{descriptor_, POLLIN, 0};
        const int polled = poll(&ready, 1, 0);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) return Read::NotYet;
        // Readable, closed at the other end, or not readable at all: the
        // read tells which, without waiting.
        char chunk[4096];
        const ssize_t got = polled < 0 ? -1 : read(descriptor_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return Read::NotYet;
        // A read error ends the lines just as a closed writer does; what is pending still goes out
        // as the last line.
        if (got <= 0)
            ended_ = true;
        else
            pending_.append(chunk, size_t(got));
    }
}

} // namespace today
