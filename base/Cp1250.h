#pragma once
// Windows-1250 <-> UTF-8 at the boundary between records (8-bit text) and
// everything that shows or reads text (console, Qt widgets, source literals).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemlix {

// One Windows-1250 byte as a Unicode code point. The five bytes the code page
// leaves undefined map to the C1 control of the same value, so every byte
// survives a round trip.
char32_t Cp1250ToUnicode(uint8_t byte);

// A Unicode code point as a Windows-1250 byte; false when the code page has
// no such character.
bool UnicodeToCp1250(char32_t cp, uint8_t& byte);

// One code point appended as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

std::string Cp1250ToUtf8(std::string_view bytes);
// The same appended to `out`, which keeps its room from one call to the next.
void AppendCp1250AsUtf8(std::string& out, const uint8_t* bytes, size_t count);
std::string Cp1250ToUtf8(const uint8_t* bytes, size_t count);

// Text up to the first zero byte of a fixed-width field, as UTF-8.
std::string FieldToUtf8(const uint8_t* field, size_t width);

// UTF-8 as Windows-1250 bytes; characters the code page lacks become '?'
// and clear *exact when it is given. Malformed UTF-8 bytes count as lacking.
std::string Utf8ToCp1250(std::string_view utf8, bool* exact = nullptr);
// The same appended to `out`; false when a character was lacking.
bool AppendUtf8AsCp1250(std::string& out, std::string_view utf8);

// UTF-8 text turned into Windows-1250 as its bytes come in: a sequence cut
// between two pieces is completed by the next. Only well-formed UTF-8 is
// taken (no overlong forms, no surrogates, nothing above U+10FFFF).
class Utf8Decoder {
public:
    // Appends the Windows-1250 bytes of the characters `bytes` complete to
    // `out`; a character the code page lacks becomes '?' and its position
    // in `out` goes to `lacking`. After a malformed sequence Valid() is
    // false and the rest is not decoded.
    void Feed(const uint8_t* bytes, size_t count, std::string& out, std::vector<size_t>* lacking = nullptr);
    // Whether everything so far is well-formed UTF-8 and no sequence is
    // left open.
    bool Valid() const { return valid_ && need_ == 0; }
    // Whether a character beyond ASCII came.
    bool BeyondAscii() const { return beyondAscii_; }

private:
    char32_t cp_ = 0;
    char32_t min_ = 0;  // the least code point the open sequence may give
    int need_ = 0;      // continuation bytes still to come
    bool valid_ = true;
    bool beyondAscii_ = false;
};

}  // namespace zemlix
