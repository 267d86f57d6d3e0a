// What the registry store needs of the item that runs it: the flag its
// first-run step sets when the keys cannot be made, and where its log lines
// go.
#pragma once
#include "data/line_log.h"

class SettingsOwner : public LineLog {
public:
    bool settingsUnavailable = false;

protected:
    ~SettingsOwner() = default;
};
