// Live-object report: the handle table plus objects that are not handles.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "address_table.h"
#include "handle_table.h"
#include "wce/host.h"

namespace wce {

namespace {
struct Tracked {
    const char* kind = nullptr;
    uint64_t serial = 0;
    // One of these says what the object is.
    const char* lasting = nullptr;
    Describer describe = nullptr;
    std::string description;
};
std::mutex& trackMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}
AddressTable<Tracked>& tracked() {
    static auto* objects = new AddressTable<Tracked>;
    return *objects;
}
uint64_t nextSerial = 1;

void track(const void* object, Tracked entry) {
    std::lock_guard lock(trackMutex());
    entry.serial = nextSerial++;
    tracked().put(object, std::move(entry));
}
} // namespace

void trackObject(const void* object, const char* kind, const std::string& description) {
    track(object, Tracked{kind, 0, nullptr, nullptr, description});
}

void trackObject(const void* object, const char* kind, const char* lastingDescription) {
    track(object, Tracked{kind, 0, lastingDescription, nullptr, {}});
}

void trackObject(const void* object, const char* kind, Describer describe) {
    track(object, Tracked{kind, 0, nullptr, describe, {}});
}

void untrackObject(const void* object) {
    std::lock_guard lock(trackMutex());
    tracked().remove(object);
}

bool isTracked(const void* object, const char* kind) {
    std::lock_guard lock(trackMutex());
    const Tracked* entry = tracked().find(object);
    return entry && std::strcmp(entry->kind, kind) == 0;
}

bool untrackObject(const void* object, const char* kind) {
    std::lock_guard lock(trackMutex());
    const Tracked* entry = tracked().find(object);
    if (!entry || std::strcmp(entry->kind, kind) != 0) return false;
    tracked().remove(object);
    return true;
}

namespace host {
std::vector<LiveObject> liveObjects() {
    std::vector<LiveObject> result;
    for (const auto& entry : HandleTable::instance().live())
        result.push_back({handleKindName(entry.kind), entry.description, entry.handle});
    std::lock_guard lock(trackMutex());
    std::vector<LiveObject> others;
    tracked().forEach([&](const void* pointer, const Tracked& entry) {
        std::string description =
            entry.describe ? entry.describe(pointer) : entry.lasting ? entry.lasting : entry.description;
        others.push_back({entry.kind, std::move(description), entry.serial});
    });
    // In the order they were made.
    std::sort(others.begin(), others.end(), [](const LiveObject& a, const LiveObject& b) { return a.id < b.id; });
    result.insert(result.end(), others.begin(), others.end());
    return result;
}
} // namespace host

} // namespace wce
