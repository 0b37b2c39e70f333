/*
 * Lists the fields in which two templates differ by walking the one shared field tree over both
 * byte images at once. Differ holds the two images and the lines it has produced so far. Node
 * descends the tree and builds each JSON path, and Value compares each number or text leaf. After
 * an object's children are done, RawRuns compares the bytes of its text and reserved leaves that
 * no value covers. Lines come out in the order of the tree, and secret leaves report only that
 * they changed.
 */
#include "model/TemplateDiff.h"

#include "base/Cp1250.h"
#include "model/TemplateFields.h"
#include "model/TemplateJson.h"

namespace zemlix {

namespace {

struct Differ {
    const uint8_t* a;
    const uint8_t* b;
    std::vector<std::string> lines;

    // Texts are stored in CP1250. Converting to UTF-8 and dumping the result as a JSON string
    // gives the quoted, escaped form that the JSON twin writes.
    static std::string Quoted(const std::string& cp1250) { return Json(Cp1250ToUtf8(cp1250)).dump(); }

    // A number as the JSON twin writes it; where the terminal goes without
    // quotes: "form 4 → menu 2".
    static std::string Words(const Leaf& leaf, unsigned value) {
        const Json json = NumberToJson(leaf, value);
        // NumberToJson's result is dumped as JSON text, so a code name appears in quotes. Only a
        // navigation target that comes back as a string is shown bare.
        return leaf.value == ValueKind::NavTarget && json.is_string() ? json.get<std::string>() : json.dump();
    }

    void Line(const std::string& path, const std::string& from, const std::string& to) {
        lines.push_back(path + ": " + from + " → " + to);
    }

    // A leaf's value; raw bytes are left to RawRuns.
    void Value(const Leaf& leaf, const std::string& path) {
        if (leaf.kind == LeafKind::Number) {
            const unsigned from = ReadNumber(a, leaf);
            const unsigned to = ReadNumber(b, leaf);
            if (from != to) Line(path, Words(leaf, from), Words(leaf, to));
        } else if (leaf.kind == LeafKind::Text) {
            const std::string from = ReadText(a, leaf);
            const std::string to = ReadText(b, leaf);
            if (from == to) return;
            if (leaf.secret) {
                lines.push_back(path + ": changed");
            } else {
                Line(path, Quoted(from), Quoted(to));
            }
        }
    }

    // The raw runs of an object's leaves whose values are equal: a changed
    // text moves its terminator, and the bytes after it say nothing more.
    void RawRuns(const FieldNode& object, const std::string& path) {
        ByteRuns runs;
        for (const RawLeaf& entry : RawLeavesOf(object)) {
            const Leaf& leaf = *entry.leaf;
            if (leaf.kind == LeafKind::Text && ReadText(a, leaf) != ReadText(b, leaf)) continue;
            DifferingRuns(a, b, leaf, runs);
            for (const auto& [first, last] : runs) {
                // Run offsets are relative to the leaf. A run that starts past the leaf's first
                // byte gets a suffix, as in forms[0].rows[2].raw.prompt+5 for a run that starts at
                // byte 5.
                const std::string key = path + (path.empty() ? "" : ".") + "raw." + entry.key +
                                        (first == 0 ? "" : "+" + std::to_string(first));
                if (leaf.secret) {
                    lines.push_back(key + ": changed");
                    continue;
                }
                std::string from, to;
                // Only the bits that FreeBits leaves open are shown. A text's own characters, and
                // bits a named field already reported, therefore read as zero in the hex.
                const FreeBits freeBits(a, leaf);
                for (size_t i = first; i <= last; ++i) {
                    const uint8_t free = freeBits.At(i);
                    from += static_cast<char>(a[leaf.offset + i] & free);
                    to += static_cast<char>(b[leaf.offset + i] & free);
                }
                Line(key, "\"" + HexOf(reinterpret_cast<const uint8_t*>(from.data()), from.size()) + "\"",
                     "\"" + HexOf(reinterpret_cast<const uint8_t*>(to.data()), to.size()) + "\"");
            }
        }
    }

    void Node(const FieldNode& node, const std::string& path) {
        if (node.type == NodeType::Leaf) {
            Value(node.leaf, path);
            return;
        }
        for (size_t i = 0; i < node.children.size(); ++i) {
            const FieldNode& child = node.children[i];
            // A node with elementNames names its children by those keys, and an array names them
            // by index. The top object's children get no leading dot, which gives paths such as
            // readerSettings and menus[3].title.
            const std::string childPath = node.elementNames != nullptr ? path + "." + (*node.elementNames)[i].key
                                          : node.type == NodeType::Array ? path + "[" + std::to_string(i) + "]"
                                          : path.empty()                 ? child.name
                                                                         : path + "." + child.name;
            Node(child, childPath);
        }
        // Raw runs are added after the children, so an object's value lines come before its raw
        // lines.
        if (node.type == NodeType::Object) RawRuns(node, path);
    }
};

}  // namespace

// Both templates are read at the offsets the one static field tree gives, so the lines follow the
// tree's order.
std::vector<std::string> DiffTemplates(const Template& a, const Template& b) {
    Differ differ{BytesOf(a), BytesOf(b), {}};
    differ.Node(TemplateFieldTree(), "");
    return differ.lines;
}

}  // namespace zemlix
