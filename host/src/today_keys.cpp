#include "today_keys.h"

namespace today {

namespace {

const struct {
    NavigationKey key;
    KeyPress::Key press;
} kKeys[] = {
    {NavigationKey::Up, KeyPress::Key::Up},        {NavigationKey::Down, KeyPress::Key::Down},
    {NavigationKey::Left, KeyPress::Key::Left},    {NavigationKey::Right, KeyPress::Key::Right},
    {NavigationKey::Action, KeyPress::Key::Enter},
};

} // namespace

std::optional<NavigationKey> navigationKeyOf(const KeyPress& press) {
    for (const auto& k : kKeys)
        if (press.key == k.press) return k.key;
    return std::nullopt;
}

WPARAM navigationKeyCode(NavigationKey key) {
    for (const auto& k : kKeys)
        if (k.key == key) return virtualKeyOf(k.press);
    return 0;
}

} // namespace today
