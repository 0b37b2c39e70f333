/*
 * Converts a Template to and from a JSON twin by walking the field tree from TemplateFieldTree,
 * each leaf becoming a number, boolean, key or string. Bytes no field carries go into per-object
 * "raw" members as hex, only where they differ from what the fields alone would build over a new
 * template. Import walks ReadJson's flat item list along the same tree over a new template,
 * collecting errors and members given twice. It copies the result into the caller's Template only
 * when there are none. ChangedTemplateToJson keeps what differs from a new template's twin, and
 * TemplateJsonSchema describes the format from the same tree.
 */
#include "model/TemplateJson.h"

#include <algorithm>
#include <charconv>

#include "base/Cp1250.h"
#include "base/JsonText.h"
#include "model/TemplateFields.h"

namespace zemlix {

namespace {

// A new template, the base of every import and of the raw comparison.
Template NewTemplate() {
    Template t{};
    ResetNewTemplate(t);
    return t;
}

// Reserved leaves are not JSON members; their bytes reach the twin only through raw.
bool IsMember(const FieldNode& node) { return node.type != NodeType::Leaf || node.leaf.kind != LeafKind::Reserved; }

// The value of a hexadecimal digit, checked before.
unsigned HexDigitValue(char digit) {
    // OR-ing 0x20 lowercases A to F, so 'B' and 'b' both give 11.
    return digit <= '9' ? static_cast<unsigned>(digit - '0') : static_cast<unsigned>((digit | 0x20) - 'a' + 10);
}

// ---- export ----

// What an import of the fields alone would build: every field's value
// written over a new template.
void WriteValues(const FieldNode& node, const uint8_t* from, uint8_t* to) {
    // Only number and text leaves are copied; reserved bytes keep the new template's values, so
    // any difference from the source there is what raw has to carry.
    if (node.type != NodeType::Leaf) {
        for (const FieldNode& child : node.children) WriteValues(child, from, to);
        return;
    }
    if (node.leaf.kind == LeafKind::Number) WriteNumber(to, node.leaf, ReadNumber(from, node.leaf));
    if (node.leaf.kind == LeafKind::Text) WriteText(to, node.leaf, TextBytesOf(from, node.leaf));
}

struct Exporter {
    const uint8_t* t;
    const uint8_t* fieldsOnly;  // t's fields over a new template
    JsonWriter& out;
    std::string scratch;        // a text or raw run on its way out; kept for its room
    ByteRuns runs;              // of one leaf; kept for its room

    void Number(const Leaf& leaf) {
        // Booleans and keys come only for in-range flags and codes; every other value is written
        // as a plain number.
        const TwinNumber number = NumberInTwin(leaf, ReadNumber(t, leaf));
        switch (number.type) {
            case JsonType::True:
            case JsonType::False:
                return out.Bool(number.type == JsonType::True);
            case JsonType::String:
                return out.String(number.name);
            default:
                return out.Unsigned(number.number);
        }
    }

    void Text(const Leaf& leaf) {
        const std::string_view cp1250 = TextBytesOf(t, leaf);
        scratch.clear();
        // Texts are held in Windows-1250 and written out as UTF-8.
        AppendCp1250AsUtf8(scratch, reinterpret_cast<const uint8_t*>(cp1250.data()), cp1250.size());
        out.String(scratch);
    }

    void Node(const FieldNode& node) {
        switch (node.type) {
            case NodeType::Leaf:
                if (node.leaf.kind == LeafKind::Text) return Text(node.leaf);
                return Number(node.leaf);
            case NodeType::Array:
                // An array with element names is written as an object keyed by them, which a
                // format 2 import reads back through NamedElements.
                if (node.elementNames != nullptr) {
                    out.BeginObject();
                    for (size_t i = 0; i < node.children.size(); ++i) {
                        out.Key((*node.elementNames)[i].key);
                        Node(node.children[i]);
                    }
                } else {
                    out.BeginArray();
                    for (const FieldNode& child : node.children) Node(child);
                }
                return out.End();
            case NodeType::Object:
                break;
        }
        out.BeginObject();
        Members(node);
        out.End();
    }

