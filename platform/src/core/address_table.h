// A table keyed by object address, for registries whose entries come and go
// by the thousand (every system string and COM object of a reload): open
// addressing with linear probing in a power-of-two array, so that adding and
// removing an entry allocates nothing and divides nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace wce {

template <class Value> class AddressTable {
public:
    // The entry of key (never null), made with a default value if there was
    // none; existed says which.
    // The look-ups are inlined into their few callers, which call them for
    // every object made and freed; growing is the rare way out of line.
    [[gnu::always_inline]] Value& slotOf(const void* key, bool* existed) {
        if ((count_ + 1) * 2 > slots_.size()) [[unlikely]]
            grow();
        size_t at = home(key);
        while (slots_[at].key && slots_[at].key != key)
            at = (at + 1) & mask_;
        *existed = slots_[at].key != nullptr;
        if (!*existed) {
            ++count_;
            slots_[at].key = key;
            slots_[at].value = Value{};
        }
        return slots_[at].value;
    }

    // Adds or replaces the entry of key (never null).
    void put(const void* key, Value value) {
        bool existed;
        slotOf(key, &existed) = std::move(value);
    }

    Value* find(const void* key) {
        if (slots_.empty()) return nullptr;
        for (size_t at = home(key); slots_[at].key; at = (at + 1) & mask_)
            if (slots_[at].key == key) return &slots_[at].value;
        return nullptr;
    }

    // Whether key had an entry.
    bool remove(const void* key) {
        return removeIf(key, [](Value&) { return true; });
    }

    // Removes the entry of key if accept(its value) says so, with one search;
    // whether it did.
    template <class Accept> [[gnu::always_inline]] bool removeIf(const void* key, Accept accept) {
        if (slots_.empty()) return false;
        size_t hole = home(key);
        while (slots_[hole].key != key) {
            if (!slots_[hole].key) return false;
            hole = (hole + 1) & mask_;
        }
        if (!accept(slots_[hole].value)) return false;
        // Entries after the hole that probed past it move back into it, so
        // that no search stops early at an empty slot.
        for (size_t next = (hole + 1) & mask_; slots_[next].key; next = (next + 1) & mask_) {
            const size_t wanted = home(slots_[next].key);
            const bool passesHole =
                hole <= next ? (wanted <= hole || wanted > next) : (wanted <= hole && wanted > next);
            if (!passesHole) continue;
            slots_[hole] = std::move(slots_[next]);
            hole = next;
        }
        slots_[hole] = Slot{};
        --count_;
        return true;
    }

    template <class Visit> void forEach(Visit visit) const {
        for (const Slot& slot : slots_)
            if (slot.key) visit(slot.key, slot.value);
    }

private:
    struct Slot {
        const void* key = nullptr;
        Value value{};
    };

    // Fibonacci hashing: the top bits of the product are well mixed even
    // though addresses share their low bits.
    size_t home(const void* key) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    [[gnu::noinline]] void grow() {
        std::vector<Slot> old = std::move(slots_);
        const size_t size = old.empty() ? 64 : old.size() * 2;
        slots_.clear();
        slots_.resize(size);
        mask_ = size - 1;
        shift_ = 64;
        for (size_t bits = size; bits > 1; bits >>= 1)
            --shift_;
        count_ = 0;
        for (Slot& slot : old)
            if (slot.key) put(slot.key, std::move(slot.value));
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
    int shift_ = 64;
};

} // namespace wce
