#include "today_keys.h"

namespace today {

namespace {

const struct {
    NavigationKey key;
    KeyPress::Key press;
    WPARAM code;
} kKeys[] = {
    {NavigationKey::Up, KeyPress::Key::Up, VK_UP},
    {NavigationKey::Down, KeyPress::Key::Down, VK_DOWN},
    {NavigationKey::Left, KeyPress::Key::Left, VK_LEFT},
    {NavigationKey::Right, KeyPress::Key::Right, VK_RIGHT},
    {NavigationKey::Action, KeyPress::Key::Enter, VK_RETURN},
};

} // namespace

std::optional<NavigationKey> navigationKeyOf(const KeyPress& press) {
    for (const auto& k : kKeys)
        if (press.key == k.press) return k.key;
    return std::nullopt;
}

WPARAM navigationKeyCode(NavigationKey key) {
    for (const auto& k : kKeys)
        if (k.key == key) return k.code;
    return 0;
}

} // namespace today
