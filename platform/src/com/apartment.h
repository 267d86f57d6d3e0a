// COM's per-thread initialisation state, shared by the entry points that
// need an initialised thread.
#pragma once

namespace wce::com {

bool threadInitialised();
// Called when the last initialised thread of the process uninitialises.
void releaseAllServers();

} // namespace wce::com
