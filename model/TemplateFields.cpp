#include "model/TemplateFields.h"

#include <cctype>

#include "model/TextField.h"

namespace zemlix {

namespace {

// One field of a record: its name in the struct, where it lies and what it
// holds. An array field of numbers becomes an array of leaves.
struct FieldSpec {
    const char* name;
    size_t offset;
    size_t size;
    LeafKind kind;
    uint8_t capacity;  // Text; 0 means width - 1
};

// Texts whose full slot needs no terminator.
constexpr uint8_t kFull = 0xFF;

#define NUMBER(Record, member) \
    { #member, offsetof(Record, member), sizeof(Record::member), LeafKind::Number, 0 }
#define TEXT(Record, member) \
    { #member, offsetof(Record, member), sizeof(Record::member), LeafKind::Text, 0 }
#define FULL_TEXT(Record, member) \
    { #member, offsetof(Record, member), sizeof(Record::member), LeafKind::Text, kFull }
#define RESERVED(Record, member) \
    { #member, offsetof(Record, member), sizeof(Record::member), LeafKind::Reserved, 0 }

const FieldSpec kMenuHead[] = {
    NUMBER(MenuRecord, fontSize),
    NUMBER(MenuRecord, titleOn),
    TEXT(MenuRecord, title),
};
// One element each per item, member name without "item".
const FieldSpec kMenuItem[] = {
    TEXT(MenuRecord, itemName),
    NUMBER(MenuRecord, itemTarget),
};
const FieldSpec kMenuTail[] = {
    NUMBER(MenuRecord, escTarget), NUMBER(MenuRecord, storeName),  NUMBER(MenuRecord, storeSelection),
    NUMBER(MenuRecord, passOn),    NUMBER(MenuRecord, itemCount),  NUMBER(MenuRecord, cursorItem),
    NUMBER(MenuRecord, runtime),   RESERVED(MenuRecord, reserved),
};

const FieldSpec kFormHead[] = {
    NUMBER(FormRecord, fontSize),        NUMBER(FormRecord, escTarget),   NUMBER(FormRecord, nextTarget),
    NUMBER(FormRecord, stampPlacement),  NUMBER(FormRecord, stampSplit),  NUMBER(FormRecord, stampYear),
    NUMBER(FormRecord, stampYearDigits), NUMBER(FormRecord, stampMonth),  NUMBER(FormRecord, stampDay),
    NUMBER(FormRecord, stampDateSepOn),  TEXT(FormRecord, stampDateSep),  NUMBER(FormRecord, stampDateOrder),
    NUMBER(FormRecord, stampHour),       NUMBER(FormRecord, stampMinute), NUMBER(FormRecord, stampSecond),
    NUMBER(FormRecord, stampTimeSepOn),  TEXT(FormRecord, stampTimeSep),  NUMBER(FormRecord, recordAction),
    NUMBER(FormRecord, lookupFile),
};
// One element each per row, member name without "row".
const FieldSpec kFormRow[] = {
    NUMBER(FormRecord, rowLookupField), NUMBER(FormRecord, rowType),         TEXT(FormRecord, rowPrompt),
    NUMBER(FormRecord, rowInput),       NUMBER(FormRecord, rowMinLen),       NUMBER(FormRecord, rowMaxLen),
    NUMBER(FormRecord, rowFixedLenOn),  NUMBER(FormRecord, rowJustify),      NUMBER(FormRecord, rowFixedLen),
    NUMBER(FormRecord, rowInitOn),      TEXT(FormRecord, rowInitValue),      NUMBER(FormRecord, rowPrefixOn),
    FULL_TEXT(FormRecord, rowPrefix),   NUMBER(FormRecord, rowSuffixOn),     FULL_TEXT(FormRecord, rowSuffix),
    NUMBER(FormRecord, rowPartialOn),   NUMBER(FormRecord, rowPartialStart), NUMBER(FormRecord, rowPartialMax),
    NUMBER(FormRecord, rowLeadTestOn),  FULL_TEXT(FormRecord, rowLeadCode),  NUMBER(FormRecord, rowAutoEnter),
    NUMBER(FormRecord, rowInputMark),   RESERVED(FormRecord, rowReserved),
};
const FieldSpec kFormTail[] = {
    NUMBER(FormRecord, lastInputRow),
    NUMBER(FormRecord, currentRow),
    RESERVED(FormRecord, reserved),
};

const FieldSpec kLookupFields[] = {
    NUMBER(LookupRecord, lineLength),  NUMBER(LookupRecord, fieldCount),     NUMBER(LookupRecord, keyField),
    NUMBER(LookupRecord, fieldOffset), NUMBER(LookupRecord, fieldLength),    NUMBER(LookupRecord, delimiter),
    NUMBER(LookupRecord, sendToPc),    NUMBER(LookupRecord, notFoundAction), RESERVED(LookupRecord, reserved),
};

const FieldSpec kTerminalFields[] = {
    NUMBER(TerminalSettings, leadFlag),          NUMBER(TerminalSettings, startTarget),
    NUMBER(TerminalSettings, delimiter1),        NUMBER(TerminalSettings, delimiter2),
    NUMBER(TerminalSettings, separateDataFiles), NUMBER(TerminalSettings, sendPort),
    TEXT(TerminalSettings, phoneNumber),         NUMBER(TerminalSettings, receivePort),
    NUMBER(TerminalSettings, baudRate),          NUMBER(TerminalSettings, backlight),
    NUMBER(TerminalSettings, backlightTimeout),  NUMBER(TerminalSettings, dataClearing),
    NUMBER(TerminalSettings, recordDisplay),     NUMBER(TerminalSettings, recordDisplayTime),
    NUMBER(TerminalSettings, protect),           TEXT(TerminalSettings, password),
    RESERVED(TerminalSettings, reserved),        NUMBER(TerminalSettings, largeFonts),
    RESERVED(TerminalSettings, reservedTail),
};

const FieldSpec kTopReserved[] = {
    RESERVED(Template, reservedWord),
    RESERVED(Template, reservedBlock),
};

#undef NUMBER
#undef TEXT
#undef FULL_TEXT
#undef RESERVED

FieldNode ObjectNode(std::string name) {
    FieldNode node;
    node.name = std::move(name);
    node.type = NodeType::Object;
    return node;
}

FieldNode ArrayNode(std::string name) {
    FieldNode node;
    node.name = std::move(name);
    node.type = NodeType::Array;
    return node;
}

FieldNode LeafNode(std::string name, const Leaf& leaf) {
    FieldNode node;
    node.name = std::move(name);
    node.type = NodeType::Leaf;
    node.leaf = leaf;
    return node;
}

Leaf SpecLeaf(const FieldSpec& fieldSpec, size_t base, size_t width) {
    Leaf leaf;
    leaf.kind = fieldSpec.kind;
    leaf.offset = base + fieldSpec.offset;
    leaf.width = static_cast<uint8_t>(width);
    if (fieldSpec.kind == LeafKind::Text) {
        leaf.capacity = static_cast<uint8_t>(fieldSpec.capacity == kFull ? width : width - 1);
    }
    return leaf;
}

// "rowPrompt" without "row" is "prompt".
std::string WithoutPrefix(const char* name, const char* prefix) {
    std::string rest(name + std::char_traits<char>::length(prefix));
    rest[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
    return rest;
}

// A field of the record at base: a leaf, or an array of number leaves.
void AddFields(FieldNode& object, size_t base, const FieldSpec* specs, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const FieldSpec& fieldSpec = specs[i];
        if (fieldSpec.kind == LeafKind::Number && fieldSpec.size > 1) {
            FieldNode array = ArrayNode(fieldSpec.name);
            for (size_t k = 0; k < fieldSpec.size; ++k) array.children.push_back(LeafNode("", SpecLeaf(fieldSpec, base + k, 1)));
            object.children.push_back(std::move(array));
        } else {
            object.children.push_back(LeafNode(fieldSpec.name, SpecLeaf(fieldSpec, base, fieldSpec.size)));
        }
    }
}

template <size_t N>
void AddFields(FieldNode& object, size_t base, const FieldSpec (&specs)[N]) {
    AddFields(object, base, specs, N);
}

// Column-wise fields (element e of each array) gathered into objects.
template <size_t N>
FieldNode ElementGroup(const char* name, int elements, size_t base, const FieldSpec (&specs)[N], const char* prefix) {
    FieldNode array = ArrayNode(name);
    for (int e = 0; e < elements; ++e) {
        FieldNode element = ObjectNode("");
        for (const FieldSpec& fieldSpec : specs) {
            const size_t width = fieldSpec.size / elements;
            element.children.push_back(
                LeafNode(WithoutPrefix(fieldSpec.name, prefix), SpecLeaf(fieldSpec, base + e * width, width)));
        }
        array.children.push_back(std::move(element));
    }
    return array;
}

FieldNode ReaderSettingsNode() {
    const size_t base = offsetof(Template, readerSettings);
    FieldNode object = ObjectNode("readerSettings");
    Leaf bytes;
    bytes.kind = LeafKind::Reserved;
    bytes.offset = base;
    bytes.width = sizeof(ReaderSettings);
    bytes.freeBits.assign(sizeof(ReaderSettings), 0xFF);
    for (size_t i = 0; i < kReaderFieldCount; ++i) {
        const ReaderField& field = kReaderFields[i];
        if (field.name[0] == '\0') continue;
        Leaf leaf;
        leaf.offset = base + field.byte;
        leaf.firstBit = field.firstBit;
        leaf.bits = field.width;
        object.children.push_back(LeafNode(field.name, leaf));
        bytes.freeBits[field.byte] &= static_cast<uint8_t>(~(LeafMaximum(leaf) << field.firstBit));
    }
    object.children.push_back(LeafNode("bytes", bytes));
    return object;
}

FieldNode PromptsNode() {
    const size_t base = offsetof(Template, prompts);
    FieldNode object = ObjectNode("prompts");
    for (int table = 1; table <= kPromptTableCount; ++table) {
        const PromptTableInfo& info = PromptTable(table);
        FieldNode array = ArrayNode(info.name);
        for (int slot = 0; slot < info.slots; ++slot) {
            const FieldSpec fieldSpec{"", 0, info.width, LeafKind::Text, 0};
            array.children.push_back(LeafNode("", SpecLeaf(fieldSpec, base + info.offset + slot * info.width, info.width)));
        }
        object.children.push_back(std::move(array));
    }
    return object;
}

FieldNode BuildTree() {
    FieldNode top = ObjectNode("");
    top.children.push_back(ReaderSettingsNode());

    FieldNode menus = ArrayNode("menus");
    for (int m = 0; m < kMenuCount; ++m) {
        const size_t base = offsetof(Template, menus) + m * sizeof(MenuRecord);
        FieldNode menu = ObjectNode("");
        AddFields(menu, base, kMenuHead);
        menu.children.push_back(ElementGroup("items", kMenuItems, base, kMenuItem, "item"));
        AddFields(menu, base, kMenuTail);
        menus.children.push_back(std::move(menu));
    }
    top.children.push_back(std::move(menus));

    FieldNode forms = ArrayNode("forms");
    for (int f = 0; f < kFormCount; ++f) {
        const size_t base = offsetof(Template, forms) + f * sizeof(FormRecord);
        FieldNode form = ObjectNode("");
        AddFields(form, base, kFormHead);
        form.children.push_back(ElementGroup("rows", kFormRows, base, kFormRow, "row"));
        AddFields(form, base, kFormTail);
        forms.children.push_back(std::move(form));
    }
    top.children.push_back(std::move(forms));

    FieldNode lookups = ArrayNode("lookups");
    for (int l = 0; l < kLookupCount; ++l) {
        FieldNode lookup = ObjectNode("");
        AddFields(lookup, offsetof(Template, lookups) + l * sizeof(LookupRecord), kLookupFields);
        lookups.children.push_back(std::move(lookup));
    }
    top.children.push_back(std::move(lookups));

    top.children.push_back(PromptsNode());

    FieldNode terminal = ObjectNode("terminalSettings");
    AddFields(terminal, offsetof(Template, terminalSettings), kTerminalFields);
    for (FieldNode& child : terminal.children) child.leaf.secret = child.name == "password";
    top.children.push_back(std::move(terminal));

    AddFields(top, 0, kTopReserved);
    return top;
}

}  // namespace

const FieldNode& TemplateFieldTree() {
    static const FieldNode tree = BuildTree();
    return tree;
}

unsigned LeafMaximum(const Leaf& leaf) { return (1u << leaf.bits) - 1u; }

unsigned ReadNumber(const uint8_t* t, const Leaf& leaf) {
    return (t[leaf.offset] >> leaf.firstBit) & LeafMaximum(leaf);
}

void WriteNumber(uint8_t* t, const Leaf& leaf, unsigned value) {
    const unsigned mask = LeafMaximum(leaf) << leaf.firstBit;
    t[leaf.offset] = static_cast<uint8_t>((t[leaf.offset] & ~mask) | ((value << leaf.firstBit) & mask));
}

std::string ReadText(const uint8_t* t, const Leaf& leaf) { return TextFieldBytes(t + leaf.offset, leaf.capacity); }

void WriteText(uint8_t* t, const Leaf& leaf, const std::string& cp1250) {
    uint8_t* slot = t + leaf.offset;
    const size_t n = cp1250.size() < leaf.capacity ? cp1250.size() : leaf.capacity;
    for (size_t i = 0; i < n; ++i) slot[i] = static_cast<uint8_t>(cp1250[i]);
    if (n < leaf.width) slot[n] = 0;
}

uint8_t FreeBitsAt(const uint8_t* t, const Leaf& leaf, size_t i) {
    switch (leaf.kind) {
        case LeafKind::Number:
            return 0;
        case LeafKind::Text: {
            const size_t length = TextFieldLength(t + leaf.offset, leaf.capacity);
            const size_t fixed = length + 1 < leaf.capacity ? length + 1 : leaf.capacity;
            return i >= fixed ? 0xFF : 0;
        }
        case LeafKind::Reserved:
            break;
    }
    return leaf.freeBits.empty() ? 0xFF : leaf.freeBits[i];
}

std::vector<std::pair<size_t, size_t>> DifferingRuns(const uint8_t* a, const uint8_t* b, const Leaf& leaf) {
    // Equal bytes shorter than this between two differences are taken along.
    constexpr size_t kGap = 4;
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < leaf.width; ++i) {
        const uint8_t free = FreeBitsAt(a, leaf, i);
        if ((a[leaf.offset + i] & free) == (b[leaf.offset + i] & free)) continue;
        if (!runs.empty() && i - runs.back().second <= kGap) {
            runs.back().second = i;
        } else {
            runs.emplace_back(i, i);
        }
    }
    return runs;
}

std::vector<RawLeaf> RawLeavesOf(const FieldNode& object) {
    std::vector<RawLeaf> leaves;
    for (const FieldNode& child : object.children) {
        if (child.type == NodeType::Leaf && child.leaf.kind != LeafKind::Number) {
            leaves.push_back({child.name, &child.leaf});
        } else if (child.type == NodeType::Array) {
            for (size_t i = 0; i < child.children.size(); ++i) {
                const FieldNode& element = child.children[i];
                if (element.type == NodeType::Leaf && element.leaf.kind != LeafKind::Number) {
                    leaves.push_back({child.name + "[" + std::to_string(i) + "]", &element.leaf});
                }
            }
        }
    }
    return leaves;
}

std::string HexOf(const uint8_t* bytes, size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

}  // namespace zemlix
