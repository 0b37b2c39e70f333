/*
 * Parses digit runs from editor boxes, capping the running value so that long inputs stop growing.
 */
#include "editor/DecimalText.h"

namespace zemlix {

namespace {
constexpr long kCeiling = 1000000000L;
}  // namespace

bool ReadDecimal(const std::string& text, long& value) {
    if (text.empty()) return false;
    long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number >= kCeiling ? kCeiling : number * 10 + (c - '0');
    }
    value = number;
    return true;
}

}  // namespace zemlix
