// The Today screen's own keys: the four directions of the navigation pad and
// the action key in its middle.
#pragma once
#include <optional>
#include <string>

#include "windows.h"

namespace today {

enum class NavigationKey { Up, Down, Left, Right, Action };

// "up", "down", "left", "right", "action"; nothing for any other word.
std::optional<NavigationKey> parseNavigationKey(const std::string& name);
const char* navigationKeyName(NavigationKey key);
// The virtual key the shell passes on with its messages: VK_UP ... VK_RETURN.
WPARAM navigationKeyCode(NavigationKey key);

} // namespace today
