// Carries out one script command against the item, the screen or an open modal.
#pragma once
#include <cstdio>
#include <string>

#include "device_services.h"
#include "event_writer.h"
#include "host_window.h"
#include "item_host.h"
#include "modal_tracker.h"
#include "script.h"
#include "today_selection.h"

namespace today {

struct CommandFailure {
    int exitCode = 0; // 2: the command does not fit the moment; 1: the run itself failed
    std::string message;
};

class CommandRunner {
public:
    CommandRunner(DeviceServices& services, EventWriter& events, ItemHost& item, HostWindow& screen,
                  ModalTracker& modals, std::FILE* err)
        : services_(services), events_(events), item_(item), screen_(screen), modals_(modals), err_(err),
          selection_(item, events) {}

    // False with the failure filled in.
    bool run(const Command& command, CommandFailure* failure);

    // The handlers the command table names; each is false with the failure filled in.
    bool query(const Command& command, CommandFailure* failure);
    bool clearCache(const Command& command, CommandFailure* failure);
    bool reload(const Command& command, CommandFailure* failure);
    bool select(const Command& command, CommandFailure* failure);
    // Where a key goes, for scripts and the window alike: into an open modal
    // (keyIntoModal), else to the Today screen's selection.
    bool key(const Command& command, CommandFailure* failure);
    bool stylus(const Command& command, CommandFailure* failure);
    bool paint(const Command& command, CommandFailure* failure);
    bool advance(const Command& command, CommandFailure* failure);
    bool setClock(const Command& command, CommandFailure* failure);
    bool settingsChange(const Command& command, CommandFailure* failure);
    bool rebuild(const Command& command, CommandFailure* failure);
    bool screenshot(const Command& command, CommandFailure* failure);
    bool itemShot(const Command& command, CommandFailure* failure);
    bool dialogClick(const Command& command, CommandFailure* failure);
    bool dialogTap(const Command& command, CommandFailure* failure);
    bool dialogType(const Command& command, CommandFailure* failure);
    bool dialogDone(const Command& command, CommandFailure* failure);
    bool dialogClose(const Command& command, CommandFailure* failure);
    bool messageBoxOk(const Command& command, CommandFailure* failure);

    // The whole screen as a PNG file, with pending paints delivered first.
    bool writeScreen(const std::string& file, std::string* error);

    // The shell's own periodic query. Its reply is reported when it changes
    // something, a height or what the item shows, or always with reportAlways.
    void periodicQuery(bool reportAlways);
    bool itemSelected() const { return selection_.selected(); }

private:
    bool haveItem(const Command& command);
    bool needModal(ModalTracker::Kind kind, const Command& command, HWND* modal, CommandFailure* failure);
    bool needControl(HWND dialog, const Command& command, HWND* control, CommandFailure* failure);
    void sendQuery();
    void flushPaints();

    DeviceServices& services_;
    EventWriter& events_;
    ItemHost& item_;
    HostWindow& screen_;
    ModalTracker& modals_;
    std::FILE* err_;
    TodaySelection selection_;
};

} // namespace today