    // An object's members and, where its bytes differ from what its fields
    // alone would give, its raw member.
    void Members(const FieldNode& node) {
        for (const FieldNode& child : node.children) {
            if (!IsMember(child)) continue;
            out.Key(child.name);
            Node(child);
        }
        bool anyRaw = false;
        for (const RawLeaf& entry : RawLeavesOf(node)) {
            const Leaf& leaf = *entry.leaf;
            const FreeBits freeBits(t, leaf);
            // runs receives the first and last byte of each stretch within the leaf where t and
            // fieldsOnly differ.
            DifferingRuns(t, fieldsOnly, leaf, runs);
            for (const auto& [first, last] : runs) {
                // The raw object is opened at the first differing run, so an object with none gets
                // no raw member.
                if (!anyRaw) {
                    out.Key("raw");
                    out.BeginObject();
                    anyRaw = true;
                }
                // A run's key: the leaf's, with "+BYTE" when it starts later.
                scratch = entry.key;
                // A run from byte 3 of a leaf keyed "x" becomes "x+3"; one starting at byte 0
                // keeps "x".
                if (first > 0) scratch += "+" + std::to_string(first);
                out.Key(scratch);
                scratch.clear();
                for (size_t i = first; i <= last; ++i) {
                    // Bits that fields carry are masked off; import writes those from the fields
                    // and puts raw bytes only into the free bits.
                    const auto byte = static_cast<uint8_t>(t[leaf.offset + i] & freeBits.At(i));
                    AppendHex(scratch, &byte, 1);
                }
                out.String(scratch);
            }
        }
        if (anyRaw) out.End();
    }
};

// What of `full` differs from `base`: equal members go, equal objects in
// an array become {} and equal elements at its end go.
bool Prune(Json& full, const Json& base) {
    // Members missing from base are kept whole; the others are kept only where Prune finds a
    // difference.
    if (full.is_object() && base.is_object()) {
        Json kept = Json::object();
        for (auto& [name, value] : full.items()) {
            const auto other = base.find(name);
            if (other == base.end() || Prune(value, *other)) kept[name] = value;
        }
        full = kept;
        return !full.empty();
    }
    // Arrays of equal length are pruned element by element; arrays of other lengths fall through
    // to a whole comparison.
    if (full.is_array() && base.is_array() && full.size() == base.size()) {
        size_t used = 0;
        for (size_t i = 0; i < full.size(); ++i) {
            const bool differs = Prune(full[i], base[i]);
            if (differs) used = i + 1;
            // An equal object becomes {} to hold its place for the differing elements after it.
            if (!differs && full[i].is_object()) full[i] = Json::object();
            // Prune may have emptied an equal nested array while comparing it, so the base value
            // is put back.
            if (!differs && !full[i].is_object()) full[i] = base[i];
        }
        Json kept = Json::array();
        // Trailing equal elements are dropped: [{a:1},{a:2},{a:3}] against [{a:1},{a:5},{a:3}]
        // gives used 2 and [{}, {a:2}]; import keeps a new template's values for the elements left
        // out.
        for (size_t i = 0; i < used; ++i) kept.push_back(full[i]);
        full = kept;
        return used > 0;
    }
    return full != base;
}

// ---- import ----

// Where a value is in the document: a member of the value at `parent` or
// an element of it. Spelled out only for a message, as "forms[2].rows[0]".
struct Where {
    // Each Where points at its parent on the caller's stack and must not outlive it.
    const Where* parent = nullptr;  // none: the document itself
    bool member = false;            // a member, by `name`; else the element at `index`
    std::string_view name;
    size_t index = 0;

    static Where Member(const Where& parent, std::string_view name) { return Where{&parent, true, name, 0}; }
    static Where Element(const Where& parent, size_t index) { return Where{&parent, false, {}, index}; }

