// The last answer a call gave, kept with what it was asked, for calls that
// are asked the same thing several times in a row. One record holds both, so
// that a thread-local one costs a single look-up.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace wce {

template <class Key, class Value> class LastAnswer {
public:
    // The answer kept for key, else null.
    const Value* find(const Key& key) const { return kept_ && key_ == key ? &value_ : nullptr; }
    void keep(const Key& key, const Value& value) {
        key_ = key;
        value_ = value;
        kept_ = true;
    }

private:
    bool kept_ = false;
    Key key_{};
    Value value_{};
};

// The answers of the last calls, one slot for each of Slots groups of keys,
// for calls asked a few things in turn (the start and the end of each item of
// a list). A key of 64 bits picks its slot by its mixed bits; a later key of
// the same slot takes its place.
template <class Value, unsigned Slots> class RecentAnswers {
    static_assert(Slots > 1 && std::has_single_bit(Slots), "a power of two");

public:
    const Value* find(uint64_t key) const {
        const Slot& slot = slots_[slotOf(key)];
        return slot.kept && slot.key == key ? &slot.value : nullptr;
    }
    void keep(uint64_t key, const Value& value) { slots_[slotOf(key)] = Slot{true, key, value}; }

private:
    struct Slot {
        bool kept = false;
        uint64_t key = 0;
        Value value{};
    };
    static unsigned slotOf(uint64_t key) {
        // Fibonacci hashing: the top bits of the product depend on every bit
        // of the key, so keys that differ only in a few low or high bits
        // (neighbouring days, times of one day) spread over the slots.
        return unsigned((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(Slots)));
    }
    Slot slots_[Slots];
};

// A double's bits, so that a key of doubles compares as what it holds (a NaN
// equals itself, -0 differs from 0).
inline uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace wce
