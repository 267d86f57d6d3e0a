#include "store/component_scan.h"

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

ComponentList splitComponents(std::string_view text, FileWarnings& warnings) {
    ComponentList components;
    std::vector<ComponentText>* target = nullptr; // where the open component goes
    std::string_view closer;
    ComponentText current;
    int depth = 0;
    bool tooDeep = false;
    size_t openedAt = 0;
    auto unterminated = [&] {
        warnings.at(current.line, "skipping an unterminated component");
        target = nullptr;
    };
    size_t begin = 0;
    int line = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(begin, end - begin);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        ++line;
        const bool opens = row.size() > 6 && sameWord(row.substr(0, 6), "BEGIN:");
        const bool closes = row.size() > 4 && sameWord(row.substr(0, 4), "END:");
        const bool opensEvent = opens && sameWord(row, "BEGIN:VEVENT");
        const bool opensZone = opens && sameWord(row, "BEGIN:VTIMEZONE");
        if (opens && !components.calendarSeen && sameWord(row, "BEGIN:VCALENDAR"))
            components.calendarSeen = true;
        if (target) {
            if (opensEvent || opensZone || (closes && sameWord(row, "END:VCALENDAR"))) {
                unterminated();
            } else if (closes && depth == 0 && sameWord(row, closer)) {
                current.text = text.substr(openedAt, end - openedAt);
                if (tooDeep)
                    warnings.at(current.line, std::string("skipping ") + std::string(closer.substr(4)) +
                                                  ": components nested more than " +
                                                  std::to_string(kMaxNesting) + " levels deep");
                else
                    target->push_back(current);
                target = nullptr;
            } else if (opens) {
                if (++depth > kMaxNesting) tooDeep = true;
            } else if (closes && depth > 0) {
                --depth;
            }
        }
        if (!target && (opensEvent || opensZone)) {
            target = opensEvent ? &components.events : &components.zones;
            closer = opensEvent ? "END:VEVENT" : "END:VTIMEZONE";
            current = ComponentText{{}, line};
            depth = 0;
            tooDeep = false;
            openedAt = begin;
        }
        begin = end + 1;
    }
    if (target) unterminated();
    return components;
}

void forEachContentLine(std::string_view text, const std::function<bool(std::string_view, int)>& visit) {
    std::string joined;
    bool folded = false;
    std::string_view pending;
    bool havePending = false;
    int row = -1, pendingRow = 0;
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
    return depth;
}

} // namespace pim
