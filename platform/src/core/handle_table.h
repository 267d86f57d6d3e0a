// One table for every handle the platform gives out. A handle is a slot
// index plus a generation that changes each time the slot is reused, so a
// stale or foreign handle is found to be invalid instead of reaching someone
// else's object.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace wce {

enum class HandleKind : uint8_t {
    Window,
    Dc,
    Bitmap,
    Font,
    Pen,
    Brush,
    Icon,
    RegKey,
    File,
    Module,
    Resource,
};

const char* handleKindName(HandleKind kind);

struct HandleObject {
    virtual ~HandleObject() = default;
    virtual HandleKind kind() const = 0;
    virtual std::string describe() const { return {}; }
    // Stock objects: never deleted, left out of the live-object report.
    bool permanent = false;
};

class HandleTable {
public:
    static HandleTable& instance();

    // Takes ownership; returns the new handle value (never 0 or -1).
    void* add(std::unique_ptr<HandleObject> object);
    // Null when the handle is stale, foreign, or of another kind.
    HandleObject* find(const void* handle, HandleKind kind) const;
    HandleObject* findAny(const void* handle) const;
    template <class T> T* get(const void* handle) const { return static_cast<T*>(find(handle, T::kKind)); }
    // Hands the object back to the caller and frees the slot; null when invalid.
    std::unique_ptr<HandleObject> remove(const void* handle, HandleKind kind);

    struct Live {
        HandleKind kind;
        std::string description;
        uint64_t handle;
    };
    std::vector<Live> live() const;

private:
    struct Slot {
        std::unique_ptr<HandleObject> object;
        uint32_t generation = 1;
    };
    bool decode(const void* handle, size_t* index) const;
    mutable std::recursive_mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<size_t> free_;
};

} // namespace wce
