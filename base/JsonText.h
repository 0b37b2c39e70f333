#pragma once
// JSON text read and written without building a tree of values: a
// document is read into one flat list, and text is written member by
// member. Large documents (a template's twin has thousands of values) take
// one allocation for the list instead of one or more per value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemlix {

enum class JsonType : uint8_t { Object, Array, String, Unsigned, Signed, Float, True, False, Null };

struct JsonItem {
    JsonType type = JsonType::Null;
    size_t end = 0;   // the index after this item and everything it holds
    size_t size = 0;  // an object's members, an array's elements
    // A string's value (also a member's name); anything else as written,
    // an object or array with all it holds.
    std::string_view text;
};

// The items in document order, each container followed by what it holds:
// an object holds a name (a String item) and a value for each member.
struct JsonDocument {
    std::vector<JsonItem> items;
    // Strings that held escapes, decoded one after the other; their items
    // point here.
    std::string decoded;
    // Where reading stopped when the text is not JSON.
    size_t errorOffset = 0;
};

// Reads `text`, which must outlive the document, as strict JSON (RFC 8259,
// strings in UTF-8, an optional byte order mark first, any depth of nesting).
// Accepts exactly what the nlohmann library's parser accepts (which also
// takes a NUL byte after the document for its end), so a refusal's message
// can be taken from that parser. False when it is not JSON.
bool ReadJson(std::string_view text, JsonDocument& document);

// The value of an unsigned number item; false when it does not fit.
bool JsonUnsigned(const JsonItem& item, uint64_t& value);

// Writes JSON text as the nlohmann library's dump(2) does: two blanks of
// indentation, a member or element a line, "{}" and "[]" when empty, texts
// in UTF-8 with only the characters JSON requires escaped.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void BeginObject() { Open('{'); }
    void BeginArray() { Open('['); }
    void End();
    // The name of the next member of the object open.
    void Key(std::string_view name);
    void String(std::string_view utf8);
    void Unsigned(uint64_t value);
    void Bool(bool value);

private:
    void BeforeValue();
    void Open(char bracket);
    void NewLine();
    void Quoted(std::string_view utf8);

    struct Level {
        char close;
        size_t count;
    };
    std::string& out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

}  // namespace zemlix
