// What the probe module's entry point reported, and what it answers next.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "wce/host.h"
#include "windows.h"

struct EntryCall {
    HANDLE instance;
    DWORD reason;
    bool operator==(const EntryCall&) const = default;
};

// gtest prints through this (found by argument-dependent lookup).
inline void PrintTo(const EntryCall& call, std::ostream* out) {
    *out << "{instance " << call.instance << ", reason " << call.reason << "}";
}

std::vector<EntryCall>& entryCalls();
void setAttachAnswer(BOOL answer);

inline std::u16string binPath(const char* file) { return wce::widen(std::string(WCE_BIN_DIR) + "/" + file); }
