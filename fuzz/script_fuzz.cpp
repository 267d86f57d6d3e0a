// today-host scripts: every line either becomes commands or is refused with
// a message that names its place.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    today::ScriptResult result;
    today::parseScriptText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", &result);
    if (!result.error.empty() && result.error.compare(0, 9, "fuzz.txt:") != 0) __builtin_trap();
    return 0;
}
