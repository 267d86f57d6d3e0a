// Fault injection for the object model: each method asks under its
// interface's name ("IPOutlookApp.Logon") before it does anything, so that
// today-host --fail reaches the caller's handling of every failed step.
#pragma once
#include "wce/diagnostics.h"

#define STORE_METHOD_FAULT(name)                                                                             \
    (::wce::host::anyFaultArmed.load(std::memory_order_relaxed) &&                                           \
     ::wce::host::methodShouldFail(name, __builtin_return_address(0)))
