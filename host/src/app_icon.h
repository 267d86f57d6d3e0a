// today-host's icon: a calendar page with days marked as the item marks
// them, 48x48. The window shows it, and the package installs it for the
// desktop entry.
#pragma once
#include "png_writer.h"

namespace today {

Picture applicationIcon();

} // namespace today
