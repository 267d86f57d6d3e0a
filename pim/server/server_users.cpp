/*
 * Holds the library's single user count, which starts at zero.
 */
#include "server/dispatch_object.h"

namespace pim {

std::atomic<long>& serverUsers() {
    static std::atomic<long> users{0};
    return users;
}

} // namespace pim