    std::string Text() const {
        if (parent == nullptr) return std::string();
        const std::string above = parent->Text();
        if (!member) return above + "[" + std::to_string(index) + "]";
        // A member of the document itself has no leading dot: "forms", then "forms[2]", then
        // "forms[2].rows".
        return above.empty() ? std::string(name) : above + "." + std::string(name);
    }
};

// The child of `node` called `name`; a document lists them in the order of
// the tree, so the search starts after the child found before.
template <typename NameOf>
const FieldNode* FindChild(const FieldNode& node, std::string_view name, size_t& next, NameOf nameOf) {
    const size_t count = node.children.size();
    for (size_t k = 0; k < count; ++k) {
        // The search wraps around, so members out of tree order are still found, only further
        // away; next - 1 is then the index found, which callers use for the seen flags.
        const size_t i = (next + k) % count;
        if (nameOf(i) == name) {
            next = i + 1;
            return &node.children[i];
        }
    }
    return nullptr;
}

struct Importer {
    // items is ReadJson's flat list; t is the bytes the import writes into.
    Importer(const std::vector<JsonItem>& read, uint8_t* into) : items(read), t(into) {}

    const std::vector<JsonItem>& items;
    uint8_t* t;
    int format = kJsonFormat;
    std::vector<std::string> errors;
    std::vector<std::string> duplicates;  // members given twice, reported first
    std::string scratch;                  // a text on its way in; kept for its room

    void Fail(const Where& where, const std::string& what) {
        // Errors beyond kMaxImportErrors are dropped; an empty path means the root.
        if (errors.size() >= kMaxImportErrors) return;
        const std::string path = where.Text();
        errors.push_back((path.empty() ? "the document" : path) + ": " + what);
    }

    static std::string Quoted(std::string_view text) { return Json(std::string(text)).dump(); }

    // An item as the JSON library writes it, for messages.
    std::string Written(size_t i) const {
        if (items[i].type == JsonType::String) return Quoted(items[i].text);
        // Non-strings are parsed again and dumped, so a number reads as the library writes it.
        return Json::parse(items[i].text).dump();
    }

    // The members of object item i: f(name, value item).
    template <typename F>
    void ForEachMember(size_t i, F f) const {
        // Each member is a key item followed by its value item; the value's end is the index of
        // the next key, and the loop stops at the object's own end.
        for (size_t k = i + 1; k < items[i].end; k = items[k + 1].end) f(items[k].text, k + 1);
    }

    void Node(const FieldNode& node, size_t i, const Where& path) {
        switch (node.type) {
            case NodeType::Leaf:
                if (node.leaf.kind == LeafKind::Number) {
                    Number(node.leaf, i, path);
                } else {
                    Text(node.leaf, i, path);
                }
                return;
            case NodeType::Array:
                Array(node, i, path);
                return;
            case NodeType::Object:
                break;
        }
        if (items[i].type != JsonType::Object) return Fail(path, "an object is expected");
        const std::vector<RawLeaf>& rawLeaves = RawLeavesOf(node);
        const size_t seenFrom = OpenSeen(node.children.size());
        size_t raw = 0;
        bool schemaSeen = false;
        bool formatSeen = false;
        size_t next = 0;
        ForEachMember(i, [&](std::string_view name, size_t value) {
            const Where at = Where::Member(path, name);
            // raw is special only in objects with raw leaves; elsewhere it is looked up as a field
            // and reported unknown. Its item is kept and read after the fields.
            if (name == "raw" && !rawLeaves.empty()) {
                if (raw != 0) return GivenTwice(at);
                raw = value;
                return;
            }
            // $schema and format are passed over only at the root; TemplateFromJsonText reads
            // format itself.
            if (path.parent == nullptr && (name == "$schema" || name == "format")) {
                bool& seen = name == "format" ? formatSeen : schemaSeen;
                if (seen) GivenTwice(at);
                seen = true;
                return;
            }
            const FieldNode* child = FindChild(node, name, next, [&node](size_t c) -> std::string_view {
                return IsMember(node.children[c]) ? std::string_view(node.children[c].name) : std::string_view();
            });
            // A reserved child's name reads as empty in the search, so an empty key would match
            // it; it is refused as unknown.
            if (child == nullptr || name.empty()) {
                return Fail(at, "unknown member; the members here are " + MemberNames(node));
            }
            // A second value for a field is reported and not written, so the first one stands.
            if (Seen(seenFrom, next - 1)) return GivenTwice(at);
            Node(*child, value, at);
        });
        // Drops this object's flags, which sit above those of the objects enclosing it.
        seen.resize(seenFrom);
        // The raw bytes go in after the fields, into the bits no field carries.
        if (raw != 0) Raw(rawLeaves, raw, Where::Member(path, "raw"));
    }

