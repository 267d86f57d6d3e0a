// The host's refresh query is the item's only clock tick: the first one reads
// the settings and loads the data; later ones reload after more than five
// whole minutes, or at once when the clock went back.
#pragma once
#include "data/date_value.h"

enum class RefreshStep {
    none,      // nothing is due
    firstLoad, // read the settings, then reload
    reload,
};

// What the query at current asks of an item last reloaded at lastReload (a
// day number; 0 before the first load).
RefreshStep refreshStep(double lastReload, const DateValue& current);
