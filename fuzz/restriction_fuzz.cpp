// Restriction texts as an item collection receives them; each byte is one
// UTF-16 unit, so the dictionary's words reach the parser as they are.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/restriction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text(data, data + size);
    pim::Restriction::Failure failure = pim::Restriction::Failure::None;
    auto restriction = pim::Restriction::parse(text, &failure);
    if (!restriction) {
        if (failure == pim::Restriction::Failure::None) __builtin_trap(); // refused without a reason
        return 0;
    }
    int64_t from = 0, to = 0;
    restriction->startBounds(86400, &from, &to);
    restriction->matches(1225843200, 1225846800);
    return 0;
}
