#pragma once
// Every field of the Template by name, as one tree: objects (the Template,
// its records, a form's rows, a menu's items), arrays and leaves. A leaf
// names a byte range of the Template and says what its value means: the
// values the program writes, the names of its codes (an English key for
// files and the text the editor's list shows), what a number counts, and a
// one-line description. The JSON twin and its schema, the diff, info,
// validate and the editor's lists all read this one dictionary, so a
// field's name, place, range and value names are written down once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Template.h"

namespace zemlix {

enum class LeafKind : uint8_t {
    Number,    // an unsigned value in `bits` bits of one byte, from `firstBit` up
    Text,      // a zero-terminated Windows-1250 text of at most `capacity` characters
    Reserved,  // bytes no field gives a meaning; only their `freeBits` are carried
};

// What the value of a Number leaf stands for.
enum class ValueKind : uint8_t {
    Quantity,   // a number in its own unit: a length, a time, a position
    Flag,       // 0 off, 1 on
    Code,       // a choice: the position of one of the leaf's names
    Ordinal,    // which one of `counts`, stored from 0 and shown from 1
    NavTarget,  // where the terminal goes: its main menu, a form or a menu
    Character,  // a character code, 0 for none
};

struct ValueName {
    std::string key;    // in files: "store-and-update"
    std::string label;  // what the editor's list shows (UTF-8); may be empty
    int text = 0;       // the MessageText number of the label, 0 when composed
};

struct Leaf {
    LeafKind kind = LeafKind::Number;
    size_t offset = 0;       // of its first byte in the Template
    uint8_t width = 1;       // bytes
    uint8_t firstBit = 0;    // Number
    uint8_t bits = 8;        // Number
    uint8_t capacity = 0;    // Text: width - 1, or width where a full slot needs no terminator
    bool secret = false;     // never shown by the diff
    std::vector<uint8_t> freeBits;  // Reserved: per byte; empty means every bit

    // The dictionary: for Number leaves the kind and range of the value.
    std::string path;            // the member path without indexes: "forms.rows.type"
    ValueKind value = ValueKind::Quantity;
    unsigned low = 0;            // the lowest and highest value the program writes
    unsigned high = 255;
    const std::vector<ValueName>* names = nullptr;  // Code: index = code
    const char* counts = "";     // Ordinal: what is counted ("field", "item", "row")
    const char* description = "";
};

enum class NodeType : uint8_t { Object, Array, Leaf };

// A leaf whose bytes an object's "raw" member carries, by its key there:
// the member name, with "[i]" for an array element.
struct RawLeaf {
    std::string key;
    const Leaf* leaf;
};

struct FieldNode {
    std::string name;  // the member name; empty for array elements
    NodeType type = NodeType::Object;
    Leaf leaf;
    std::vector<FieldNode> children;  // members in order, or the elements
    const std::vector<ValueName>* elementNames = nullptr;  // an array whose elements have names
    std::vector<RawLeaf> rawLeaves;  // an object's; see RawLeavesOf
};

// The tree of the whole Template, built once. The signature is not in it:
// a template always carries its own.
const FieldNode& TemplateFieldTree();

// The leaf of a dictionary path ("forms.recordAction"), or nullptr.
const Leaf* FindLeaf(const std::string& path);

// The MessageText numbers of a Code leaf's labels, in code order: the
// entries of the editor's list for that field.
std::vector<int> ListTexts(const std::string& path);

// The labels of a Code leaf, in code order.
std::vector<std::string> ListLabels(const std::string& path);

// The terminal functions the password protects, in the order of the
// terminalSettings.protect bytes; their labels are the check boxes'.
const std::vector<ValueName>& ProtectedFunctionNames();

// Whether a Number leaf's value is one the program itself writes.
inline bool InRange(const Leaf& leaf, unsigned value) { return value >= leaf.low && value <= leaf.high; }

// The value in words for people: a Code by its label (its key where it has
// none), a NavTarget as "form 4", an Ordinal from 1, a Flag as "yes"/"no",
// anything out of range as its number.
std::string ValueInWords(const Leaf& leaf, unsigned value);
// The value by its stable name, as the JSON twin writes it: the key of a
// Code, "form 4" for a NavTarget. Empty when the value has no name.
std::string ValueKey(const Leaf& leaf, unsigned value);
// The value a name of ValueKey stands for; false when no value in the
// field's range has that name.
bool ValueOfKey(const Leaf& leaf, std::string_view key, unsigned& value);
// The allowed values, for messages: "store, update-lookup, ..." or "0 to 50".
std::string AllowedValues(const Leaf& leaf);

// The largest value a Number leaf holds.
unsigned LeafMaximum(const Leaf& leaf);
unsigned ReadNumber(const uint8_t* t, const Leaf& leaf);
void WriteNumber(uint8_t* t, const Leaf& leaf, unsigned value);

// The text of a Text leaf as Windows-1250 bytes: up to its terminator, at
// most capacity characters.
std::string ReadText(const uint8_t* t, const Leaf& leaf);
// The text and, when it is shorter than the slot, a terminator; the bytes
// after it are left alone.
void WriteText(uint8_t* t, const Leaf& leaf, std::string_view cp1250);
// The bytes of a Text leaf up to its terminator, where they lie in t.
std::string_view TextBytesOf(const uint8_t* t, const Leaf& leaf);

// The bits of each byte of a leaf of template t that its value does not
// carry: the bytes after a text's terminator (and the last byte of a slot
// whose text fills every place before it), the free bits of reserved bytes.
// A text's terminator is looked for once, not for every byte.
class FreeBits {
public:
    FreeBits(const uint8_t* t, const Leaf& leaf);
    // Those of byte i of the leaf.
    uint8_t At(size_t i) const;

private:
    const Leaf& leaf_;
    size_t textEnd_ = 0;  // a text's bytes from here on are free
};

// Ranges [first, last] of leaf bytes whose free bits differ between a and b,
// ranges closer than a few bytes merged into one. Free bits are taken from a.
// They replace what `runs` held, which keeps its room for the next leaf.
using ByteRuns = std::vector<std::pair<size_t, size_t>>;
void DifferingRuns(const uint8_t* a, const uint8_t* b, const Leaf& leaf, ByteRuns& runs);

// The leaves that an object's "raw" member speaks for: its own leaves and
// those of its arrays of leaves, not those of nested objects.
inline const std::vector<RawLeaf>& RawLeavesOf(const FieldNode& object) { return object.rawLeaves; }

// Bytes as lower-case hexadecimal.
std::string HexOf(const uint8_t* bytes, size_t count);
void AppendHex(std::string& out, const uint8_t* bytes, size_t count);

inline const uint8_t* BytesOf(const Template& t) { return reinterpret_cast<const uint8_t*>(&t); }
inline uint8_t* BytesOf(Template& t) { return reinterpret_cast<uint8_t*>(&t); }

}  // namespace zemlix
