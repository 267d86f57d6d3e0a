// The Today screen's own keys: the four directions of the navigation pad and
// the action key in its middle.
#pragma once
#include <optional>

#include "key_press.h"
#include "windows.h"

namespace today {

enum class NavigationKey { Up, Down, Left, Right, Action };

// Up, Down, Left, Right and Enter (the action key); nothing for the others.
std::optional<NavigationKey> navigationKeyOf(const KeyPress& press);
// The virtual key the shell passes on with its messages: VK_UP ... VK_RETURN.
WPARAM navigationKeyCode(NavigationKey key);

} // namespace today
