/*
 * Keeps the switch in one process-wide atomic, on at the start.
 */
#include "store/fast_path.h"

#include <atomic>

namespace pim {

namespace {
std::atomic<bool> enabled{true};
}

void setFastPath(bool on) { enabled = on; }
bool fastPath() { return enabled; }

} // namespace pim
