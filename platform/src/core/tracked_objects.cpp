// Live-object report: the handle table plus objects that are not handles.
#include <map>
#include <mutex>

#include "handle_table.h"
#include "wce/host.h"

namespace wce {

namespace {
struct Tracked {
    std::string kind;
    std::string description;
    uint64_t serial;
};
std::mutex& trackMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}
std::map<const void*, Tracked>& tracked() {
    static auto* objects = new std::map<const void*, Tracked>;
    return *objects;
}
uint64_t nextSerial = 1;
} // namespace

void trackObject(const void* object, const char* kind, const std::string& description) {
    std::lock_guard lock(trackMutex());
    tracked()[object] = Tracked{kind, description, nextSerial++};
}

void untrackObject(const void* object) {
    std::lock_guard lock(trackMutex());
    tracked().erase(object);
}

namespace host {
std::vector<LiveObject> liveObjects() {
    std::vector<LiveObject> result;
    for (const auto& entry : HandleTable::instance().live())
        result.push_back({handleKindName(entry.kind), entry.description, entry.handle});
    std::lock_guard lock(trackMutex());
    for (const auto& [pointer, entry] : tracked()) result.push_back({entry.kind, entry.description, entry.serial});
    return result;
}
} // namespace host

} // namespace wce
