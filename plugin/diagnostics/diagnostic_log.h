// The append-only text log in the device's root folder. Best effort: a log
// that cannot be opened or written changes nothing else the item does.
#pragma once
#include <windows.h>

struct DiagnosticLog {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool isOpen = false;
};

// Opens or creates the file, unshared, positioned at its end. An already open
// log is left alone (false).
bool openLog(DiagnosticLog* log, const WCHAR* path);
// One line "<time>: <label>\r\n" or "<time>: <label> - <number>\r\n" in one
// write. False when the log is not open, the write failed or the line's text
// could not be made (the line is then dropped); it never raises.
bool writeLine(DiagnosticLog* log, const WCHAR* label);
bool writeLine(DiagnosticLog* log, const WCHAR* label, int number);
void closeLog(DiagnosticLog* log);
