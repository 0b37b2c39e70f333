#pragma once
// Numbers typed into the editor's boxes.
#include <cstdint>
#include <string>

namespace zemlix {

// Whether text is a non-empty run of decimal digits; value is its number,
// held at a ceiling far above any field's range so a long run of digits
// cannot overflow.
bool ReadDecimal(const std::string& text, long& value);

}  // namespace zemlix
