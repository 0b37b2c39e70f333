/*
 * Reads JSON into the flat item list of a JsonDocument in one forward pass, and writes indented
 * JSON through JsonWriter. Reader keeps a stack of open containers (frames_) instead of recursing:
 * Value adds an item for each value, Close fills in a container's end and text once its closing
 * bracket is found, and Read's loop decides after each value whether a comma or a closer comes
 * next. Strings with escapes are decoded into the document's shared buffer and get their text only
 * in Done, after that buffer has stopped growing. PlainRun is shared by the reader and the writer
 * to step over ordinary string bytes eight at a time.
 */
#include "base/JsonText.h"

#include <charconv>
#include <cstring>

#include "base/Cp1250.h"

namespace zemlix {

namespace {

// What a byte is inside a string: most bytes need no look of their own.
enum : uint8_t { kPlain, kQuote, kEscape, kControl, kMultiByte };

// Built at compile time; for example 0x0A is kControl, 'A' is kPlain and 0xC3 is kMultiByte.
struct StringBytes {
    uint8_t kind[256];
    constexpr StringBytes() : kind() {
        for (int b = 0; b < 256; ++b) {
            kind[b] = b < 0x20 ? kControl : b == '"' ? kQuote : b == '\\' ? kEscape : b >= 0x80 ? kMultiByte : kPlain;
        }
    }
};
constexpr StringBytes kStringBytes;

uint8_t KindOf(char c) { return kStringBytes.kind[static_cast<uint8_t>(c)]; }

// Multiplying a byte by kEveryByte repeats it in all eight bytes of a word; kHighBits keeps each
// byte's top bit.
constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// memcpy reads the eight bytes at any alignment.
uint64_t EightBytesAt(const char* p) {
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The number of bytes at p, up to end, that a string holds as they are:
// printable ASCII other than '"' and '\\'. Texts are mostly such runs, so
// they are looked at eight bytes at a time: a byte's high bit in `flags`
// says it is a quote, a backslash, below 0x20 or above 0x7F. Only the
// lowest flag counts; borrows can set false ones above it only.
size_t PlainRun(const char* p, const char* end) {
    const char* const start = p;
    while (end - p >= 8) {
        const uint64_t word = EightBytesAt(p);
        // The XOR turns each byte equal to '"' into zero, and the next line does the same for
        // '\\'.
        const uint64_t quote = word ^ (kEveryByte * '"');
        const uint64_t escape = word ^ (kEveryByte * '\\');
        // (x - 0x01…) & ~x sets the high bit of each zero byte, so it finds the quotes and
        // backslashes; the same with 0x20 finds bytes below 0x20; OR-ing in `word` itself finds
        // bytes from 0x80 up.
        const uint64_t flags = (((quote - kEveryByte) & ~quote) | ((escape - kEveryByte) & ~escape) |
                                ((word - kEveryByte * 0x20) & ~word) | word) &
                               kHighBits;
        // Trailing zero bits divided by 8 give the index of the lowest flagged byte: a flag at bit
        // 23 means two plain bytes, then the stop.
        if (flags != 0) return static_cast<size_t>(p - start) + (__builtin_ctzll(flags) >> 3);
        p += 8;
    }
    while (p < end && KindOf(*p) == kPlain) ++p;
    return static_cast<size_t>(p - start);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Holds the cursor p_ over the text and the stack of containers still open; each call of ReadJson
// uses a new Reader.
class Reader {
public:
    Reader(std::string_view text, JsonDocument& document)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), doc_(document) {}

    // On failure, the items read so far stay in the document, and errorOffset is where p_ stopped.
    bool Read() {
        doc_.items.clear();
        doc_.decoded.clear();
        // An indented document has a value or a name in every 14 to 19 bytes.
        doc_.items.reserve(static_cast<size_t>(end_ - begin_) / 12 + 4);
        if (!SkipByteOrderMark()) return Fail();
        // Each turn reads one value. A container that was just opened and is not empty sets
        // opened_, and its first value is read on the next turn without a comma.
        while (true) {
            SkipBlanks();
            if (!Value()) return Fail();
            if (opened_) {
                opened_ = false;
                continue;
            }
            // Close what the value completes, then find where the next one goes.
            while (true) {
                SkipBlanks();
                // As in the library, a NUL byte ends the text like its end does.
                if (frames_.empty()) return Peek() == '\0' ? Done() : Fail();
                const Frame& frame = frames_.back();
                const char c = Peek();
                if (c == ',') {
                    ++p_;
                    // In an object the comma is followed by the next member's name and colon, so
                    // the next Value reads the member's value.
                    if (frame.object && !MemberName()) return Fail();
                    break;
                }
                // Anything other than a comma or this container's own closer, such as a missing
                // comma or ']' closing an object, fails here.
                if (c != (frame.object ? '}' : ']')) return Fail();
                ++p_;
                Close();
            }
        }
    }

private:
    // `item` is an index into items, so it stays valid when the vector reallocates.
    struct Frame {
        size_t item;
        bool object;
    };
    // A string that held escapes: where it is among the decoded ones.
    struct Decoded {
        size_t item;
        size_t from;
        size_t size;
    };

    // The decoded strings' room moves while it grows: their items get
    // their text only now.
    bool Done() {
        // Items whose strings held escapes keep an empty text until this point, so a failed read
        // leaves their text empty.
        const std::string_view decoded = doc_.decoded;
        for (const Decoded& string : decoded_) doc_.items[string.item].text = decoded.substr(string.from, string.size);
        return true;
    }

    bool Fail() {
        doc_.errorOffset = static_cast<size_t>(p_ - begin_);
        return false;
    }

    // '\0' at the end of the text lets every check treat the end like a byte that matches nothing.
    char Peek() const { return p_ < end_ ? *p_ : '\0'; }
    std::string_view Since(const char* start) const {
        return std::string_view(start, static_cast<size_t>(p_ - start));
    }

    bool SkipByteOrderMark() {
        // Only a leading 0xEF is taken as the start of a byte order mark; if it is not followed by
        // the other two bytes of the mark, the text fails.
        if (p_ == end_ || static_cast<uint8_t>(*p_) != 0xEF) return true;
        if (end_ - p_ < 3 || std::memcmp(p_, "\xEF\xBB\xBF", 3) != 0) return false;
        p_ += 3;
        return true;
    }

    // Indentation runs are skipped eight blanks at a time.
    void SkipBlanks() {
        while (p_ < end_) {
            // When the eight bytes are not all blanks, p_ skips only the blanks before the first
            // other byte, and the loop below then checks that byte.
            if (*p_ == ' ' && end_ - p_ >= 8) {
                const uint64_t other = EightBytesAt(p_) ^ (kEveryByte * ' ');
                if (other == 0) {
                    p_ += 8;
                    continue;
                }
                p_ += __builtin_ctzll(other) >> 3;
            }
            const char c = *p_;
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++p_;
        }
    }

    // A scalar's end is its own index plus one; Close later replaces this for containers.
    size_t Add(JsonType type, const char* start) {
        doc_.items.push_back(JsonItem{type, doc_.items.size() + 1, 0, Since(start)});
        return doc_.items.size() - 1;
    }

    // For "[1,2]" the array item gets end 3 and text "[1,2]", because p_ is already past the ']'
    // and the text began at the '['.
    void Close() {
        JsonItem& item = doc_.items[frames_.back().item];
        item.end = doc_.items.size();
        item.text = Since(item.text.data());
        frames_.pop_back();
    }

    // A value; a container that is not empty is left open (opened_) after
    // its first member's name or before its first element.
    bool Value() {
        const char* const start = p_;
        // Only values are counted here, so an object's size counts its members, not its names and
        // values together.
        if (!frames_.empty()) ++doc_.items[frames_.back().item].size;
        switch (Peek()) {
            case '{':
            case '[': {
                const bool object = *p_ == '{';
                ++p_;
                const size_t item = Add(object ? JsonType::Object : JsonType::Array, start);
                frames_.push_back(Frame{item, object});
                SkipBlanks();
                // An empty container is closed at once and never sets opened_.
                if (Peek() == (object ? '}' : ']')) {
                    ++p_;
                    Close();
                    return true;
                }
                opened_ = true;
                return !object || MemberName();
            }
            case '"':
                return String();
            case 't':
                return Literal("true", JsonType::True);
            case 'f':
                return Literal("false", JsonType::False);
            case 'n':
                return Literal("null", JsonType::Null);
            default:
                return Number();
        }
    }

    // A member's name and its colon; the value follows.
    bool MemberName() {
        SkipBlanks();
        // Names go straight to String, not Value, so they are not counted in the object's size.
        if (Peek() != '"' || !String()) return false;
        SkipBlanks();
        if (Peek() != ':') return false;
        ++p_;
        return true;
    }

    bool Literal(std::string_view word, JsonType type) {
        // Only the word's own bytes are compared; something like "truex" is refused later, in
        // Read, when 'x' is neither a comma nor a closer.
        if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) return false;
        const char* const start = p_;
        p_ += word.size();
        Add(type, start);
        return true;
    }

    bool IsDigit() const { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; }
    void SkipDigits() {
        while (IsDigit()) ++p_;
    }

    bool Number() {
        const char* const start = p_;
        const bool negative = Peek() == '-';
        if (negative) ++p_;
        // A leading zero ends the integer part, so "01" reads 0 and then fails at the '1'.
        if (Peek() == '0') {
            ++p_;
        } else if (IsDigit()) {
            SkipDigits();
        } else {
            return false;
        }
        bool whole = true;
        if (Peek() == '.') {
            ++p_;
            if (!IsDigit()) return false;
            SkipDigits();
            whole = false;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++p_;
            if (Peek() == '+' || Peek() == '-') ++p_;
            if (!IsDigit()) return false;
            SkipDigits();
            whole = false;
        }
        // A whole number too large for 64 bits is read as a floating one.
        if (whole && negative) {
            // "-0" fits and becomes a Signed item.
            int64_t value = 0;
            if (std::from_chars(start, p_, value).ec == std::errc()) {
                Add(JsonType::Signed, start);
                return true;
            }
        } else if (whole) {
            // "18446744073709551616" is one past the largest uint64_t, so from_chars fails and the
            // number is checked as a Float instead.
            uint64_t value = 0;
            if (std::from_chars(start, p_, value).ec == std::errc()) {
                Add(JsonType::Unsigned, start);
                return true;
            }
        }
        if (!Finite(Since(start))) return false;
        Add(JsonType::Float, start);
        return true;
    }

    // Whether a number reads as a finite double: out of range going towards
    // zero is taken as zero, away from it is an overflow.
    static bool Finite(std::string_view written) {
        double value = 0;
        if (std::from_chars(written.data(), written.data() + written.size(), value).ec == std::errc()) return true;
        // The decimal exponent of the first significant digit.
        long exponent = 0;
        size_t i = written[0] == '-' ? 1 : 0;
        long digitsBeforePoint = 0;
        long leadingZeros = 0;
        bool significant = false;
        bool afterPoint = false;
        for (; i < written.size() && written[i] != 'e' && written[i] != 'E'; ++i) {
            if (written[i] == '.') {
                afterPoint = true;
                continue;
            }
            if (!significant && written[i] == '0') {
                if (afterPoint) ++leadingZeros;
                continue;
            }
            significant = true;
            if (!afterPoint) ++digitsBeforePoint;
        }
        if (!significant) return true;
        if (i < written.size()) {
            const char* first = written.data() + i + 1;
            if (*first == '+') ++first;
            if (std::from_chars(first, written.data() + written.size(), exponent).ec != std::errc()) {
                // An exponent too large for a long is treated as plus or minus one million, which
                // keeps its sign.
                exponent = *first == '-' ? -1000000 : 1000000;
            }
        }
        const long magnitude = exponent + (digitsBeforePoint > 0 ? digitsBeforePoint - 1 : -(leadingZeros + 1));
        return magnitude < 0;
    }

    bool String() {
        // `start` is just past the opening quote, so the text holds the value without its quotes.
        const char* const start = ++p_;
        bool escaped = false;
        size_t from = 0;  // in doc_.decoded
        const char* plainFrom = start;
        while (true) {
            p_ += PlainRun(p_, end_);
            if (p_ == end_) return false;
            switch (KindOf(*p_)) {
                case kQuote: {
                    std::string_view value = Since(start);
                    // The plain bytes after the last escape complete the decoded string.
                    if (escaped) doc_.decoded.append(Since(plainFrom));
                    ++p_;
                    const size_t item = Add(JsonType::String, start - 1);
                    if (escaped) {
                        // For "a\nb" the decoded buffer gains 'a', a newline and 'b', and this
                        // records the span's start and its size 3.
                        decoded_.push_back(Decoded{item, from, doc_.decoded.size() - from});
                        value = std::string_view();
                    }
                    doc_.items[item].text = value;
                    return true;
                }
                case kEscape:
                    // `from` is set at the first escape, and the plain bytes before it are
                    // appended next, so the span covers the whole string.
                    if (!escaped) from = doc_.decoded.size();
                    escaped = true;
                    doc_.decoded.append(Since(plainFrom));
                    if (!Escape(doc_.decoded)) return false;
                    plainFrom = p_;
                    break;
                case kMultiByte:
                    if (!MultiByte()) return false;
                    break;
                default:
                    // A raw byte below 0x20 is refused inside a string.
                    return false;
            }
        }
    }

    // An escape at its backslash, appended decoded.
    bool Escape(std::string& out) {
        // p_ moves past the backslash and the escape's letter; for a 'u' escape, the hex digits
        // follow.
        ++p_;
        const char c = Peek();
        ++p_;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        char32_t cp = 0;
        if (!FourHexDigits(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            char32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!FourHexDigits(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
    }

    bool FourHexDigits(char32_t& cp) {
        if (end_ - p_ < 4) return false;
        for (int k = 0; k < 4; ++k) {
            const int digit = HexValue(*p_++);
            if (digit < 0) return false;
            cp = cp << 4 | static_cast<char32_t>(digit);
        }
        return true;
    }

    // One well-formed UTF-8 character of two to four bytes: no overlong
    // form, no surrogate, nothing above U+10FFFF.
    bool MultiByte() {
        // Positions past the end read as 0, so a cut-off character fails the range checks below.
        const auto byte = [this](ptrdiff_t k) { return k < end_ - p_ ? static_cast<uint8_t>(p_[k]) : 0; };
        const uint8_t lead = byte(0);
        ptrdiff_t length = 0;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above
            // 0x9F would encode a surrogate.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // After 0xF0 a second byte below 0x90 is overlong; after 0xF4 one above 0x8F goes past
            // U+10FFFF. The leads 0xC0, 0xC1 and anything from 0xF5 up are refused above.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (byte(1) < low || byte(1) > high) return false;
        for (ptrdiff_t k = 2; k < length; ++k) {
            if (byte(k) < 0x80 || byte(k) > 0xBF) return false;
        }
        p_ += length;
        return true;
    }

    const char* const begin_;
    const char* p_;
    const char* const end_;
    JsonDocument& doc_;
    bool opened_ = false;
    std::vector<Frame> frames_;
    std::vector<Decoded> decoded_;
};

}  // namespace

bool ReadJson(std::string_view text, JsonDocument& document) { return Reader(text, document).Read(); }

// Reading again succeeds for every item that Number tagged Unsigned, since it was tagged only when
// from_chars succeeded on the same text.
bool JsonUnsigned(const JsonItem& item, uint64_t& value) {
    if (item.type != JsonType::Unsigned) return false;
    return std::from_chars(item.text.data(), item.text.data() + item.text.size(), value).ec == std::errc();
}

// The indentation is two blanks for each level still open.
void JsonWriter::NewLine() {
    out_ += '\n';
    out_.append(2 * levels_.size(), ' ');
}

// A value right after its key stays on the key's line. Any other member or element starts a new
// line, with a comma first if it is not the first.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    if (levels_.back().count++ > 0) out_ += ',';
    NewLine();
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    out_ += bracket;
    levels_.push_back(Level{bracket == '{' ? '}' : ']', 0});
}

// levels_ is popped first, so the closer is indented at the parent's depth. An empty container
// closes on its opening line, giving "{}" or "[]".
void JsonWriter::End() {
    const Level level = levels_.back();
    levels_.pop_back();
    if (level.count > 0) NewLine();
    out_ += level.close;
}

// The key takes the comma and the new line; afterKey_ then keeps the value that follows on the
// same line.
void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    Quoted(name);
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    Quoted(utf8);
}

void JsonWriter::Unsigned(uint64_t value) {
    BeforeValue();
    // The largest uint64_t has 20 digits, so 24 bytes always suffice.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, result.ptr);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Quoted(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (true) {
        // The same plain-byte test as in reading decides which bytes need no escape.
        const size_t run = PlainRun(p, end);
        out_.append(p, run);
        p += run;
        if (p == end) break;
        const auto c = static_cast<uint8_t>(*p++);
        switch (c) {
            case '"':
            case '\\':
                out_ += '\\';
                out_ += static_cast<char>(c);
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                // UTF-8 goes as it is; other control characters as \u00XX.
                if (c >= 0x80) {
                    // Bytes from 0x80 up are copied as they come, one at a time.
                    out_ += static_cast<char>(c);
                } else {
                    out_ += "\\u00";
                    out_ += kHex[c >> 4];
                    out_ += kHex[c & 0xF];
                }
        }
    }
    out_ += '"';
}

}  // namespace zemlix
