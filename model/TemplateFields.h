#pragma once
// Every field of the Template by name, as one tree: objects (the Template,
// its records, a form's rows, a menu's items), arrays and leaves. A leaf
// names a byte range of the Template. The JSON twin, its import and the
// field-level diff all walk this one tree, so a field's name, place and kind
// are written down once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Template.h"

namespace zemlix {

enum class LeafKind : uint8_t {
    Number,    // an unsigned value in `bits` bits of one byte, from `firstBit` up
    Text,      // a zero-terminated Windows-1250 text of at most `capacity` characters
    Reserved,  // bytes no field gives a meaning; only their `freeBits` are carried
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
};

enum class NodeType : uint8_t { Object, Array, Leaf };

struct FieldNode {
    std::string name;  // the member name; empty for array elements
    NodeType type = NodeType::Object;
    Leaf leaf;
    std::vector<FieldNode> children;  // members in order, or the elements
};

// The tree of the whole Template, built once. The signature is not in it:
// a template always carries its own.
const FieldNode& TemplateFieldTree();

// The largest value a Number leaf holds.
unsigned LeafMaximum(const Leaf& leaf);
unsigned ReadNumber(const uint8_t* t, const Leaf& leaf);
void WriteNumber(uint8_t* t, const Leaf& leaf, unsigned value);

// The text of a Text leaf as Windows-1250 bytes: up to its terminator, at
// most capacity characters.
std::string ReadText(const uint8_t* t, const Leaf& leaf);
// The text and, when it is shorter than the slot, a terminator; the bytes
// after it are left alone.
void WriteText(uint8_t* t, const Leaf& leaf, const std::string& cp1250);

// The bits of byte i of the leaf that its value does not carry: the bytes
// after a text's terminator (and the last byte of a slot whose text fills
// every place before it), the free bits of reserved bytes.
uint8_t FreeBitsAt(const uint8_t* t, const Leaf& leaf, size_t i);

// Ranges [first, last] of leaf bytes whose free bits differ between a and b,
// ranges closer than a few bytes merged into one. Free bits are taken from a.
std::vector<std::pair<size_t, size_t>> DifferingRuns(const uint8_t* a, const uint8_t* b, const Leaf& leaf);

// The leaves that an object's "raw" member speaks for: its own leaves and
// those of its arrays of leaves, not those of nested objects. The key is the
// member name, with "[i]" for an array element.
struct RawLeaf {
    std::string key;
    const Leaf* leaf;
};
std::vector<RawLeaf> RawLeavesOf(const FieldNode& object);

// Bytes as lower-case hexadecimal.
std::string HexOf(const uint8_t* bytes, size_t count);

inline const uint8_t* BytesOf(const Template& t) { return reinterpret_cast<const uint8_t*>(&t); }
inline uint8_t* BytesOf(Template& t) { return reinterpret_cast<uint8_t*>(&t); }

}  // namespace zemlix
