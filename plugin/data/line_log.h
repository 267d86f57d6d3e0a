// Where the item's parts write their diagnostic lines. The item hands this
// interface down and passes the lines on to the process's log, so no part
// below the shell needs the item or the log itself.
#pragma once
#include <windows.h>

class LineLog {
public:
    virtual void writeLine(const WCHAR* label) = 0;
    virtual void writeLine(const WCHAR* label, int number) = 0;

protected:
    ~LineLog() = default;
};
