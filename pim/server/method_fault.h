// Fault injection for the object model: each method asks under its
// interface's name ("IPOutlookApp.Logon") before it does anything, so that
// today-host --fail reaches the caller's handling of every failed step.
#pragma once
#include "wce/diagnostics.h"

#define STORE_METHOD_FAULT(name) STORE_METHOD_FAULT_FROM(name, __builtin_return_address(0))

// The methods a reload calls for every item ask in two steps:
// anyFaultArmedNow() inline, and only then, along a way of their own that is
// handed the method's caller, under their name. Their usual way makes no call
// and so keeps nothing to restore.
#define STORE_METHOD_FAULT_FROM(name, caller)                                                                \
    (::wce::host::anyFaultArmedNow() && ::wce::host::methodShouldFail(name, caller))
