// A zone given as a POSIX TZ rule, as glibc reads $TZ:
// "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT", "<+0330>-3:30", "JST-9". ICU
// takes only zone names, so the rule becomes an ICU SimpleTimeZone: a
// standard offset and, when the rule has summer time, its yearly start and
// end.
#pragma once
#include <memory>
#include <string>

#include <unicode/timezone.h>

namespace wce::clock {

// Null when TEXT is not such a rule; *why then says what is wrong with it.
std::unique_ptr<icu::TimeZone> posixRuleZone(const std::string& text, std::string* why);

} // namespace wce::clock
