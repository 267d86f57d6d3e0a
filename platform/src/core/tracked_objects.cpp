// Live-object report: the handle table plus objects that are not handles.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "address_table.h"
#include "handle_table.h"
#include "wce/host.h"

namespace wce {

namespace {
// Plain and small (a table slot is 32 bytes): system strings and COM objects
// come and go by the thousand. Only the rare made-up description needs a
// text of its own, which the entry owns and which goes with the entry.
struct Tracked {
    enum About : uint64_t { Lasting, Describe, Owned };
    const char* kind = nullptr;
    uint64_t serial : 62 = 0;
    uint64_t about : 2 = Lasting;
    // A lasting text, a Describer or an owned std::string, as about says.
    const void* what = nullptr;

    std::string description(const void* object) const {
        switch (about) {
        case Describe:
            return reinterpret_cast<Describer>(const_cast<void*>(what))(object);
        case Owned:
            return *static_cast<const std::string*>(what);
        default:
            return what ? static_cast<const char*>(what) : "";
        }
    }
    void release() const {
        if (about == Owned) delete static_cast<const std::string*>(what);
    }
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
constinit TrackLock trackMutex;
// Made by the first caller, under trackMutex as every use; never destroyed:
// objects may go away while the program ends.
constinit AddressTable<Tracked>* trackedObjects = nullptr;
AddressTable<Tracked>& tracked() {
    if (!trackedObjects) [[unlikely]]
        trackedObjects = new AddressTable<Tracked>;
    return *trackedObjects;
}
uint64_t nextSerial = 1;

[[gnu::always_inline]] inline void track(const void* object, const char* kind, Tracked::About about,
                                         const void* what) {
    std::lock_guard lock(trackMutex);
    bool existed;
    // An address registered again (its object gone without a word) takes
    // the new entry.
    Tracked& entry = tracked().slotOf(object, &existed);
    if (existed) entry.release();
    entry.kind = kind;
    entry.serial = nextSerial++;
    entry.about = about;
    entry.what = what;
}
} // namespace

void trackObject(const void* object, const char* kind, const std::string& description) {
    auto* owned = new std::string(description);
    track(object, kind, Tracked::Owned, owned);
}

void trackObject(const void* object, const char* kind, const char* lastingDescription) {
    track(object, kind, Tracked::Lasting, lastingDescription);
}

void trackObject(const void* object, const char* kind, Describer describe) {
    track(object, kind, Tracked::Describe, reinterpret_cast<const void*>(describe));
}

void untrackObject(const void* object) {
    std::lock_guard lock(trackMutex);
    tracked().removeIf(object, [](const Tracked& entry) {
        entry.release();
        return true;
    });
}

bool isTracked(const void* object, const char* kind) {
    std::lock_guard lock(trackMutex);
    const Tracked* entry = tracked().find(object);
    return entry && sameKind(entry->kind, kind);
}

bool untrackObject(const void* object, const char* kind) {
    std::lock_guard lock(trackMutex);
    return tracked().removeIf(object, [kind](const Tracked& entry) {
        if (!sameKind(entry.kind, kind)) return false;
        entry.release();
        return true;
    });
}

namespace host {
std::vector<LiveObject> liveObjects() {
    std::vector<LiveObject> result;
    for (const auto& entry : HandleTable::instance().live())
        result.push_back({handleKindName(entry.kind), entry.description, entry.handle});
    std::lock_guard lock(trackMutex);
    std::vector<LiveObject> others;
    tracked().forEach([&](const void* pointer, const Tracked& entry) {
        others.push_back({entry.kind, entry.description(pointer), entry.serial});
    });
    // In the order they were made.
    std::sort(others.begin(), others.end(),
              [](const LiveObject& a, const LiveObject& b) { return a.id < b.id; });
    result.insert(result.end(), others.begin(), others.end());
    return result;
}
} // namespace host

} // namespace wce
