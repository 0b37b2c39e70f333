#pragma once
// Windows-1250 <-> UTF-8 at the boundary between records (8-bit text) and
// everything that shows or reads text (console, Qt widgets, source literals).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zemlix {

// One Windows-1250 byte as a Unicode code point. The five bytes the code page
// leaves undefined map to the C1 control of the same value, so every byte
// survives a round trip.
char32_t Cp1250ToUnicode(uint8_t byte);

// A Unicode code point as a Windows-1250 byte; false when the code page has
// no such character.
bool UnicodeToCp1250(char32_t cp, uint8_t& byte);

std::string Cp1250ToUtf8(std::string_view bytes);
std::string Cp1250ToUtf8(const uint8_t* bytes, size_t count);

// Text up to the first zero byte of a fixed-width field, as UTF-8.
std::string FieldToUtf8(const uint8_t* field, size_t width);

// UTF-8 as Windows-1250 bytes; characters the code page lacks become '?'
// and clear *exact when it is given. Malformed UTF-8 bytes count as lacking.
std::string Utf8ToCp1250(std::string_view utf8, bool* exact = nullptr);

}  // namespace zemlix
