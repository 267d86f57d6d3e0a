// The occurrences the Win32 store answers from: a file of JSON lines as
// pim-query writes them for a range, {"start":"2008-11-05T10:00:00",
// "end":"...","subject":"...","allDay":false}, times as the device's wall
// times, in the store's order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace win32store {

struct Occurrence {
    int64_t start = 0; // wall seconds, as pim/store/civil_time.h counts them
    int64_t end = 0;
    std::u16string subject;
    bool allDay = false;
};

// False with a message naming the file and line when it cannot be read.
bool readOccurrences(const std::wstring& path, std::vector<Occurrence>* occurrences, std::string* error);

} // namespace win32store
