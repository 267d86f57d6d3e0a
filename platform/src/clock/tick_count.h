// What GetTickCount and Sleep need from the device clock.
#pragma once
#include <cstdint>

namespace wce::clock {
// Milliseconds the device has been running, wrapping at 2^32 as on Windows.
uint32_t tickCount();
// False while the clock is frozen: a sleep then lets no time pass.
bool sleepPasses();
} // namespace wce::clock
