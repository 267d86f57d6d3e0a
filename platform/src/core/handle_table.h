// One table for every handle the platform gives out. A handle is a slot
// index plus a generation that changes each time the slot is reused, so a
// stale or foreign handle is found to be invalid instead of reaching someone
// else's object. Adding and removing take a lock; finding takes none (every
// drawing call finds several handles), so slots live in blocks that never
// move.
#pragma once
#include <array>
#include <atomic>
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
    // Every call that takes a handle asks for the table: once it is made,
    // a plain load finds it.
    static HandleTable& instance() {
        if (HandleTable* table = made_.load(std::memory_order_acquire)) [[likely]]
            return *table;
        return make();
    }

    // Takes ownership; returns the new handle value (never 0 or -1).
    void* add(std::unique_ptr<HandleObject> object);
    // Null when the handle is stale, foreign, or of another kind.
    HandleObject* find(const void* handle, HandleKind kind) const {
        HandleKind found;
        HandleObject* object = objectOf(handle, &found);
        return object && found == kind ? object : nullptr;
    }
    // Any kind; *kind (when given) receives the object's kind.
    HandleObject* findAny(const void* handle, HandleKind* kind = nullptr) const {
        HandleKind found;
        HandleObject* object = objectOf(handle, &found);
        if (object && kind) *kind = found;
        return object;
    }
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
    static constexpr unsigned kGenerationBits = 12;
    static constexpr uintptr_t kGenerationMask = (uintptr_t{1} << kGenerationBits) - 1;
    static constexpr size_t kBlockSlots = 1024;
    // Keeps handle values below the predefined registry roots (0x80000000...).
    static constexpr size_t kMaxSlots = (size_t{0x7FFFFFFF} >> kGenerationBits) - 1;
    static constexpr size_t kBlocks = (kMaxSlots + kBlockSlots - 1) / kBlockSlots;

    struct Slot {
        std::atomic<HandleObject*> object{nullptr}; // owned
        std::atomic<uint32_t> generation{1};
        std::atomic<HandleKind> kind{}; // the object's, kept here to spare a virtual call per lookup
    };
    struct Block {
        std::array<Slot, kBlockSlots> slots;
    };

    Slot* slotAt(size_t index) const {
        Block* block = blocks_[index / kBlockSlots].load(std::memory_order_acquire);
        return block ? &block->slots[index % kBlockSlots] : nullptr;
    }
    // The slot's object if the handle's generation is the slot's before and
    // after reading it, so that a slot emptied and filled again meanwhile is
    // not taken for the handle's.
    HandleObject* objectOf(const void* handle, HandleKind* kind) const {
        auto value = reinterpret_cast<uintptr_t>(handle);
        size_t slotNumber = value >> kGenerationBits;
        if (value >= 0x80000000u || slotNumber == 0 || slotNumber > used_.load(std::memory_order_acquire))
            return nullptr;
        const Slot* slot = slotAt(slotNumber - 1);
        if (!slot) return nullptr;
        const uint32_t wanted = uint32_t(value & kGenerationMask);
        if ((slot->generation.load(std::memory_order_acquire) & kGenerationMask) != wanted) return nullptr;
        HandleObject* object = slot->object.load(std::memory_order_acquire);
        *kind = slot->kind.load(std::memory_order_acquire);
        if ((slot->generation.load(std::memory_order_acquire) & kGenerationMask) != wanted) return nullptr;
        return object;
    }

    HandleTable();
    static HandleTable& make();

    static std::atomic<HandleTable*> made_;

    mutable std::recursive_mutex mutex_; // held by add, remove and live
    std::unique_ptr<std::atomic<Block*>[]> blocks_;
    std::atomic<size_t> used_{0}; // slots handed out at least once
    std::vector<size_t> free_;
};

} // namespace wce