    // Which members of the objects being read were read already: a flag for
    // each child of their nodes, innermost object last.
    std::vector<bool> seen;

    // One vector serves the whole walk: each object reserves a block of flags on entry and gives
    // it back on leaving.
    size_t OpenSeen(size_t children) {
        const size_t from = seen.size();
        seen.resize(from + children, false);
        return from;
    }

    // Whether child c of the object whose flags start at `from` was read
    // before; notes it read.
    bool Seen(size_t from, size_t c) {
        const bool before = seen[from + c];
        seen[from + c] = true;
        return before;
    }

    void GivenTwice(const Where& where) {
        if (duplicates.size() < kMaxImportErrors) duplicates.push_back(where.Text() + ": the member is given twice");
    }

    std::vector<std::string_view> rawKeys;  // of the raw member being read

    static std::string MemberNames(const FieldNode& node) {
        std::string names;
        for (const FieldNode& child : node.children) {
            if (IsMember(child)) names += (names.empty() ? "" : ", ") + child.name;
        }
        if (!RawLeavesOf(node).empty()) names += ", raw";
        return names;
    }

    void Array(const FieldNode& node, size_t i, const Where& path) {
        // Named elements are an object only from format 2; format 1 gives them as a plain array.
        if (node.elementNames != nullptr && format >= 2) return NamedElements(node, i, path);
        if (items[i].type != JsonType::Array) return Fail(path, "an array is expected");
        // Fewer elements than the tree has are accepted; the rest keep a new template's values.
        if (items[i].size > node.children.size()) {
            return Fail(path, std::to_string(items[i].size) + " elements, there are " +
                                  std::to_string(node.children.size()));
        }
        size_t element = i + 1;
        for (size_t k = 0; k < items[i].size; ++k) {
            Node(node.children[k], element, Where::Element(path, k));
            // An element item's end is the index of the element after it.
            element = items[element].end;
        }
    }

    void NamedElements(const FieldNode& node, size_t i, const Where& path) {
        if (items[i].type != JsonType::Object) return Fail(path, "an object is expected");
        const std::vector<ValueName>& names = *node.elementNames;
        const size_t seenFrom = OpenSeen(node.children.size());
        size_t next = 0;
        ForEachMember(i, [&](std::string_view key, size_t value) {
            const FieldNode* child =
                FindChild(node, key, next, [&names](size_t c) -> std::string_view { return names[c].key; });
            if (child == nullptr) {
                std::string allowed;
                for (const ValueName& name : names) allowed += (allowed.empty() ? "" : ", ") + name.key;
                return Fail(Where::Member(path, key), "unknown member; the members here are " + allowed);
            }
            if (Seen(seenFrom, next - 1)) return GivenTwice(Where::Member(path, key));
            Node(*child, value, Where::Member(path, key));
        });
        seen.resize(seenFrom);
    }

