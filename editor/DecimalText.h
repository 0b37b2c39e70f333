#pragma once
// Numbers typed into the editor's boxes.
#include <cstdint>
#include <string>

namespace zemlix {

// Whether text is a non-empty run of decimal digits; value is its number,
// held at a ceiling far above any field's range so a long run of digits
// cannot overflow.
bool ReadDecimal(const std::string& text, long& value);

// The number of a run of decimal digits modulo 256, exact for any length.
uint8_t DecimalLowByte(const std::string& digits);

}  // namespace zemlix
