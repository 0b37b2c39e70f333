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

uint8_t DecimalLowByte(const std::string& digits) {
    unsigned low = 0;
    for (char c : digits) low = (low * 10 + static_cast<unsigned>(c - '0')) % 256;
    return static_cast<uint8_t>(low);
}

}  // namespace zemlix