    // Format 1: every number as stored. Format 2: as NumberToJson writes it,
    // and any value the field holds as its number.
    void Number(const Leaf& leaf, size_t i, const Where& path) {
        const JsonItem& item = items[i];
        const bool boolean = item.type == JsonType::True || item.type == JsonType::False;
        // A boolean is taken only for a flag leaf and only from format 2.
        if (format >= 2 && boolean && leaf.value == ValueKind::Flag) {
            return WriteNumber(t, leaf, item.type == JsonType::True ? 1 : 0);
        }
        if (format >= 2 && item.type == JsonType::String && !Keyed(leaf)) {
            return Fail(path, Quoted(item.text) + " is no value of this field; a number is expected");
        }
        if (format >= 2 && item.type == JsonType::String) {
            unsigned value = 0;
            if (ValueOfKey(leaf, item.text, value)) return WriteNumber(t, leaf, value);
            return Fail(path, Quoted(item.text) + " is not one of " + AllowedValues(leaf));
        }
        if (item.type != JsonType::Unsigned && item.type != JsonType::Signed && item.type != JsonType::Float) {
            return Fail(path, format >= 2 && leaf.value == ValueKind::Flag ? "true or false is expected"
                              : format >= 2 && Keyed(leaf)                  ? "one of " + AllowedValues(leaf) + " is expected"
                                                                            : "a number is expected");
        }
        if (item.type == JsonType::Float) return Fail(path, Written(i) + " is not a whole number");
        // Format 2 writes ordinals from 1: with LeafMaximum 9, values 1 to 10 are accepted and
        // stored as 0 to 9.
        const bool fromOne = format >= 2 && leaf.value == ValueKind::Ordinal;
        const uint64_t lowest = fromOne ? 1 : 0;
        const uint64_t highest = LeafMaximum(leaf) + lowest;
        uint64_t value = 0;
        // Any integer JsonUnsigned cannot read is reported as below the lowest value.
        if (!JsonUnsigned(item, value) || value < lowest) {
            return Fail(path, Written(i) + " is below " + std::to_string(lowest));
        }
        if (value > highest) {
            // An 8-bit leaf's message speaks of a byte; wider or narrower leaves give their bit
            // count.
            const std::string holds = leaf.bits == 8 ? "a byte holds " : "the field has " + std::to_string(leaf.bits) + " bits, ";
            return Fail(path, std::to_string(value) + " is too large, " + holds + std::to_string(lowest) + " to " +
                                  std::to_string(highest));
        }
        WriteNumber(t, leaf, static_cast<unsigned>(value - lowest));
    }

    static bool Keyed(const Leaf& leaf) {
        return (leaf.value == ValueKind::Code && leaf.names != nullptr) || leaf.value == ValueKind::NavTarget;
    }

    void Text(const Leaf& leaf, size_t i, const Where& path) {
        if (items[i].type != JsonType::String) return Fail(path, "a string is expected");
        const std::string_view utf8 = items[i].text;
        scratch.clear();
        // A text must convert exactly to Windows-1250 and hold no U+0000; the capacity is counted
        // in the converted bytes.
        if (!AppendUtf8AsCp1250(scratch, utf8) || scratch.find('\0') != std::string::npos) {
            return RefuseText(utf8, path);
        }
        if (scratch.size() > leaf.capacity) {
            return Fail(path,
                        std::to_string(scratch.size()) + " characters, the slot holds " + std::to_string(leaf.capacity));
        }
        WriteText(t, leaf, scratch);
    }

    // A text that is not all Windows-1250 or holds U+0000 is gone through
    // character by character, so the refusal can name the character.
    void RefuseText(std::string_view utf8, const Where& path) {
        for (size_t i = 0; i < utf8.size();) {
            size_t next = i + 1;
            while (next < utf8.size() && (static_cast<uint8_t>(utf8[next]) & 0xC0) == 0x80) ++next;
            const std::string_view character = utf8.substr(i, next - i);
            if (character[0] == '\0') return Fail(path, "a text cannot hold the character U+0000");
            bool exact = false;
            Utf8ToCp1250(character, &exact);
            // Only the first character that does not convert is named.
            if (!exact) return Fail(path, "\"" + std::string(character) + "\" is not in the Windows-1250 code page");
            i = next;
        }
    }

