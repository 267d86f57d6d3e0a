// Events on standard output: one JSON object a line, flushed per line so a
// reader sees each one as it happens.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace today {

struct ControlInfo {
    int id = 0;
    std::string className; // radio, checkbox, button, edit, static, or the window class
    std::string text;
    bool checkable = false;
    bool checked = false;
};

struct FaultInfo {
    std::string call;
    long calls = 0;
    long failed = 0;
};

struct LiveObjectInfo {
    std::string kind;
    std::string description;
};

class EventWriter {
public:
    explicit EventWriter(std::FILE* out) : out_(out) {}

    void reply(unsigned message, long long value);
    // A reply to a message whose wParam is a number worth seeing (a key).
    void reply(unsigned message, unsigned long long wParam, long long value);
    void selection(bool selected);
    void launch(const std::string& file, const std::string& parameters, bool ok);
    void messageBoxOpened(const std::string& caption, const std::string& text, unsigned type);
    void messageBoxClosed(long long result);
    void dialogOpened(const std::string& caption, const std::vector<ControlInfo>& controls);
    void dialogClosed(long long result);
    void storeQuery(const std::string& restriction, long count);
    void faults(const std::vector<FaultInfo>& faults);
    void liveObjects(const std::vector<LiveObjectInfo>& objects);

    // Text from the plug-in may hold broken UTF-8; it is written with U+FFFD in its place.
    void write(const nlohmann::ordered_json& event);

private:
    std::FILE* out_;
};

} // namespace today
