/*
 * Hands out, takes back and lists the platform's handles. add fills a freed slot or opens a new
 * one; remove moves the slot's generation on, so that old handles to it fail, and keeps the slot
 * for reuse. mutex_ serialises these calls, but lookups run alongside them without it, so the
 * order of the atomic stores matters.
 */
#include "handle_table.h"

namespace wce {

const char* handleKindName(HandleKind kind) {
    switch (kind) {
    case HandleKind::Window:
        return "window";
    case HandleKind::Dc:
        return "dc";
    case HandleKind::Bitmap:
        return "bitmap";
    case HandleKind::Font:
        return "font";
    case HandleKind::Pen:
        return "pen";
    case HandleKind::Brush:
        return "brush";
    case HandleKind::Icon:
        return "icon";
    case HandleKind::RegKey:
        return "registry-key";
    case HandleKind::File:
        return "file";
    case HandleKind::Module:
        return "module";
    case HandleKind::Resource:
        return "resource";
    }
    return "unknown";
}

constinit std::atomic<HandleTable*> HandleTable::made_{nullptr};

// Reached while made_ is still null; the static local makes racing first calls share one table.
HandleTable& HandleTable::make() {
    static HandleTable* table = new HandleTable; // outlives every static destructor
    made_.store(table, std::memory_order_release);
    return *table;
}

// The block table exists before any lookup: lookups do not test for it.
HandleTable::HandleTable() : blocks_(new std::atomic<Block*>[kBlocks]()) {}

void* HandleTable::add(std::unique_ptr<HandleObject> object) {
    if (!object) return nullptr;
    std::lock_guard lock(mutex_);
    size_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = used_.load(std::memory_order_relaxed);
        // With the table full, the object is not released from its unique_ptr and is deleted with
        // it.
        if (index >= kMaxSlots) return nullptr;
        std::atomic<Block*>& block = blocks_[index / kBlockSlots];
        // Published before used_ grows, so a lookup that passes the used_ check finds its block.
        if (!block.load(std::memory_order_relaxed)) block.store(new Block, std::memory_order_release);
        used_.store(index + 1, std::memory_order_release);
    }
    Slot& slot = *slotAt(index);
    uint32_t generation = slot.generation.load(std::memory_order_relaxed);
    // Stored before the pointer, so a lookup that sees the new object also sees its kind.
    slot.kind.store(object->kind(), std::memory_order_relaxed);
    slot.object.store(object.release(), std::memory_order_release);
    // Slot numbers start at 1, so no handle is 0: index 0 gives 0x1001 at first and 0x1002 after
    // one removal.
    return reinterpret_cast<void*>(((index + 1) << kGenerationBits) | (generation & kGenerationMask));
}

std::unique_ptr<HandleObject> HandleTable::remove(const void* handle, HandleKind kind) {
    std::lock_guard lock(mutex_);
    HandleObject* object = find(handle, kind);
    if (!object) return nullptr;
    size_t index = (reinterpret_cast<uintptr_t>(handle) >> kGenerationBits) - 1;
    Slot& slot = *slotAt(index);
    // Generations run from 1 to 4095; the next masked sum is 0 and becomes 1.
    uint32_t generation = (slot.generation.load(std::memory_order_relaxed) + 1) & kGenerationMask;
    if (generation == 0) generation = 1;
    // Changed before the pointer, so a lookup that picks up a later object in this slot fails its
    // second generation check.
    slot.generation.store(generation, std::memory_order_release);
    slot.object.store(nullptr, std::memory_order_release);
    free_.push_back(index);
    return std::unique_ptr<HandleObject>(object);
}

std::vector<HandleTable::Live> HandleTable::live() const {
    // Held while describe() runs, so add and remove on other threads wait for the whole list.
    std::lock_guard lock(mutex_);
    std::vector<Live> result;
    size_t used = used_.load(std::memory_order_relaxed);
    for (size_t i = 0; i < used; ++i) {
        const Slot& slot = *slotAt(i);
        HandleObject* object = slot.object.load(std::memory_order_acquire);
        if (!object || object->permanent) continue;
        uint32_t generation = slot.generation.load(std::memory_order_relaxed);
        result.push_back({object->kind(), object->describe(),
                          ((i + 1) << kGenerationBits) | (generation & kGenerationMask)});
    }
    return result;
}

} // namespace wce
