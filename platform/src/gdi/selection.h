// Selecting objects into DCs and ending selections, with the deferred
// deletion of objects deleted while selected.
#pragma once
#include "dc.h"

namespace wce::gdi {

// Puts object into the slot of its kind; returns what it replaced, or null
// when the object cannot be selected into this DC (SetLastError is set).
HGDIOBJ selectInto(DcObject& dc, HGDIOBJ object);
// One selection of object ends; a pending deletion then completes.
void endSelection(HGDIOBJ object);
// Ends every selection a DC holds, as its deletion or release does.
void endAllSelections(DcObject& dc);
// The default objects of a fresh DC: black pen, white brush, system font.
void selectDefaults(DcObject& dc);

} // namespace wce::gdi
