// Live-object report: the handle table plus objects that are not handles.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "address_table.h"
#include "handle_table.h"
#include "wce/host.h"

namespace wce {

namespace {
// Kept small and cheap to move: system strings and COM objects come and go
// by the thousand, and only the rare made-up description needs its own text.
struct Tracked {
    const char* kind = nullptr;
    uint64_t serial = 0;
    // One of these says what the object is.
    const char* lasting = nullptr;
    Describer describe = nullptr;
    std::unique_ptr<std::string> description;
};

// kind is a lasting text, so the same kind is nearly always the same pointer.
bool sameKind(const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; }
// Every system string and COM object takes this lock twice and holds it for
// a few table steps only, so a waiter spins (yielding) rather than sleeps;
// unlocking is a plain store.
class TrackLock {
public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire))
            while (held_.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};
TrackLock& trackMutex() {
    static TrackLock lock;
    return lock;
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
    track(object, Tracked{kind, 0, nullptr, nullptr, std::make_unique<std::string>(description)});
}

void trackObject(const void* object, const char* kind, const char* lastingDescription) {
    track(object, Tracked{kind, 0, lastingDescription, nullptr, nullptr});
}

void trackObject(const void* object, const char* kind, Describer describe) {
    track(object, Tracked{kind, 0, nullptr, describe, nullptr});
}

void untrackObject(const void* object) {
    std::lock_guard lock(trackMutex());
    tracked().remove(object);
}

bool isTracked(const void* object, const char* kind) {
    std::lock_guard lock(trackMutex());
    const Tracked* entry = tracked().find(object);
    return entry && sameKind(entry->kind, kind);
}

bool untrackObject(const void* object, const char* kind) {
    std::lock_guard lock(trackMutex());
    const Tracked* entry = tracked().find(object);
    if (!entry || !sameKind(entry->kind, kind)) return false;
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
        std::string description = entry.describe      ? entry.describe(pointer)
                                  : entry.lasting     ? std::string(entry.lasting)
                                  : entry.description ? *entry.description
                                                      : std::string();
        others.push_back({entry.kind, std::move(description), entry.serial});
    });
    // In the order they were made.
    std::sort(others.begin(), others.end(),
              [](const LiveObject& a, const LiveObject& b) { return a.id < b.id; });
    result.insert(result.end(), others.begin(), others.end());
    return result;
}
} // namespace host

} // namespace wce
