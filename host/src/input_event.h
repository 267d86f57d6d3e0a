// What the person at the desktop window did, in device screen pixels.
#pragma once
#include <string>

namespace today {

struct InputEvent {
    enum class Kind {
        StylusDown,
        StylusMove, // only while the stylus is down
        StylusUp,
        Key,  // one of the keys below
        Text, // typed characters, UTF-8
        Close,
    };
    enum class Key {
        None,
        Enter,
        Escape,
        Backspace,
        Tab,
        Up,
        Down,
        Left,
        Right,
        End,
        Delete,
        Refresh,
        ClearCache,
        Reload,
        Rebuild,
        ClockForward, // by an hour, a day with shift
        ClockBack,
        ClockStart, // Home: the clock back to where the run began, or in a dialog the caret's Home
        Rotate,
        SaveScreenshot,
    };
    Kind kind = Kind::Close;
    int x = 0;
    int y = 0;
    Key key = Key::None;
    bool shift = false; // Key: Shift was held
    std::string text;
};

} // namespace today
