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

namespace today {

struct CommandFailure {
    int exitCode = 0; // 2: the command does not fit the moment; 1: the run itself failed
    std::string message;
};

class CommandRunner {
public:
    CommandRunner(DeviceServices& services, EventWriter& events, ItemHost& item, HostWindow& screen,
                  ModalTracker& modals, std::FILE* err)
        : services_(services), events_(events), item_(item), screen_(screen), modals_(modals), err_(err) {}

    // False with the failure filled in.
    bool run(const Command& command, CommandFailure* failure);

    // The handlers the command table names; each is false with the failure filled in.
    bool query(const Command& command, CommandFailure* failure);
    bool clearCache(const Command& command, CommandFailure* failure);
    bool stylus(const Command& command, CommandFailure* failure);
    bool paint(const Command& command, CommandFailure* failure);
    bool advance(const Command& command, CommandFailure* failure);
    bool setClock(const Command& command, CommandFailure* failure);
    bool settingsChange(const Command& command, CommandFailure* failure);
    bool rebuild(const Command& command, CommandFailure* failure);
    bool screenshot(const Command& command, CommandFailure* failure);
    bool itemShot(const Command& command, CommandFailure* failure);
    bool key(const Command& command, CommandFailure* failure);
    bool dialogClick(const Command& command, CommandFailure* failure);
    bool dialogTap(const Command& command, CommandFailure* failure);
    bool dialogType(const Command& command, CommandFailure* failure);
    bool dialogDone(const Command& command, CommandFailure* failure);
    bool dialogClose(const Command& command, CommandFailure* failure);
    bool messageBoxOk(const Command& command, CommandFailure* failure);

    // The whole screen as a PNG file, with pending paints delivered first.
    bool writeScreen(const std::string& file, std::string* error);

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
};

} // namespace today
