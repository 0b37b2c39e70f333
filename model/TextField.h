#pragma once
// Zero-terminated texts inside fixed-width record fields. A field of w bytes
// holds at most w - 1 characters; the bytes after the terminator carry no
// meaning and are left as they are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zemlix {

// Characters before the terminator, at most width (a full field has none).
size_t TextFieldLength(const uint8_t* field, size_t width);

// The text before the terminator as Windows-1250 bytes.
std::string TextFieldBytes(const uint8_t* field, size_t width);

// Copies at most width - 1 bytes of text and a terminating zero.
void SetTextField(uint8_t* field, size_t width, std::string_view cp1250);

// As SetTextField, converting from UTF-8 first.
void SetTextFieldUtf8(uint8_t* field, size_t width, std::string_view utf8);

// Empties a field by its first byte only.
inline void ClearTextField(uint8_t* field) { field[0] = 0; }

}  // namespace zemlix
