// The process-wide record: the one item and the one log, owned from process
// attach to process detach.
#pragma once

class CalendarItem;
struct DiagnosticLog;

struct PluginState {
    CalendarItem* item;
    DiagnosticLog* log;
};

extern PluginState pluginState;
