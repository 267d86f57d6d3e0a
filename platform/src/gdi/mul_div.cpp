#include <cstdint>

#include "fault/fault.h"
#include "winbase.h"
#include "winerror.h"

// number * numerator / denominator with a 64-bit product, rounded half away
// from zero; -1 for a zero denominator or a result beyond 32 bits.
int WINAPI MulDiv(int number, int numerator, int denominator) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (denominator == 0) return -1;
    int64_t product = int64_t(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    int64_t magnitude = (product < 0 ? -product : product) + divisor / 2;
    int64_t result = magnitude / divisor;
    if (product < 0) result = -result;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return int(result);
}
