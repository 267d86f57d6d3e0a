/*
 * Reads calendar occurrences from a file of JSON lines into a vector, one object per non-blank
 * line. Times go through wallTime() and subjects through utf16(). Reading stops at the first line
 * without a usable start and end, and the caller gets a message with that line's number.
 */
#include "occurrence_file.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include <windows.h>

#include <nlohmann/json.hpp>

#include "store/civil_time.h"

namespace win32store {

namespace {

std::optional<int64_t> wallTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length check rejects suffixes that sscanf would ignore: "2008-11-05T10:00:00" has 19
    // characters, and a trailing "Z" makes 20.
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour,
                                         &minute, &second) != 6)
        return std::nullopt;
    return pim::wallSeconds(year, month, day, hour, minute, second);
}

std::u16string utf16(const std::string& text) {
    // MultiByteToWideChar fails on a length of zero, so empty text never reaches it.
    if (text.empty()) return {};
    // The first call only measures. With an explicit length no terminator is counted, so the size
    // is exactly that of the string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::u16string out(size_t(size > 0 ? size : 0), u'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), reinterpret_cast<WCHAR*>(out.data()),
                            size);
    return out;
}

} // namespace

bool readOccurrences(const std::wstring& path, std::vector<Occurrence>* occurrences, std::string* error) {
    std::ifstream file(path.c_str());
    if (!file) {
        *error = "cannot open the occurrence file";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Blank lines are skipped but still counted, so the number in an error matches the line in
        // the file.
        if (line.empty() || line == "\r") continue;
        // With exceptions off, malformed JSON yields a discarded value, which is_object() below
        // turns down.
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        std::optional<int64_t> start, end;
        if (entry.is_object() && entry.value("start", nlohmann::json()).is_string() &&
            entry.value("end", nlohmann::json()).is_string()) {
            start = wallTime(entry["start"].get<std::string>());
            end = wallTime(entry["end"].get<std::string>());
        }
        // Occurrences from earlier lines stay in the vector on failure, so the caller must discard
        // it.
        if (!start || !end) {
            *error = "line " + std::to_string(number) + " of the occurrence file is no occurrence";
            return false;
        }
        Occurrence occurrence;
        occurrence.start = *start;
        occurrence.end = *end;
        const auto subject = entry.find("subject");
        if (subject != entry.end() && subject->is_string())
            occurrence.subject = utf16(subject->get<std::string>());
        const auto allDay = entry.find("allDay");
        occurrence.allDay = allDay != entry.end() && allDay->is_boolean() && allDay->get<bool>();
        occurrences->push_back(std::move(occurrence));
    }
    return true;
}

} // namespace win32store
