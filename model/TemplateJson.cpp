#include "model/TemplateJson.h"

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
            return ReadNumber(t, node.leaf);
        case NodeType::Array: {
            Json array = Json::array();
            for (const FieldNode& child : node.children) array.push_back(Export(child, t, fieldsOnly));
            return array;
        }
        case NodeType::Object:
            break;
    }
    Json object = Json::object();
    for (const FieldNode& child : node.children) {
        if (child.type == NodeType::Leaf && child.leaf.kind == LeafKind::Reserved) continue;
        object[child.name] = Export(child, t, fieldsOnly);
    }
    Json raw = Json::object();
    for (const RawLeaf& entry : RawLeavesOf(node)) {
        const Leaf& leaf = *entry.leaf;
        for (const auto& [first, last] : DifferingRuns(t, fieldsOnly, leaf)) {
            std::string bytes;
            for (size_t i = first; i <= last; ++i) {
                bytes += static_cast<char>(t[leaf.offset + i] & FreeBitsAt(t, leaf, i));
            }
            raw[RawKey(entry.key, first)] = HexOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
    }
    if (!raw.empty()) object["raw"] = raw;
    return object;
}

// ---- import ----

struct Importer {
    uint8_t* t;
    std::string error;

    bool Fail(const std::string& path, const std::string& what) {
        error = (path.empty() ? std::string("the document") : path) + ": " + what;
        return false;
    }

    static std::string Member(const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "." + name;
    }

    bool Node(const FieldNode& node, const Json& json, const std::string& path) {
        switch (node.type) {
            case NodeType::Leaf:
                return node.leaf.kind == LeafKind::Number ? Number(node.leaf, json, path) : Text(node.leaf, json, path);
            case NodeType::Array:
                return Array(node, json, path);
            case NodeType::Object:
                break;
        }
        if (!json.is_object()) return Fail(path, "an object is expected");
        for (const auto& [name, value] : json.items()) {
            if (name == "raw" && !RawLeavesOf(node).empty()) continue;
            const FieldNode* child = nullptr;
            for (const FieldNode& candidate : node.children) {
                const bool member = candidate.type != NodeType::Leaf || candidate.leaf.kind != LeafKind::Reserved;
                if (member && candidate.name == name) child = &candidate;
            }
            if (child == nullptr) return Fail(Member(path, name), "unknown member");
            if (!Node(*child, value, Member(path, name))) return false;
        }
        // The raw bytes go in after the fields, into the bits no field carries.
        const auto raw = json.find("raw");
        return raw == json.end() || RawLeavesOf(node).empty() || Raw(node, *raw, Member(path, "raw"));
    }

    bool Array(const FieldNode& node, const Json& json, const std::string& path) {
        if (!json.is_array()) return Fail(path, "an array is expected");
        if (json.size() > node.children.size()) {
            return Fail(path,
                        std::to_string(json.size()) + " elements, there are " + std::to_string(node.children.size()));
        }
        for (size_t i = 0; i < json.size(); ++i) {
            if (!Node(node.children[i], json[i], path + "[" + std::to_string(i) + "]")) return false;
        }
        return true;
    }

    bool Number(const Leaf& leaf, const Json& json, const std::string& path) {
        if (!json.is_number()) return Fail(path, "a number is expected");
        if (!json.is_number_integer()) return Fail(path, json.dump() + " is not a whole number");
        if (!json.is_number_unsigned()) return Fail(path, json.dump() + " is below 0");
        const auto value = json.get<uint64_t>();
        if (value > LeafMaximum(leaf)) {
            const std::string holds = leaf.bits == 8 ? "a byte holds 0 to 255"
                                                     : "the field has " + std::to_string(leaf.bits) + " bits, 0 to " +
                                                           std::to_string(LeafMaximum(leaf));
            return Fail(path, std::to_string(value) + " is too large, " + holds);
        }
        WriteNumber(t, leaf, static_cast<unsigned>(value));
        return true;
    }

    bool Text(const Leaf& leaf, const Json& json, const std::string& path) {
        if (!json.is_string()) return Fail(path, "a string is expected");
        const std::string& utf8 = json.get_ref<const std::string&>();
        std::string cp1250;
        // Character by character, so a refusal can name the character.
        for (size_t i = 0; i < utf8.size();) {
            size_t next = i + 1;
            while (next < utf8.size() && (static_cast<uint8_t>(utf8[next]) & 0xC0) == 0x80) ++next;
            const std::string character = utf8.substr(i, next - i);
            if (character[0] == '\0') return Fail(path, "a text cannot hold the character U+0000");
            bool exact = false;
            const std::string byte = Utf8ToCp1250(character, &exact);
            if (!exact) return Fail(path, "\"" + character + "\" is not in the Windows-1250 code page");
            cp1250 += byte;
            i = next;
        }
        if (cp1250.size() > leaf.capacity) {
            return Fail(path,
                        std::to_string(cp1250.size()) + " characters, the slot holds " + std::to_string(leaf.capacity));
        }
        WriteText(t, leaf, cp1250);
        return true;
    }

    bool Raw(const FieldNode& node, const Json& json, const std::string& path) {
        if (!json.is_object()) return Fail(path, "an object is expected");
        const std::vector<RawLeaf> leaves = RawLeavesOf(node);
        for (const auto& [key, value] : json.items()) {
            const std::string at = path + "." + key;
            const size_t plus = key.find('+');
            const std::string name = key.substr(0, plus);
            size_t start = 0;
            if (plus != std::string::npos) {
                const std::string digits = key.substr(plus + 1);
                if (digits.empty() || digits.size() > 3 ||
                    digits.find_first_not_of("0123456789") != std::string::npos) {
                    return Fail(at, "the byte position after \"+\" is not a number");
                }
                start = std::stoul(digits);
            }
            const Leaf* leaf = nullptr;
            for (const RawLeaf& candidate : leaves) {
                if (candidate.key == name) leaf = candidate.leaf;
            }
            if (leaf == nullptr) return Fail(at, "no field of that name has raw bytes");
            if (!value.is_string()) return Fail(at, "a string of hexadecimal digits is expected");
            const std::string& hex = value.get_ref<const std::string&>();
            if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                return Fail(at, "a string of hexadecimal digits is expected");
            }
            if (start + hex.size() / 2 > leaf->width) {
                return Fail(at, std::to_string(hex.size() / 2) + " bytes from byte " + std::to_string(start) +
                                    ", the field has " + std::to_string(leaf->width));
            }
            for (size_t k = 0; k < hex.size() / 2; ++k) {
                const auto byte = static_cast<uint8_t>(std::stoul(hex.substr(2 * k, 2), nullptr, 16));
                const size_t i = start + k;
                const uint8_t free = FreeBitsAt(t, *leaf, i);
                uint8_t& target = t[leaf->offset + i];
                target = static_cast<uint8_t>((target & ~free) | (byte & free));
            }
        }
        return true;
    }
};

}  // namespace

Json TemplateToJson(const Template& t) {
    Template fieldsOnly = NewTemplate();
    WriteValues(TemplateFieldTree(), BytesOf(t), BytesOf(fieldsOnly));
    return Export(TemplateFieldTree(), BytesOf(t), BytesOf(fieldsOnly));
}

JsonImportResult TemplateFromJson(const Json& json, Template& t) {
    Template built = NewTemplate();
    Importer importer{BytesOf(built), {}};
    if (!importer.Node(TemplateFieldTree(), json, "")) return {false, importer.error};
    t = built;
    return {true, {}};
}

}  // namespace zemlix
