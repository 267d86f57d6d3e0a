/*
 * Keeps one process-wide event sink and one set of trace area names, both created on first use and
 * never destroyed. publish calls the current sink directly, and an event is dropped while no sink
 * is set.
 */
#include <mutex>
#include <set>

#include "wce/host.h"

namespace wce::host {

namespace {
EventSink& sink() {
    static auto* current = new EventSink;
    return *current;
}
std::set<std::string>& traces() {
    static auto* areas = new std::set<std::string>;
    return *areas;
}
} // namespace

void setEventSink(EventSink newSink) { sink() = std::move(newSink); }

void publish(const Event& event) {
    if (sink()) sink()(event);
}

void enableTrace(const std::string& area) { traces().insert(area); }
bool traceEnabled(const std::string& area) { return traces().count(area) != 0; }

} // namespace wce::host
