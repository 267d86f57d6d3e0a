#include "wce/host.h"

namespace wce::host {
bool setDevice(const std::string&, std::string* error) {
    if (error) *error = "not implemented";
    return false;
}
std::string deviceDirectory() { return {}; }
} // namespace wce::host
