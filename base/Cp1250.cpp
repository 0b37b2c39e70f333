/*
 * Converts between Windows-1250 bytes and Unicode. A 128-entry table gives the code point of each
 * byte from 0x80 up, and a reverse index built from that table at compile time answers the other
 * way. The string converters decode UTF-8 one sequence at a time and put '?' where no byte fits.
 * Utf8Decoder keeps an open sequence's partial code point, remaining count and lower bound between
 * Feed calls, so input may arrive in any pieces.
 */
#include "base/Cp1250.h"

namespace zemlix {
namespace {

// The code point of each byte 0x80..0xFF, indexed by byte - 0x80; bytes below 0x80 are ASCII and
// need no table.
constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// kHigh the other way round: the byte of each character it holds, 0 for
// none. Its characters lie below U+0300 or in U+2000..U+212F.
struct HighBytes {
    static constexpr char32_t kPunctuation = 0x2000;
    // Indexed by code point; 0 means no byte, which cannot clash with a real entry because every
    // entry is 0x80 or above.
    uint8_t latin[0x300];
    uint8_t punctuation[0x130];
    // Value-initialising both arrays zeroes them, so only the table's characters get nonzero
    // bytes.
    constexpr HighBytes() : latin(), punctuation() {
        for (int k = 0; k < 128; ++k) {
            const char32_t cp = kHigh[k];
            if (cp < 0x300) latin[cp] = static_cast<uint8_t>(0x80 + k);
            if (cp >= kPunctuation) punctuation[cp - kPunctuation] = static_cast<uint8_t>(0x80 + k);
        }
    }
    // Example: U+2013 falls in the second range and reads punctuation[0x13]; U+0400 is in neither
    // range and gives 0.
    uint8_t Of(char32_t cp) const {
        if (cp < 0x300) return latin[cp];
        if (cp >= kPunctuation && cp < kPunctuation + 0x130) return punctuation[cp - kPunctuation];
        return 0;
    }
};
constexpr HighBytes kHighBytes;

// Decodes one UTF-8 sequence at s[i]; advances i. Returns 0xFFFFFFFF on a
// malformed sequence (one byte consumed).
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    if (b0 < 0x80) { ++i; return b0; }
    // The lead byte's high bits give the number of continuation bytes: 110xxxxx one, 1110xxxx two,
    // 11110xxx three; anything else, a stray continuation byte included, is malformed.
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    // Rejects a sequence cut off by the end of s: its last byte would sit at i + extra, which must
    // be below s.size().
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) { ++i; return 0xFFFFFFFF; }
    // 0x3F >> extra keeps the lead byte's payload bits: 0x1F for two-byte, 0x0F for three-byte,
    // 0x07 for four-byte sequences.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        // Only the lead byte is consumed, so the bad byte is read again as a lead on the next
        // call.
        if ((b & 0xC0) != 0x80) { ++i; return 0xFFFFFFFF; }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

// Example: U+00E9 is below 0x800 and becomes 0xC3 0xA9, that is 0xC0 | 0x03 and 0x80 | 0x29.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t Cp1250ToUnicode(uint8_t byte) {
    return byte < 0x80 ? byte : kHigh[byte - 0x80];
}

bool UnicodeToCp1250(char32_t cp, uint8_t& byte) {
    if (cp < 0x80) { byte = static_cast<uint8_t>(cp); return true; }
    const uint8_t high = kHighBytes.Of(cp);
    if (high == 0) return false;
    byte = high;
    return true;
}

void AppendCp1250AsUtf8(std::string& out, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) AppendUtf8(out, Cp1250ToUnicode(bytes[i]));
}

std::string Cp1250ToUtf8(const uint8_t* bytes, size_t count) {
    std::string out;
    out.reserve(count);
    AppendCp1250AsUtf8(out, bytes, count);
    return out;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    return Cp1250ToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Stops at the first zero byte, or after width bytes when the field has none, so an unterminated
// field is read in full and never beyond.
std::string FieldToUtf8(const uint8_t* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n] != 0) ++n;
    return Cp1250ToUtf8(field, n);
}

bool AppendUtf8AsCp1250(std::string& out, std::string_view utf8) {
    bool exact = true;
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, i);
        uint8_t b = 0;
        // A malformed byte and a character the code page lacks each give one '?' and clear exact.
        if (cp != 0xFFFFFFFF && UnicodeToCp1250(cp, b)) {
            out += static_cast<char>(b);
        } else {
            out += '?';
            exact = false;
        }
    }
    return exact;
}

std::string Utf8ToCp1250(std::string_view utf8, bool* exact) {
    std::string out;
    const bool all = AppendUtf8AsCp1250(out, utf8);
    if (exact) *exact = all;
    return out;
}

void Utf8Decoder::Feed(const uint8_t* bytes, size_t count, std::string& out, std::vector<size_t>* lacking) {
    // Once valid_ is false, the rest of this call and every later Feed is skipped.
    for (size_t i = 0; i < count && valid_; ++i) {
        const uint8_t b = bytes[i];
        if (need_ > 0) {
            if ((b & 0xC0) != 0x80) {
                valid_ = false;
                break;
            }
            cp_ = (cp_ << 6) | (b & 0x3F);
            if (--need_ > 0) continue;
            // Checked only when the sequence completes; a value below min_ is an overlong form,
            // e.g. 0xC0 0x80 gives 0 against min_ 0x80.
            if (cp_ < min_ || cp_ > 0x10FFFF || (cp_ >= 0xD800 && cp_ <= 0xDFFF)) {
                valid_ = false;
                break;
            }
            uint8_t byte = 0;
            if (!UnicodeToCp1250(cp_, byte)) {
                // The index the '?' is about to take in out.
                if (lacking) lacking->push_back(out.size());
                byte = '?';
            }
            out += static_cast<char>(byte);
            continue;
        }
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        beyondAscii_ = true;
        if ((b & 0xE0) == 0xC0) {
            need_ = 1, cp_ = b & 0x1F, min_ = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            need_ = 2, cp_ = b & 0x0F, min_ = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            need_ = 3, cp_ = b & 0x07, min_ = 0x10000;
        } else {
            // A continuation byte with no open sequence, or a byte from 0xF8 up, ends decoding.
            valid_ = false;
        }
    }
}

}  // namespace zemlix
