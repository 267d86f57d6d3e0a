/*
 * Translates between written key names, KeyPress values and Windows virtual keys; a new named key
 * needs its entry in the switch, the name table and the keyNames text alike.
 */
#include "key_press.h"

namespace today {

const char* keyNames() {
    return "Up, Down, Left, Right, Home, End, Delete, BackSpace, Tab, Enter (Action), Escape, each also as "
           "Shift+NAME, or one character";
}

UINT virtualKeyOf(KeyPress::Key key) {
    using Key = KeyPress::Key;
    switch (key) {
    case Key::Up:
        return VK_UP;
    case Key::Down:
        return VK_DOWN;
    case Key::Left:
        return VK_LEFT;
    case Key::Right:
        return VK_RIGHT;
    case Key::Home:
        return VK_HOME;
    case Key::End:
        return VK_END;
    case Key::Delete:
        return VK_DELETE;
    case Key::Backspace:
        return VK_BACK;
    case Key::Tab:
        return VK_TAB;
    case Key::Enter:
        return VK_RETURN;
    case Key::Escape:
        return VK_ESCAPE;
    case Key::Character:
        break;
    }
    return 0;
}

bool parseKeyName(const std::string& name, KeyPress* press) {
    using Key = KeyPress::Key;
    // Names stand in lower case because the input is lowered before the comparison.
    static const struct {
        const char* name;
        Key key;
    } named[] = {{"up", Key::Up},         {"down", Key::Down},           {"left", Key::Left},
                 {"right", Key::Right},   {"home", Key::Home},           {"end", Key::End},
                 {"delete", Key::Delete}, {"backspace", Key::Backspace}, {"tab", Key::Tab},
                 {"enter", Key::Enter},   {"action", Key::Enter},        {"escape", Key::Escape}};
    // Filled locally, so a false return leaves the caller's *press untouched.
    KeyPress parsed;
    // A bare "Shift+" is six characters, fails the length test below and is later refused as more
    // than one unit.
    std::string rest = name;
    // "Shift+" goes before a named key only.
    if (rest.size() > 6 && asciiLower(rest.substr(0, 6)) == "shift+") {
        parsed.shift = true;
        rest = rest.substr(6);
    }
    for (const auto& n : named)
        if (asciiLower(rest) == n.name) {
            parsed.key = n.key;
            *press = parsed;
            return true;
        }
    // "Shift+a" ends here; a capital is asked for as "A", whose case is kept.
    if (parsed.shift) return false;
    const WideString units = toUtf16(rest);
    // Counts UTF-16 units, so a character above U+FFFF, a surrogate pair, is refused, as are an
    // empty name and control characters.
    if (units.size() != 1 || units[0] < 0x20) return false;
    parsed.character = units[0];
    *press = parsed;
    return true;
}

} // namespace today
