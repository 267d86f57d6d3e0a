// The store's objects in the platform's build: the plumbing of every build,
// and each object shown in the live-object report as a "com" object from
// its making until its deletion.
#pragma once
#include "server/dispatch_object.h"
#include "wce/diagnostics.h"

namespace pim {

template <class Interface> class ComObject : public DispatchObject<Interface> {
public:
    ComObject(const char* className, const IID& ownIid) : DispatchObject<Interface>(ownIid) {
        wce::trackObject(this, "com", className);
    }
    // describe is handed this object's address as a ComObject.
    ComObject(wce::Describer describe, const IID& ownIid) : DispatchObject<Interface>(ownIid) {
        wce::trackObject(this, "com", describe);
    }
    ~ComObject() override { wce::untrackObject(this); }
};

} // namespace pim
