/*
 * Holds the constant list of script commands and derives other forms from it: a row found by its
 * kind, the whole list as a span, the help columns and a Markdown table. Both text functions go
 * through usage(), so they show the same command form in the same row order. The rows have static
 * storage, so the span and pointers handed out stay valid for the whole run and nobody frees them.
 */
#include "command_table.h"

#include <algorithm>

#include "cli/help_columns.h"
#include "command_runner.h"

namespace today {

namespace {

using K = Command::Kind;
using A = ArgumentShape;
using R = CommandRunner;

// A row is filled by position: verb, argument text, kind, shape, handler, help. The argument text
// is for display while the shape says how the words are read, so a change to one needs the
// matching change to the other. Tap, down and up share one handler and differ by kind. Where a
// help string is split, its pieces are joined as written, so the space ending a piece must stay.
const CommandSpec kCommands[] = {
    {"query", "", K::Query, A::None, &R::query, "send message 1267 to the item; the reply is reported"},
    {"clear-cache", "", K::ClearCache, A::None, &R::clearCache, "send message 1266; the reply is reported"},
    {"reload", "", K::Reload, A::None, &R::reload,
     "force a reload as the shell does: message 1266, then 1267; both replies are reported"},
    {"tap", "X Y", K::Tap, A::Point, &R::stylus, "stylus down and up at item coordinates (X, Y)"},
    {"down", "X Y", K::Down, A::Point, &R::stylus, "stylus down only"},
    {"up", "X Y", K::Up, A::Point, &R::stylus, "stylus up only"},
    {"paint", "", K::Paint, A::None, &R::paint, "invalidate the item window with erasing and update it"},
    {"advance", "N{s,m,h,d}", K::Advance, A::Duration, &R::advance, "move the device clock forward"},
    {"set-clock", "TIME", K::SetClock, A::Time, &R::setClock,
     "set the device clock, forward or back (TIME as for --now)"},
    {"settings-change", "", K::SettingsChange, A::None, &R::settingsChange, "send WM_WININICHANGE"},
    {"rebuild", "", K::Rebuild, A::None, &R::rebuild, "destroy the item window and call export 240 again"},
    {"select", "", K::Select, A::None, &R::select,
     "give the item the selection: message 1268 with wParam 0; it stays selected whatever it replies"},
    {"key", "NAME", K::Key, A::KeyName, &R::key,
     "a key: in an open dialog its focused control's (Left, Right, Home, End, Delete, BackSpace, Tab, "
     "Enter, Escape, Shift+NAME, or one character); else the Today screen's: up, down, left, right "
     "select the item (1268) or navigate in it (1270), action (Enter) sends 1271"},
    {"screenshot", "FILE", K::Screenshot, A::File, &R::screenshot, "the whole screen as PNG"},
    {"item-shot", "FILE", K::ItemShot, A::File, &R::itemShot,
     "the item window alone (screen width x item height) as PNG"},
    {"dialog click", "ID", K::DialogClick, A::ControlId, &R::dialogClick,
     "while a dialog is open: tap control ID"},
    {"dialog tap", "X Y", K::DialogTap, A::Point, &R::dialogTap,
     "stylus down and up at screen point (X, Y) on the open dialog's control there"},
    {"dialog type", "ID TEXT", K::DialogType, A::ControlIdText, &R::dialogType,
     "select all of edit ID and type TEXT as keystrokes (quote TEXT to keep spaces or #; none empties it)"},
    {"dialog done", "", K::DialogDone, A::None, &R::dialogDone, "the open dialog's Done button (IDOK)"},
    {"dialog close", "", K::DialogClose, A::None, &R::dialogClose, "send WM_CLOSE to the open dialog"},
    {"msgbox ok", "", K::MessageBoxOk, A::None, &R::messageBoxOk, "press OK in the open message box"},
};

} // namespace

// Tests the first character, so arguments must be "" and not null when a command takes none: tap
// gives "tap X Y", reload just "reload" with no trailing space.
std::string CommandSpec::usage() const {
    return *arguments ? std::string(verb) + " " + arguments : std::string(verb);
}

std::span<const CommandSpec> commandTable() { return kCommands; }

// Stops at the first match, so a second row of the same kind would never be found here.
const CommandSpec* findCommand(Command::Kind kind) {
    auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                              [kind](const CommandSpec& spec) { return spec.kind == kind; });
    return found == std::end(kCommands) ? nullptr : found;
}

std::string commandHelpText() {
    return cli::helpColumns(kCommands, [](const CommandSpec& spec) { return spec.usage(); });
}

std::string commandMarkdownTable() {
    std::string text = "| command | effect |\n|---|---|\n";
    // A usage or help text must hold no |, which would split its cell.
    for (const CommandSpec& spec : kCommands)
        text += "| `" + spec.usage() + "` | " + spec.help + " |\n";
    return text;
}

} // namespace today
