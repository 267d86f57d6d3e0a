// How the store reads. By default a plain event waits in its file until a
// query reaches its start, and each device zone keeps an index of the
// occurrences of the ranges asked so far, and a series' expansion begins near
// the range asked. Switched off, every event is parsed when its file is
// read, every query is worked out afresh and every series is stepped through
// from its first instance; the answers are the same, which is what the
// switch is there to show.
#pragma once

namespace pim {

void setFastPath(bool enabled);
bool fastPath();

} // namespace pim
