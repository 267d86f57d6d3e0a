// The last answer a call gave, kept with what it was asked, for calls that
// are asked the same thing several times in a row. One record holds both, so
// that a thread-local one costs a single look-up.
#pragma once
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

// A double's bits, so that a key of doubles compares as what it holds (a NaN
// equals itself, -0 differs from 0).
inline uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace wce
