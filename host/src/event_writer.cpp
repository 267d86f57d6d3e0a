/*
 * Reports what happens in a run as JSON, one object to a line. The event methods build their
 * object and hand it to write, the one place that formats and outputs, so a change there reaches
 * every event. The ordered JSON type keeps members as listed, which puts "event" first.
 */
#include "event_writer.h"

namespace today {

using Json = nlohmann::ordered_json;

void EventWriter::write(const Json& event) {
    // UTF-8 goes out unescaped, while line breaks inside strings are escaped, so an event never
    // spans lines. The replace handler puts U+FFFD for invalid UTF-8, where the default would
    // throw.
    std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out_);
    // Flushed after each event so that a program reading through a pipe sees it at once.
    std::fflush(out_);
}

void EventWriter::reply(unsigned message, long long value) {
    write(Json{{"event", "reply"}, {"message", message}, {"value", value}});
}

// With message 1268, wParam 0 and answer 1 the line is
// {"event":"reply","message":1268,"wParam":0,"value":1}.
void EventWriter::reply(unsigned message, unsigned long long wParam, long long value) {
    write(Json{{"event", "reply"}, {"message", message}, {"wParam", wParam}, {"value", value}});
}

void EventWriter::selection(bool selected) { write(Json{{"event", "selection"}, {"selected", selected}}); }

void EventWriter::launch(const std::string& file, const std::string& parameters, bool ok) {
    write(Json{{"event", "launch"}, {"file", file}, {"parameters", parameters}, {"ok", ok}});
}

void EventWriter::messageBoxOpened(const std::string& caption, const std::string& text, unsigned type) {
    write(Json{{"event", "messagebox"}, {"caption", caption}, {"text", text}, {"type", type}});
}

// Shares its event name with messageBoxOpened; the state member, which that one does not write,
// tells them apart.
void EventWriter::messageBoxClosed(long long result) {
    write(Json{{"event", "messagebox"}, {"state", "closed"}, {"result", result}});
}

void EventWriter::dialogOpened(const std::string& caption, const std::vector<ControlInfo>& controls) {
    // Made an array from the start, so a dialog without controls gives [] and not null.
    Json list = Json::array();
    for (const auto& c : controls) {
        Json control{{"id", c.id}, {"class", c.className}, {"text", c.text}};
        // Left out for controls without a check state, so a reader can tell them from an unchecked
        // box.
        if (c.checkable) control["checked"] = c.checked;
        list.push_back(std::move(control));
    }
    write(Json{{"event", "dialog"}, {"state", "open"}, {"caption", caption}, {"controls", std::move(list)}});
}

void EventWriter::dialogClosed(long long result) {
    write(Json{{"event", "dialog"}, {"state", "closed"}, {"result", result}});
}

void EventWriter::storeQuery(const std::string& restriction, long count) {
    write(Json{{"event", "store-query"}, {"restriction", restriction}, {"count", count}});
}

void EventWriter::faults(const std::vector<FaultInfo>& faults) {
    Json list = Json::array();
    for (const auto& f : faults)
        list.push_back(Json{{"call", f.call}, {"calls", f.calls}, {"failed", f.failed}});
    write(Json{{"event", "faults"}, {"faults", std::move(list)}});
}

void EventWriter::liveObjects(const std::vector<LiveObjectInfo>& objects) {
    Json list = Json::array();
    for (const auto& o : objects)
        list.push_back(Json{{"kind", o.kind}, {"description", o.description}});
    write(Json{{"event", "live-objects"}, {"objects", std::move(list)}});
}

} // namespace today
