// The registry file as a device start reads it. What loads must write back
// to a file that loads again to the very same text: the next start reads
// what this one wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "reg/regedit_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wce::reg::Tree tree;
    wce::reg::ParseError error;
    if (!wce::reg::parseRegedit(std::string(reinterpret_cast<const char*>(data), size), tree, &error)) {
        if (error.line < 1 || error.what.empty()) __builtin_trap(); // refused without naming the line
        return 0;
    }
    const std::string written = wce::reg::formatRegedit(tree);
    wce::reg::Tree again;
    if (!wce::reg::parseRegedit(written, again, &error)) {
        fprintf(stderr, "the written file is refused at line %d: %s\n", error.line, error.what.c_str());
        __builtin_trap();
    }
    if (wce::reg::formatRegedit(again) != written) {
        fprintf(stderr, "the written file does not read back the same\n");
        __builtin_trap();
    }
    return 0;
}
