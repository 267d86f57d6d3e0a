// The two kinds of calendar the store's benchmarks run on: the generated
// mix (nine in ten events plain, no VTIMEZONE) and the exported mix (what
// calendar programs write; see exported_calendar.h).
#pragma once
#include <optional>
#include <string>

enum class CalendarMix { Generated, Exported };

constexpr CalendarMix kCalendarMixes[] = {CalendarMix::Generated, CalendarMix::Exported};

const char* mixName(CalendarMix mix);
// "generated" or "exported".
std::optional<CalendarMix> mixNamed(const std::string& name);
std::string calendarOfMix(CalendarMix mix, int events);
