// Sole owner of one COM interface reference: released exactly once, also when
// an exception leaves the scope that holds it.
#pragma once
#include <unknwn.h>

template <class T> class ComReference {
public:
    ComReference() = default;
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;
    // Nothing reads the pointer after, so it is not cleared first.
    ~ComReference() {
        if (pointer_) pointer_->Release();
    }

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    T** out() {
        reset();
        return &pointer_;
    }
    void reset() {
        if (pointer_) {
            T* held = pointer_;
            pointer_ = nullptr;
            held->Release();
        }
    }

private:
    T* pointer_ = nullptr;
};
