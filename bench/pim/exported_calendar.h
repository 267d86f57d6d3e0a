// A calendar of the given size that looks like what calendar programs
// export: the VTIMEZONEs of nine zones (Windows names as Outlook writes
// them, IANA names as web calendars do), every event with its stamps,
// sequence, transparency and status, many with organizer, attendees, class,
// categories, a long folded description and an alarm; four in ten series,
// with EXDATEs and overrides. Events spread over the same years as
// generatedCalendar's.
#pragma once
#include <string>

std::string exportedCalendar(int events);