    void Raw(const std::vector<RawLeaf>& leaves, size_t i, const Where& path) {
        if (items[i].type != JsonType::Object) return Fail(path, "an object is expected");
        rawKeys.clear();
        ForEachMember(i, [&](std::string_view key, size_t value) {
            const Where at = Where::Member(path, key);
            // rawKeys holds views into items, which outlive this call.
            if (std::find(rawKeys.begin(), rawKeys.end(), key) != rawKeys.end()) return GivenTwice(at);
            rawKeys.push_back(key);
            const size_t plus = key.find('+');
            const std::string_view name = key.substr(0, plus);
            size_t start = 0;
            if (plus != std::string_view::npos) {
                const std::string_view digits = key.substr(plus + 1);
                // At most three digits, so start stays below 1000 before the width check.
                if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
                    return Fail(at, "the byte position after \"+\" is not a number");
                }
                std::from_chars(digits.data(), digits.data() + digits.size(), start);
            }
            const Leaf* leaf = nullptr;
            for (const RawLeaf& candidate : leaves) {
                // The last raw leaf with that key is the one used.
                if (candidate.key == name) leaf = candidate.leaf;
            }
            if (leaf == nullptr) return Fail(at, "no field of that name has raw bytes");
            const std::string_view hex = items[value].text;
            if (items[value].type != JsonType::String || hex.size() % 2 != 0 ||
                hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
                return Fail(at, "a string of hexadecimal digits is expected");
            }
            // "x+12" with "abcd" writes bytes 12 and 13, so the leaf must be at least 14 bytes
            // wide.
            if (start + hex.size() / 2 > leaf->width) {
                return Fail(at, std::to_string(hex.size() / 2) + " bytes from byte " + std::to_string(start) +
                                    ", the field has " + std::to_string(leaf->width));
            }
            const FreeBits freeBits(t, *leaf);
            for (size_t k = 0; k < hex.size() / 2; ++k) {
                const auto byte = static_cast<uint8_t>(HexDigitValue(hex[2 * k]) << 4 | HexDigitValue(hex[2 * k + 1]));
                const size_t b = start + k;
                const uint8_t free = freeBits.At(b);
                uint8_t& target = t[leaf->offset + b];
                // Only free bits take the raw byte; bits the fields carry keep what the fields
                // wrote.
                target = static_cast<uint8_t>((target & ~free) | (byte & free));
            }
        });
    }
};

// ---- schema ----

// What the twin writes: the names of a field's values, or its range, and
// for a value no page of the editor writes (a file may hold one) its number.
Json LeafSchema(const Leaf& leaf) {
    Json schema = Json::object();
    std::string description = leaf.description;
    if (leaf.kind == LeafKind::Text) {
        schema["description"] = description;
        schema["type"] = "string";
        schema["maxLength"] = leaf.capacity;
        return schema;
    }
    // Any number the leaf's bits can hold is allowed besides the named values, matching what
    // NumberInTwin writes for out-of-range values.
    const Json stored = Json{{"type", "integer"}, {"minimum", 0}, {"maximum", LeafMaximum(leaf)}};
    switch (leaf.value) {
        case ValueKind::Flag:
            schema["description"] = description;
            schema["anyOf"] = Json::array({Json{{"type", "boolean"}}, stored});
            return schema;
        case ValueKind::Code:
        case ValueKind::NavTarget: {
            Json keys = Json::array();
            std::string labels;
            // Keys list every value from low to high; a code's label joins the description only
            // where its words differ from its key.
            for (unsigned value = leaf.low; value <= leaf.high; ++value) {
                keys.push_back(ValueKey(leaf, value));
                const std::string words = ValueInWords(leaf, value);
                if (leaf.value == ValueKind::Code && words != ValueKey(leaf, value)) {
                    labels += (labels.empty() ? "" : ", ") + ValueKey(leaf, value) + " \"" + words + "\"";
                }
            }
            if (!labels.empty()) description += " (" + labels + ")";
            schema["description"] = description;
            schema["anyOf"] = Json::array({Json{{"enum", keys}}, stored});
            return schema;
        }
        case ValueKind::Ordinal:
            schema["description"] = description + "; the editor writes " + std::to_string(leaf.low + 1) + " to " +
                                    std::to_string(leaf.high + 1);
            schema["type"] = "integer";
            schema["minimum"] = 1;
            // Ordinals are one higher in the twin, so the stored range is shifted by one.
            schema["maximum"] = LeafMaximum(leaf) + 1;
            return schema;
        case ValueKind::Quantity:
        case ValueKind::Character:
            break;
    }
    schema["description"] =
        description + "; the editor writes " + std::to_string(leaf.low) + " to " + std::to_string(leaf.high);
    schema["type"] = "integer";
    schema["minimum"] = 0;
    schema["maximum"] = LeafMaximum(leaf);
    return schema;
}

Json RawSchema() {
    return Json{{"description", "bytes no field carries, where they differ from a new template: "
                                "\"FIELD\" or \"FIELD+BYTE\" to hexadecimal"},
                {"type", "object"},
                {"additionalProperties", Json{{"type", "string"}, {"pattern", "^([0-9a-fA-F]{2})*$"}}}};
}

Json NodeSchema(const FieldNode& node) {
    switch (node.type) {
        case NodeType::Leaf:
            return LeafSchema(node.leaf);
        case NodeType::Array: {
            if (node.elementNames != nullptr) {
                Json properties = Json::object();
                for (size_t i = 0; i < node.children.size(); ++i) {
                    Json member = NodeSchema(node.children[i]);
                    // The element's label replaces the description taken from its leaf.
                    member["description"] = (*node.elementNames)[i].label;
                    properties[(*node.elementNames)[i].key] = member;
                }
                return Json{{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
            }
            // The elements of an array are alike: the first stands for all.
            return Json{{"type", "array"}, {"maxItems", node.children.size()}, {"items", NodeSchema(node.children[0])}};
        }
        case NodeType::Object:
            break;
    }
    Json properties = Json::object();
    for (const FieldNode& child : node.children) {
        if (IsMember(child)) properties[child.name] = NodeSchema(child);
    }
    if (!RawLeavesOf(node).empty()) properties["raw"] = RawSchema();
    return Json{{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
}

// The JSON library's description of what is wrong with a text that is no
// JSON, without its exception tag.
std::string NotJson(const std::string& text, size_t offset) {
    try {
        // ReadJson refused the text; the library's own parse supplies the message, cut after its
        // "] " tag.
        const Json unexpected = Json::parse(text);
        static_cast<void>(unexpected);
    } catch (const Json::exception& e) {
        const std::string what = e.what();
        const size_t tag = what.find("] ");
        return "not JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
    }
    // When the library accepts a text ReadJson refused, the 1-based byte offset is given instead.
    return "not JSON: syntax error at byte " + std::to_string(offset + 1);
}

// The format a "format" member names, 0 for none this program reads.
int FormatOf(const JsonItem& item) {
    // A value that is no number names no format.
    if (item.type != JsonType::Unsigned && item.type != JsonType::Signed && item.type != JsonType::Float) return 0;
    const Json number = Json::parse(item.text);
    if (number == 1) return 1;
    if (number == kJsonFormat) return kJsonFormat;
    return 0;
}

}  // namespace

TwinNumber NumberInTwin(const Leaf& leaf, unsigned value) {
    // Ordinals are shifted by one whatever their range.
    if (leaf.value == ValueKind::Ordinal) return {JsonType::Unsigned, value + 1, {}};
    // An out-of-range value is written as its number so it survives a round trip; import accepts
    // numbers for every kind of leaf.
    if (!InRange(leaf, value)) return {JsonType::Unsigned, value, {}};
    switch (leaf.value) {
        case ValueKind::Flag:
            return {value != 0 ? JsonType::True : JsonType::False, value, {}};
        case ValueKind::Code:
        case ValueKind::NavTarget:
            return {JsonType::String, value, ValueKey(leaf, value)};
        case ValueKind::Ordinal:
        case ValueKind::Quantity:
        case ValueKind::Character:
            break;
    }
    return {JsonType::Unsigned, value, {}};
}

Json NumberToJson(const Leaf& leaf, unsigned value) {
    const TwinNumber number = NumberInTwin(leaf, value);
    switch (number.type) {
        case JsonType::True:
        case JsonType::False:
            return number.type == JsonType::True;
        case JsonType::String:
            return number.name;
        default:
            return number.number;
    }
}

std::string TemplateJsonText(const Template& t) {
    // fieldsOnly is what import would build from the fields alone; where t differs from it, the
    // exporter writes raw runs.
    Template fieldsOnly = NewTemplate();
    WriteValues(TemplateFieldTree(), BytesOf(t), BytesOf(fieldsOnly));
    std::string text;
    // Twins are 70 to 130 KB: room for most of them at once.
    text.reserve(128 * 1024);
    JsonWriter out(text);
    Exporter exporter{BytesOf(t), BytesOf(fieldsOnly), out, {}, {}};
    out.BeginObject();
    out.Key("$schema");
    out.String(kJsonSchemaName);
    out.Key("format");
    out.Unsigned(kJsonFormat);
    exporter.Members(TemplateFieldTree());
    out.End();
    return text;
}

Json TemplateToJson(const Template& t) { return Json::parse(TemplateJsonText(t)); }

Json ChangedTemplateToJson(const Template& t) {
    Json changed = TemplateToJson(t);
    // $schema and format equal the new template's and are pruned, so they are added back.
    Prune(changed, TemplateToJson(NewTemplate()));
    Json document = Json::object();
    document["$schema"] = kJsonSchemaName;
    document["format"] = kJsonFormat;
    for (auto& [name, value] : changed.items()) document[name] = std::move(value);
    return document;
}

Json TemplateJsonSchema() {
    Json schema = Json::object();
    schema["$schema"] = "http://json-schema.org/draft-07/schema#";
    schema["title"] = "ZEMLIX template, JSON twin format 2";
    schema["description"] = "A terminal template as `zemlix-cli export` writes it and `zemlix-cli import` reads it. "
                            "Members left out keep the values of a new template.";
    Json body = NodeSchema(TemplateFieldTree());
    Json properties = Json::object();
    properties["$schema"] = Json{{"description", "the schema of this document"}, {"type", "string"}};
    properties["format"] = Json{{"description", "the version of the format"}, {"const", kJsonFormat}};
    // The tree's members follow $schema and format in the schema's properties.
    for (const auto& [name, value] : body["properties"].items()) properties[name] = value;
    schema["type"] = "object";
    schema["properties"] = properties;
    schema["required"] = Json::array({"format"});
    schema["additionalProperties"] = false;
    return schema;
}

JsonImportResult TemplateFromJsonText(const std::string& text, Template& t) {
    JsonImportResult result;
    JsonDocument document;
    if (!ReadJson(text, document)) {
        result.error = NotJson(text, document.errorOffset);
        result.errors = {result.error};
        return result;
    }
    // Built over a new template, so members left out keep its values, and t is touched only when
    // the whole import succeeds.
    Template built = NewTemplate();
    Importer importer(document.items, BytesOf(built));
    const Where root;
    size_t format = 0;
    if (document.items[0].type == JsonType::Object) {
        // Only the first format member counts; Node reports any later one as given twice.
        importer.ForEachMember(0, [&format](std::string_view name, size_t value) {
            if (name == "format" && format == 0) format = value;
        });
        // A document object without format is read as format 1. A document that is no object keeps
        // kJsonFormat and fails in Node as not an object.
        if (format == 0) importer.format = 1;
    }
    const int formatRead = format == 0 ? importer.format : FormatOf(document.items[format]);
    // An unreadable format stops the import before any field is read.
    if (formatRead == 0) {
        importer.Fail(Where::Member(root, "format"),
                      importer.Written(format) + " is no format this program reads; it reads 1 and 2");
    } else {
        importer.format = formatRead;
        importer.Node(TemplateFieldTree(), 0, root);
    }
    // Members given twice come first, then the other errors, together capped at kMaxImportErrors
    // and joined by newlines into error.
    result.errors = importer.duplicates;
    result.errors.insert(result.errors.end(), importer.errors.begin(), importer.errors.end());
    if (result.errors.size() > kMaxImportErrors) result.errors.resize(kMaxImportErrors);
    for (const std::string& error : result.errors) result.error += (result.error.empty() ? "" : "\n") + error;
    result.ok = result.errors.empty();
    if (result.ok) t = built;
    return result;
}

// The dump goes through ReadJson again, so both entry points share one reader and its checks.
JsonImportResult TemplateFromJson(const Json& json, Template& t) { return TemplateFromJsonText(json.dump(), t); }

}  // namespace zemlix
