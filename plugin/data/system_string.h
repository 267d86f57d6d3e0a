// Sole owner of an OLE system string: freed exactly once, when the owner goes.
#pragma once
#include <oleauto.h>
#include <windows.h>

class SystemString {
public:
    SystemString() = default;
    explicit SystemString(BSTR text) : text_(text) {}
    SystemString(const SystemString&) = delete;
    SystemString& operator=(const SystemString&) = delete;
    SystemString(SystemString&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
    SystemString& operator=(SystemString&& other) noexcept {
        if (this != &other) {
            SysFreeString(text_);
            text_ = other.text_;
            other.text_ = nullptr;
        }
        return *this;
    }
    ~SystemString() { SysFreeString(text_); }

    BSTR get() const { return text_; }
    // An empty text for a null string, as the system's own strings read.
    const WCHAR* c_str() const { return text_ ? text_ : TEXT(""); }
    BSTR* out() {
        SysFreeString(text_);
        text_ = nullptr;
        return &text_;
    }

private:
    BSTR text_ = nullptr;
};
