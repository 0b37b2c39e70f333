/*
 * Parses the leading decimal digits of a text, saturating at a cap.
 */
#include "base/DecimalNumber.h"

namespace zemlix {

long LeadingNumber(std::string_view text, long cap, size_t* digitCount) {
    long value = 0;
    size_t count = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // Compares before multiplying, so nothing overflows: with cap 65535, the fifth digit of
        // "70000" finds 7000 > 6553 and gives 65535.
        value = value > (cap - digit) / 10 ? cap : value * 10 + digit;
        ++count;
    }
    if (digitCount) *digitCount = count;
    return value;
}

}  // namespace zemlix
