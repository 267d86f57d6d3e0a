// A growable array {data, count, capacity}. Appending to a full array makes
// the capacity 1 when it was 0 and twice the count otherwise; when the new
// storage cannot be had the element is dropped and false returned, and no
// error is raised. A copy is independent and has capacity equal to its count.
#pragma once
#include <new>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <type_traits>
#include <utility>

template <class T> class GrowableArray {
public:
    static constexpr uint32_t kMaxElements = 0x1FFFFFFF;

    GrowableArray() = default;
    GrowableArray(const GrowableArray& other) { copyFrom(other); }
    GrowableArray& operator=(const GrowableArray& other) {
        if (this != &other) {
            empty();
            copyFrom(other);
        }
        return *this;
    }
    ~GrowableArray() { empty(); }

    bool append(const T& value) {
        if (!makeRoom()) return false;
        new (data + count) T(value);
        ++count;
        return true;
    }
    // The same, taking over the value's storage; a value that is dropped
    // is left as it was.
    bool append(T&& value) {
        if (!makeRoom()) return false;
        new (data + count) T(std::move(value));
        ++count;
        return true;
    }

    // Frees the storage; count and capacity become 0.
    void empty() {
        for (uint32_t i = 0; i < count; ++i)
            data[i].~T();
        free(data);
        data = nullptr;
        count = 0;
        capacity = 0;
    }

    T& operator[](uint32_t index) { return data[index]; }
    const T& operator[](uint32_t index) const { return data[index]; }

    T* data = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;

private:
    bool makeRoom() {
        if (count < capacity) [[likely]]
            return true;
        uint32_t grown = capacity == 0 ? 1 : count * 2;
        return grown <= kMaxElements && reserve(grown);
    }

    bool reserve(uint32_t newCapacity) {
        T* storage = static_cast<T*>(malloc(sizeof(T) * size_t(newCapacity)));
        if (!storage) return false;
        if constexpr (std::is_trivially_copyable_v<T>) {
            // A start-day list grows to thousands of entries a reload.
            if (count != 0) memcpy(storage, data, sizeof(T) * size_t(count));
        } else {
            for (uint32_t i = 0; i < count; ++i) {
                new (storage + i) T(std::move(data[i]));
                data[i].~T();
            }
        }
        free(data);
        data = storage;
        capacity = newCapacity;
        return true;
    }

    void copyFrom(const GrowableArray& other) {
        if (other.count == 0 || !reserve(other.count)) return;
        for (uint32_t i = 0; i < other.count; ++i)
            new (data + i) T(other.data[i]);
        count = other.count;
    }
};

typedef GrowableArray<int32_t> IntArray;
