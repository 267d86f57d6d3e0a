#include "today_keys.h"

namespace today {

namespace {

const struct {
    NavigationKey key;
    const char* name;
    WPARAM code;
} kKeys[] = {
    {NavigationKey::Up, "up", VK_UP},
    {NavigationKey::Down, "down", VK_DOWN},
    {NavigationKey::Left, "left", VK_LEFT},
    {NavigationKey::Right, "right", VK_RIGHT},
    {NavigationKey::Action, "action", VK_RETURN},
};

} // namespace

std::optional<NavigationKey> parseNavigationKey(const std::string& name) {
    for (const auto& k : kKeys)
        if (name == k.name) return k.key;
    return std::nullopt;
}

const char* navigationKeyName(NavigationKey key) {
    for (const auto& k : kKeys)
        if (k.key == key) return k.name;
    return "";
}

WPARAM navigationKeyCode(NavigationKey key) {
    for (const auto& k : kKeys)
        if (k.key == key) return k.code;
    return 0;
}

} // namespace today
