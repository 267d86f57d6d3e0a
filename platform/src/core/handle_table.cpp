#include "handle_table.h"

namespace wce {

namespace {
constexpr unsigned kGenerationBits = 12;
constexpr uintptr_t kGenerationMask = (uintptr_t{1} << kGenerationBits) - 1;
// Keeps handle values below the predefined registry roots (0x80000000...).
constexpr size_t kMaxSlots = (size_t{0x7FFFFFFF} >> kGenerationBits) - 1;
} // namespace

const char* handleKindName(HandleKind kind) {
    switch (kind) {
    case HandleKind::Window: return "window";
    case HandleKind::Dc: return "dc";
    case HandleKind::Bitmap: return "bitmap";
    case HandleKind::Font: return "font";
    case HandleKind::Pen: return "pen";
    case HandleKind::Brush: return "brush";
    case HandleKind::Icon: return "icon";
    case HandleKind::RegKey: return "registry-key";
    case HandleKind::File: return "file";
    case HandleKind::Module: return "module";
    case HandleKind::Resource: return "resource";
    }
    return "unknown";
}

HandleTable& HandleTable::instance() {
    static HandleTable* table = new HandleTable; // outlives every static destructor
    return *table;
}

void* HandleTable::add(std::unique_ptr<HandleObject> object) {
    std::lock_guard lock(mutex_);
    size_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (slots_.size() >= kMaxSlots) return nullptr;
        index = slots_.size();
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    return reinterpret_cast<void*>(((index + 1) << kGenerationBits) | (slot.generation & kGenerationMask));
}

bool HandleTable::decode(const void* handle, size_t* index) const {
    auto value = reinterpret_cast<uintptr_t>(handle);
    if (value == 0 || value >= 0x80000000u) return false;
    size_t slotNumber = value >> kGenerationBits;
    if (slotNumber == 0 || slotNumber > slots_.size()) return false;
    const Slot& slot = slots_[slotNumber - 1];
    if (!slot.object || (slot.generation & kGenerationMask) != (value & kGenerationMask)) return false;
    *index = slotNumber - 1;
    return true;
}

HandleObject* HandleTable::findAny(const void* handle) const {
    std::lock_guard lock(mutex_);
    size_t index;
    if (!decode(handle, &index)) return nullptr;
    return slots_[index].object.get();
}

HandleObject* HandleTable::find(const void* handle, HandleKind kind) const {
    HandleObject* object = findAny(handle);
    return object && object->kind() == kind ? object : nullptr;
}

std::unique_ptr<HandleObject> HandleTable::remove(const void* handle, HandleKind kind) {
    std::lock_guard lock(mutex_);
    size_t index;
    if (!decode(handle, &index) || slots_[index].object->kind() != kind) return nullptr;
    Slot& slot = slots_[index];
    std::unique_ptr<HandleObject> object = std::move(slot.object);
    slot.generation = (slot.generation + 1) & kGenerationMask;
    if (slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
    return object;
}

std::vector<HandleTable::Live> HandleTable::live() const {
    std::lock_guard lock(mutex_);
    std::vector<Live> result;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (!slot.object || slot.object->permanent) continue;
        result.push_back({slot.object->kind(), slot.object->describe(),
                          ((i + 1) << kGenerationBits) | (slot.generation & kGenerationMask)});
    }
    return result;
}

} // namespace wce
