#include "model/TemplateJson.h"

#include <functional>
#include <set>

#include "base/Cp1250.h"
#include "model/TemplateFields.h"

namespace zemlix {

namespace {

// A new template, the base of every import and of the raw comparison.
Template NewTemplate() {
    Template t{};
    ResetNewTemplate(t);
    return t;
}

std::string RawKey(const std::string& key, size_t start) {
    return start == 0 ? key : key + "+" + std::to_string(start);
}

bool IsMember(const FieldNode& node) { return node.type != NodeType::Leaf || node.leaf.kind != LeafKind::Reserved; }

// The value of a hexadecimal digit, checked before.
unsigned HexDigitValue(char digit) {
    return digit <= '9' ? static_cast<unsigned>(digit - '0') : static_cast<unsigned>((digit | 0x20) - 'a' + 10);
}

// An empty object with room for `members`: one that grows copies the
// members it holds whole, since their names are constant.
Json ObjectFor(size_t members) {
    Json object = Json::object();
    object.get_ref<Json::object_t&>().reserve(members);
    return object;
}

// ---- export ----

// What an import of the fields alone would build: every field's value
// written over a new template.
void WriteValues(const FieldNode& node, const uint8_t* from, uint8_t* to) {
    if (node.type != NodeType::Leaf) {
        for (const FieldNode& child : node.children) WriteValues(child, from, to);
        return;
    }
    if (node.leaf.kind == LeafKind::Number) WriteNumber(to, node.leaf, ReadNumber(from, node.leaf));
    if (node.leaf.kind == LeafKind::Text) WriteText(to, node.leaf, ReadText(from, node.leaf));
}

Json Export(const FieldNode& node, const uint8_t* t, const uint8_t* fieldsOnly) {
    switch (node.type) {
        case NodeType::Leaf:
            if (node.leaf.kind == LeafKind::Text) return Cp1250ToUtf8(ReadText(t, node.leaf));
            return NumberToJson(node.leaf, ReadNumber(t, node.leaf));
        case NodeType::Array: {
            if (node.elementNames != nullptr) {
                Json named = ObjectFor(node.children.size());
                for (size_t i = 0; i < node.children.size(); ++i) {
                    named[(*node.elementNames)[i].key] = Export(node.children[i], t, fieldsOnly);
                }
                return named;
            }
            Json array = Json::array();
            for (const FieldNode& child : node.children) array.push_back(Export(child, t, fieldsOnly));
            return array;
        }
        case NodeType::Object:
            break;
    }
    Json object = ObjectFor(node.children.size() + 1);
    for (const FieldNode& child : node.children) {
        if (IsMember(child)) object[child.name] = Export(child, t, fieldsOnly);
    }
    std::vector<std::pair<std::string, std::string>> runs;  // the raw member's keys and hexadecimal bytes
    for (const RawLeaf& entry : RawLeavesOf(node)) {
        const Leaf& leaf = *entry.leaf;
        const FreeBits freeBits(t, leaf);
        for (const auto& [first, last] : DifferingRuns(t, fieldsOnly, leaf)) {
            std::string bytes;
            for (size_t i = first; i <= last; ++i) bytes += static_cast<char>(t[leaf.offset + i] & freeBits.At(i));
            runs.emplace_back(RawKey(entry.key, first),
                              HexOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        }
    }
    if (runs.empty()) return object;
    Json raw = ObjectFor(runs.size());
    for (auto& [key, hex] : runs) raw[key] = std::move(hex);
    object["raw"] = std::move(raw);
    return object;
}

Json Document(Json members) {
    Json document = ObjectFor(members.size() + 2);
    document["$schema"] = kJsonSchemaName;
    document["format"] = kJsonFormat;
    for (auto& [name, value] : members.get_ref<Json::object_t&>()) document[name] = std::move(value);
    return document;
}

// What of `full` differs from `base`: equal members go, equal objects in
// an array become {} and equal elements at its end go.
bool Prune(Json& full, const Json& base) {
    if (full.is_object() && base.is_object()) {
        Json kept = Json::object();
        for (auto& [name, value] : full.items()) {
            const auto other = base.find(name);
            if (other == base.end() || Prune(value, *other)) kept[name] = value;
        }
        full = kept;
        return !full.empty();
    }
    if (full.is_array() && base.is_array() && full.size() == base.size()) {
        size_t used = 0;
        for (size_t i = 0; i < full.size(); ++i) {
            const bool differs = Prune(full[i], base[i]);
            if (differs) used = i + 1;
            if (!differs && full[i].is_object()) full[i] = Json::object();
            if (!differs && !full[i].is_object()) full[i] = base[i];
        }
        Json kept = Json::array();
        for (size_t i = 0; i < used; ++i) kept.push_back(full[i]);
        full = kept;
        return used > 0;
    }
    return full != base;
}

// ---- import ----

// The members of a document's text in the order read, to find a member
// given twice: the parser itself keeps the last one silently.
struct DuplicateFinder {
    struct Frame {
        bool array = false;
        long index = -1;
        std::string key;
        std::set<std::string> keys;
    };
    std::vector<Frame> frames;
    std::vector<std::string> duplicates;

    std::string Path() const {
        std::string path;
        for (const Frame& frame : frames) {
            if (frame.array) {
                path += "[" + std::to_string(frame.index) + "]";
            } else if (!frame.key.empty()) {
                path += (path.empty() ? "" : ".") + frame.key;
            }
        }
        return path;
    }

    void Element() {
        if (!frames.empty() && frames.back().array) ++frames.back().index;
    }

    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                Element();
                frames.push_back(Frame{});
                break;
            case Json::parse_event_t::array_start:
                Element();
                frames.push_back(Frame{true, -1, {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames.empty()) frames.pop_back();
                break;
            case Json::parse_event_t::key:
                frames.back().key = parsed.get<std::string>();
                if (!frames.back().keys.insert(frames.back().key).second) duplicates.push_back(Path());
                break;
            case Json::parse_event_t::value:
                Element();
                break;
        }
        return true;
    }
};

// Where a value is in the document: a member of the value at `parent` or
// an element of it. Spelled out only for a message, as "forms[2].rows[0]".
struct Where {
    const Where* parent = nullptr;     // none: the document itself
    const std::string* name = nullptr;  // a member's name; none: the element at `index`
    size_t index = 0;

    std::string Text() const {
        if (parent == nullptr) return std::string();
        const std::string above = parent->Text();
        if (name == nullptr) return above + "[" + std::to_string(index) + "]";
        return above.empty() ? *name : above + "." + *name;
    }
};

struct Importer {
    uint8_t* t;
    int format = kJsonFormat;
    std::vector<std::string> errors;

    void Fail(const Where& where, const std::string& what) {
        if (errors.size() >= kMaxImportErrors) return;
        const std::string path = where.Text();
        errors.push_back((path.empty() ? "the document" : path) + ": " + what);
    }

    static std::string Quoted(const std::string& text) { return Json(text).dump(); }

    void Node(const FieldNode& node, const Json& json, const Where& path) {
        switch (node.type) {
            case NodeType::Leaf:
                if (node.leaf.kind == LeafKind::Number) {
                    Number(node.leaf, json, path);
                } else {
                    Text(node.leaf, json, path);
                }
                return;
            case NodeType::Array:
                Array(node, json, path);
                return;
            case NodeType::Object:
                break;
        }
        if (!json.is_object()) return Fail(path, "an object is expected");
        const std::vector<RawLeaf> rawLeaves = RawLeavesOf(node);
        for (const auto& [name, value] : json.items()) {
            if (name == "raw" && !rawLeaves.empty()) continue;
            if (path.parent == nullptr && (name == "$schema" || name == "format")) continue;
            const FieldNode* child = nullptr;
            for (const FieldNode& candidate : node.children) {
                if (IsMember(candidate) && candidate.name == name) child = &candidate;
            }
            if (child == nullptr) {
                Fail(Where{&path, &name}, "unknown member; the members here are " + MemberNames(node));
                continue;
            }
            Node(*child, value, Where{&path, &name});
        }
        // The raw bytes go in after the fields, into the bits no field carries.
        const auto raw = json.find("raw");
        if (raw != json.end() && !rawLeaves.empty()) Raw(rawLeaves, *raw, Where{&path, &raw.key()});
    }

    static std::string MemberNames(const FieldNode& node) {
        std::string names;
        for (const FieldNode& child : node.children) {
            if (IsMember(child)) names += (names.empty() ? "" : ", ") + child.name;
        }
        if (!RawLeavesOf(node).empty()) names += ", raw";
        return names;
    }

    void Array(const FieldNode& node, const Json& json, const Where& path) {
        if (node.elementNames != nullptr && format >= 2) return NamedElements(node, json, path);
        if (!json.is_array()) return Fail(path, "an array is expected");
        if (json.size() > node.children.size()) {
            return Fail(path,
                        std::to_string(json.size()) + " elements, there are " + std::to_string(node.children.size()));
        }
        for (size_t i = 0; i < json.size(); ++i) Node(node.children[i], json[i], Where{&path, nullptr, i});
    }

    void NamedElements(const FieldNode& node, const Json& json, const Where& path) {
        if (!json.is_object()) return Fail(path, "an object is expected");
        std::string allowed;
        for (const ValueName& name : *node.elementNames) allowed += (allowed.empty() ? "" : ", ") + name.key;
        for (const auto& [key, value] : json.items()) {
            size_t i = 0;
            while (i < node.elementNames->size() && (*node.elementNames)[i].key != key) ++i;
            if (i == node.elementNames->size()) {
                Fail(Where{&path, &key}, "unknown member; the members here are " + allowed);
                continue;
            }
            Node(node.children[i], value, Where{&path, &key});
        }
    }

    // Format 1: every number as stored. Format 2: as NumberToJson writes it,
    // and any value the field holds as its number.
    void Number(const Leaf& leaf, const Json& json, const Where& path) {
        if (format >= 2 && json.is_boolean() && leaf.value == ValueKind::Flag) {
            return WriteNumber(t, leaf, json.get<bool>() ? 1 : 0);
        }
        if (format >= 2 && json.is_string() && !Keyed(leaf)) {
            return Fail(path, Quoted(json.get<std::string>()) + " is no value of this field; a number is expected");
        }
        if (format >= 2 && json.is_string()) {
            const std::string& key = json.get_ref<const std::string&>();
            for (unsigned value = leaf.low; value <= leaf.high; ++value) {
                if (ValueKey(leaf, value) == key) return WriteNumber(t, leaf, value);
            }
            return Fail(path, Quoted(key) + " is not one of " + AllowedValues(leaf));
        }
        if (!json.is_number()) {
            return Fail(path, format >= 2 && leaf.value == ValueKind::Flag ? "true or false is expected"
                              : format >= 2 && Keyed(leaf)                  ? "one of " + AllowedValues(leaf) + " is expected"
                                                                            : "a number is expected");
        }
        if (!json.is_number_integer()) return Fail(path, json.dump() + " is not a whole number");
        const bool fromOne = format >= 2 && leaf.value == ValueKind::Ordinal;
        const int64_t lowest = fromOne ? 1 : 0;
        const int64_t highest = static_cast<int64_t>(LeafMaximum(leaf)) + lowest;
        if (!json.is_number_unsigned() || json.get<int64_t>() < lowest) {
            return Fail(path, json.dump() + " is below " + std::to_string(lowest));
        }
        const auto value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(highest)) {
            const std::string holds = leaf.bits == 8 ? "a byte holds " : "the field has " + std::to_string(leaf.bits) + " bits, ";
            return Fail(path, std::to_string(value) + " is too large, " + holds + std::to_string(lowest) + " to " +
                                  std::to_string(highest));
        }
        WriteNumber(t, leaf, static_cast<unsigned>(value - static_cast<uint64_t>(lowest)));
    }

    static bool Keyed(const Leaf& leaf) {
        return (leaf.value == ValueKind::Code && leaf.names != nullptr) || leaf.value == ValueKind::NavTarget;
    }

    void Text(const Leaf& leaf, const Json& json, const Where& path) {
        if (!json.is_string()) return Fail(path, "a string is expected");
        const std::string& utf8 = json.get_ref<const std::string&>();
        bool exact = false;
        const std::string cp1250 = Utf8ToCp1250(utf8, &exact);
        if (!exact || cp1250.find('\0') != std::string::npos) return RefuseText(utf8, path);
        if (cp1250.size() > leaf.capacity) {
            return Fail(path,
                        std::to_string(cp1250.size()) + " characters, the slot holds " + std::to_string(leaf.capacity));
        }
        WriteText(t, leaf, cp1250);
    }

    // A text that is not all Windows-1250 or holds U+0000 is gone through
    // character by character, so the refusal can name the character.
    void RefuseText(const std::string& utf8, const Where& path) {
        for (size_t i = 0; i < utf8.size();) {
            size_t next = i + 1;
            while (next < utf8.size() && (static_cast<uint8_t>(utf8[next]) & 0xC0) == 0x80) ++next;
            const std::string character = utf8.substr(i, next - i);
            if (character[0] == '\0') return Fail(path, "a text cannot hold the character U+0000");
            bool exact = false;
            Utf8ToCp1250(character, &exact);
            if (!exact) return Fail(path, "\"" + character + "\" is not in the Windows-1250 code page");
            i = next;
        }
    }

    void Raw(const std::vector<RawLeaf>& leaves, const Json& json, const Where& path) {
        if (!json.is_object()) return Fail(path, "an object is expected");
        for (const auto& [key, value] : json.items()) {
            const Where at{&path, &key};
            const size_t plus = key.find('+');
            const std::string name = key.substr(0, plus);
            size_t start = 0;
            if (plus != std::string::npos) {
                const std::string digits = key.substr(plus + 1);
                if (digits.empty() || digits.size() > 3 ||
                    digits.find_first_not_of("0123456789") != std::string::npos) {
                    Fail(at, "the byte position after \"+\" is not a number");
                    continue;
                }
                start = std::stoul(digits);
            }
            const Leaf* leaf = nullptr;
            for (const RawLeaf& candidate : leaves) {
                if (candidate.key == name) leaf = candidate.leaf;
            }
            if (leaf == nullptr) {
                Fail(at, "no field of that name has raw bytes");
                continue;
            }
            if (!value.is_string()) {
                Fail(at, "a string of hexadecimal digits is expected");
                continue;
            }
            const std::string& hex = value.get_ref<const std::string&>();
            if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                Fail(at, "a string of hexadecimal digits is expected");
                continue;
            }
            if (start + hex.size() / 2 > leaf->width) {
                Fail(at, std::to_string(hex.size() / 2) + " bytes from byte " + std::to_string(start) +
                             ", the field has " + std::to_string(leaf->width));
                continue;
            }
            const FreeBits freeBits(t, *leaf);
            for (size_t k = 0; k < hex.size() / 2; ++k) {
                const auto byte = static_cast<uint8_t>(HexDigitValue(hex[2 * k]) << 4 | HexDigitValue(hex[2 * k + 1]));
                const size_t i = start + k;
                const uint8_t free = freeBits.At(i);
                uint8_t& target = t[leaf->offset + i];
                target = static_cast<uint8_t>((target & ~free) | (byte & free));
            }
        }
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

}  // namespace

Json NumberToJson(const Leaf& leaf, unsigned value) {
    if (leaf.value == ValueKind::Ordinal) return value + 1;
    if (!InRange(leaf, value)) return value;
    switch (leaf.value) {
        case ValueKind::Flag:
            return value != 0;
        case ValueKind::Code:
        case ValueKind::NavTarget:
            return ValueKey(leaf, value);
        case ValueKind::Ordinal:
        case ValueKind::Quantity:
        case ValueKind::Character:
            break;
    }
    return value;
}

Json TemplateToJson(const Template& t) {
    Template fieldsOnly = NewTemplate();
    WriteValues(TemplateFieldTree(), BytesOf(t), BytesOf(fieldsOnly));
    return Document(Export(TemplateFieldTree(), BytesOf(t), BytesOf(fieldsOnly)));
}

Json ChangedTemplateToJson(const Template& t) {
    Json changed = TemplateToJson(t);
    Prune(changed, TemplateToJson(NewTemplate()));
    return Document(std::move(changed));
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
    for (const auto& [name, value] : body["properties"].items()) properties[name] = value;
    schema["type"] = "object";
    schema["properties"] = properties;
    schema["required"] = Json::array({"format"});
    schema["additionalProperties"] = false;
    return schema;
}

JsonImportResult TemplateFromJson(const Json& json, Template& t) {
    Template built = NewTemplate();
    Importer importer{BytesOf(built), kJsonFormat, {}};
    const Where document;
    const auto format = json.is_object() ? json.find("format") : json.end();
    if (json.is_object() && format == json.end()) importer.format = 1;
    if (format != json.end() && *format != 1 && *format != kJsonFormat) {
        const std::string name = "format";
        importer.Fail(Where{&document, &name}, format->dump() + " is no format this program reads; it reads 1 and 2");
    } else {
        if (format != json.end()) importer.format = format->get<int>();
        importer.Node(TemplateFieldTree(), json, document);
    }
    JsonImportResult result;
    result.errors = importer.errors;
    for (const std::string& error : result.errors) result.error += (result.error.empty() ? "" : "\n") + error;
    result.ok = result.errors.empty();
    if (result.ok) t = built;
    return result;
}

JsonImportResult TemplateFromJsonText(const std::string& text, Template& t) {
    DuplicateFinder finder;
    Json json;
    try {
        json = Json::parse(text, std::ref(finder));
    } catch (const Json::parse_error& e) {
        // The library's message without its exception tag.
        const std::string what = e.what();
        const size_t tag = what.find("] ");
        JsonImportResult result;
        result.error = "not JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
        result.errors = {result.error};
        return result;
    }
    Template built{};
    JsonImportResult result = TemplateFromJson(json, built);
    if (finder.duplicates.empty()) {
        if (result.ok) t = built;
        return result;
    }
    std::vector<std::string> errors;
    for (const std::string& path : finder.duplicates) errors.push_back(path + ": the member is given twice");
    errors.insert(errors.end(), result.errors.begin(), result.errors.end());
    if (errors.size() > kMaxImportErrors) errors.resize(kMaxImportErrors);
    result = {};
    result.errors = errors;
    for (const std::string& error : errors) result.error += (result.error.empty() ? "" : "\n") + error;
    return result;
}

}  // namespace zemlix
