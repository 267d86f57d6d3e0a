// One key of the device's keyboard, as a script names it and the desktop
// window reports it.
#pragma once
#include <string>

#include "utf.h"

namespace today {

struct KeyPress {
    // Character: the key types `character` (a digit, a letter, a space...).
    // Enter is also the Today screen's action key.
    enum class Key { Character, Up, Down, Left, Right, Home, End, Delete, Backspace, Tab, Enter, Escape };
    Key key = Key::Character;
    WCHAR character = 0;
    bool shift = false; // Shift is held
};

// "Up", "Down", "Left", "Right", "Home", "End", "Delete", "BackSpace", "Tab",
// "Enter" (or "Action"), "Escape", in any case, each with an optional
// "Shift+" before it, or one character; false for anything else.
bool parseKeyName(const std::string& name, KeyPress* press);
// The virtual key the device's keyboard sends for KEY: VK_UP ... VK_ESCAPE;
// 0 for a Character, which comes as WM_CHAR alone.
UINT virtualKeyOf(KeyPress::Key key);
// The names parseKeyName takes, for messages.
const char* keyNames();

} // namespace today
