#include "plugin_state.h"

// Zero before any code of the library runs.
PluginState pluginState;
