/*
 * Finds events and zones in a calendar read piece by piece, and walks the lines of one component.
 * scan reads a piece, add decodes it onto text_ and passes each finished line to cut, which tracks
 * the open component and hands it to found_ at its END line. Places in text_ are kept as offsets,
 * because the text grows and is shifted between pieces. The two line walkers need no scanner: they
 * work on the text of a component already cut out.
 */
#include "store/component_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "store/property_line.h"

namespace pim {

namespace {

bool sameWord(std::string_view line, std::string_view word) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return sameName(line, word);
}

} // namespace

ComponentScanner::ComponentScanner(FileWarnings& warnings, Found found)
    : warnings_(warnings), found_(std::move(found)) {}

std::string ComponentScanner::scan(ByteSource& source, size_t pieceSize) {
    // No larger than the file (and the byte that tells it has not grown).
    pieceSize = size_t(std::min<uint64_t>(pieceSize, source.size() + 1));
    const std::unique_ptr<char[]> piece(new char[pieceSize]);
    for (uint64_t offset = 0;;) {
        size_t got = 0;
        std::string problem = source.read(offset, piece.get(), pieceSize, &got);
        if (!problem.empty()) return problem;
        offset += got;
        // A read of nothing is what counts as the end, so a short read does not stop the loop. The
        // empty last call makes the decoder give up what it held back and cuts a final line that
        // has no LF. After a read problem it is not made, and a half-read component is not
        // reported as unterminated.
        add(std::string_view(piece.get(), got), got == 0);
        if (got == 0) return {};
    }
}

void ComponentScanner::add(std::string_view bytes, bool last) {
    decoder_.decode(bytes, last, &text_);
    size_t begin = scanned_;
    while (const void* found = std::memchr(text_.data() + begin, '\n', text_.size() - begin)) {
        const size_t end = size_t(static_cast<const char*>(found) - text_.data());
        cut(begin, end);
        begin = end + 1;
    }
    if (last) {
        // The final line may lack its LF and still be the END line that closes a component.
        if (begin < text_.size()) cut(begin, text_.size());
        if (open_) unterminated();
        begin = text_.size();
    }
    // What is done with goes, once it is at least as long as what is held
    // on (the open component, or the unfinished line), so that a component
    // longer than many pieces is not moved for each.
    scanned_ = begin;
    const size_t done = open_ ? openedAt_ : begin;
    if (done > 0 && done >= text_.size() - done) {
        text_.erase(0, done);
        // Offsets move with the text: with 10 bytes of 15 done, 5 stay and both offsets drop by
        // 10.
        scanned_ -= done;
        if (open_) openedAt_ -= done;
    }
}

void ComponentScanner::unterminated() {
    warnings_.at(current_.line, "skipping an unterminated component");
    open_ = false;
}

void ComponentScanner::cut(size_t begin, size_t end) {
    std::string_view row(text_.data() + begin, end - begin);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    ++line_;
    // Only BEGIN and END lines open or close anything.
    const char first = row.empty() ? '\0' : char(row.front() | 0x20);
    if (first != 'b' && first != 'e') return;
    const bool opens = row.size() > 6 && sameWord(row.substr(0, 6), "BEGIN:");
    const bool closes = row.size() > 4 && sameWord(row.substr(0, 4), "END:");
    const bool opensEvent = opens && sameWord(row, "BEGIN:VEVENT");
    const bool opensZone = opens && sameWord(row, "BEGIN:VTIMEZONE");
    if (opens && !calendarSeen_ && sameWord(row, "BEGIN:VCALENDAR")) calendarSeen_ = true;
    if (open_) {
        const std::string_view closer = zone_ ? "END:VTIMEZONE" : "END:VEVENT";
        // A new event or zone, or the calendar's end, shows that the open component's own END is
        // missing, at whatever depth. It is given up here, and the same line can then open the
        // next one below.
        if (opensEvent || opensZone || (closes && sameWord(row, "END:VCALENDAR"))) {
            unterminated();
        } else if (closes && depth_ == 0 && sameWord(row, closer)) {
            // The view is made only now, since text_ may have been moved since the BEGIN line. It
            // stops before the LF but keeps a CR in front of it.
            current_.text = std::string_view(text_.data() + openedAt_, end - openedAt_);
            // Reported at its END line, so that nothing inside it is taken for a component;
            // substr(4) cuts "END:VEVENT" down to "VEVENT".
            if (tooDeep_)
                warnings_.at(current_.line, std::string("skipping ") + std::string(closer.substr(4)) +
                                                ": components nested more than " +
                                                std::to_string(kMaxNesting) + " levels deep");
            else
                found_(zone_, current_);
            open_ = false;
        } else if (opens) {
            // The 33rd open level sets the mark; counting goes on so that the END lines still
            // match up.
            if (++depth_ > kMaxNesting) tooDeep_ = true;
        } else if (closes && depth_ > 0) {
            // The name is not compared: an END line at this point closes the innermost nested
            // component, whatever it is called.
            --depth_;
        }
    }
    if (!open_ && (opensEvent || opensZone)) {
        open_ = true;
        zone_ = opensZone;
        current_ = ComponentText{{}, line_};
        depth_ = 0;
        tooDeep_ = false;
        openedAt_ = begin;
    }
}

void forEachContentLine(std::string_view text, const std::function<bool(std::string_view, int)>& visit) {
    std::string joined;
    bool folded = false;
    std::string_view pending;
    bool havePending = false;
    int row = -1, pendingRow = 0;
    // A line is held back until the next one shows that it is not continued. An unfolded line is
    // passed on as a view of the text, a folded one as a view of joined, which the next folded
    // line overwrites.
    auto flush = [&]() -> bool {
        if (!havePending) return true;
        havePending = false;
        return visit(folded ? std::string_view(joined) : pending, pendingRow);
    };
    size_t begin = 0;
    while (begin < text.size()) {
        ++row;
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        begin = end + 1;
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && havePending) {
            // One blank is the fold and the rest is content: "SUMMARY:a" followed by "  b" gives
            // "SUMMARY:a b".
            if (!folded) joined.assign(pending), folded = true;
            joined.append(line.substr(1));
            continue;
        }
        if (!flush()) return;
        pending = line;
        pendingRow = row;
        folded = false;
        havePending = true;
    }
    flush();
}

int forEachOwnLine(std::string_view component,
                   const std::function<bool(std::string_view text, int row, const ContentLine& line,
                                            const std::string& problem)>& visit) {
    int depth = 0;
    forEachContentLine(component, [&](std::string_view text, int row) {
        ContentLine line;
        if (row == 0) return visit(text, row, line, std::string());
        const std::string problem = splitContentLine(text, &line);
        // A line that cannot be split counts neither as BEGIN nor as END, so it leaves the depth
        // alone.
        if (problem.empty() && line.property == PropertyName::Begin) {
            ++depth;
            return true;
        }
        if (depth > 0) {
            if (problem.empty() && line.property == PropertyName::End) --depth;
            return true;
        }
        return visit(text, row, line, problem);
    });
    // visit is called only at depth 0, so a walk it stops early returns 0.
    return depth;
}

} // namespace pim
