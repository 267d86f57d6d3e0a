// Which calendar the device's store reads. The device registry records it,
// so the device keeps the calendar it was last given; a device never given
// one gets the sample calendar.
#pragma once
#include <cstdio>
#include <string>

namespace today {

// The sample calendar: beside the host in the build, in share/ once
// installed; empty when neither is there.
std::string sampleCalendar(const std::string& programDirectory);

// The calendar the device registry records; empty when it records none.
std::string recordedCalendar();

// Records CALENDAR in the device registry for the store; false (with the
// message on ERR) when the registry refuses.
bool recordCalendar(const std::string& calendar, std::FILE* err);

// The calendar of this run: the one given, else the one recorded (while it
// is still there), else the sample calendar. A recorded calendar that has
// gone is said on ERR.
std::string chooseCalendar(const std::string& given, const std::string& programDirectory, std::FILE* err);

} // namespace today
