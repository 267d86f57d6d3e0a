// The interface and class of the tests' own in-process server.
#pragma once
#include "objbase.h"

// {6A1E2C40-5B7D-4E21-9C3A-1F0D8E7B6A01}
inline constexpr CLSID CLSID_TestCounter = {
    0x6A1E2C40, 0x5B7D, 0x4E21, {0x9C, 0x3A, 0x1F, 0x0D, 0x8E, 0x7B, 0x6A, 0x01}};
// {6A1E2C41-5B7D-4E21-9C3A-1F0D8E7B6A01}
inline constexpr IID IID_ITestCounter = {
    0x6A1E2C41, 0x5B7D, 0x4E21, {0x9C, 0x3A, 0x1F, 0x0D, 0x8E, 0x7B, 0x6A, 0x01}};

struct ITestCounter : public IUnknown {
    // 1 on the first call on an object, then 2, 3, ...
    virtual LONG STDMETHODCALLTYPE Next() = 0;
    // Objects of the server still alive.
    virtual LONG STDMETHODCALLTYPE LiveObjects() = 0;
};
