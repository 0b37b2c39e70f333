#pragma once
// Reading the decimal numbers that people type or edit by hand (a port
// number in a box, in ZEMLIX.ini, in a "COMn" name): any number of digits,
// never an overflow.
#include <cstddef>
#include <string_view>

namespace zemlix {

// The value of the decimal digits at the start of `text`, saturating at
// `cap`. `digitCount`, when given, receives how many digits were read.
long LeadingNumber(std::string_view text, long cap, size_t* digitCount = nullptr);

}  // namespace zemlix
