// What the message queue tells the registry: the thread is done with a
// message and takes the next, so the changes made while it was handled are
// one group and are saved together.
#pragma once

namespace wce::reg {
void saveChangesBetweenMessages();
} // namespace wce::reg
