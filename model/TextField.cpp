/*
 * Reads and writes zero-terminated texts in fixed-width byte fields; UTF-8 input is converted to
 * Windows-1250 before it is stored.
 */
#include "model/TextField.h"

#include <cstring>

#include "base/Cp1250.h"

namespace zemlix {

size_t TextFieldLength(const uint8_t* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n] != 0) ++n;
    return n;
}

std::string TextFieldBytes(const uint8_t* field, size_t width) {
    return std::string(reinterpret_cast<const char*>(field), TextFieldLength(field, width));
}

void SetTextField(uint8_t* field, size_t width, std::string_view cp1250) {
    if (width == 0) return;
    // Width 0 returned above, since width - 1 would wrap; width 5 and "abcdef" store "abcd" then a
    // zero.
    const size_t n = cp1250.size() < width - 1 ? cp1250.size() : width - 1;
    std::memcpy(field, cp1250.data(), n);
    field[n] = 0;
}

void SetTextFieldUtf8(uint8_t* field, size_t width, std::string_view utf8) {
    SetTextField(field, width, Utf8ToCp1250(utf8));
}

}  // namespace zemlix
