// A calendar of the given size that looks like what calendar programs
// export: the VTIMEZONEs of nine zones (Windows names as Outlook writes
// them, IANA names as web calendars do), every event with its stamps,
// sequence, transparency and status, many with organizer, attendees, class,
// categories, a long folded description and an alarm; four in ten series,
// with EXDATEs and overrides; one event in three written as Outlook writes
// them, the others as web calendars do. Events spread over the same years as
// generatedCalendar's. The store's tests read it too.
#pragma once
#include <string>

std::string exportedCalendar(int events, unsigned seed = 20081105);
