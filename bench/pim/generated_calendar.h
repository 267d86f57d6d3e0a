// A calendar of the given size for the store's benchmarks: single events
// spread over four years around November 2008, and every tenth event a
// recurring one (daily, weekly on some weekdays, monthly, yearly), in a mix
// of floating, UTC and zoned times.
#pragma once
#include <string>

std::string generatedCalendar(int events);
