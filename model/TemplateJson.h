#pragma once
// The Template as JSON, for review and version control: every field written
// under its record's name, grouped as the Template is, texts as UTF-8. What
// no field carries (bytes after a text's terminator, reserved bytes and
// bits) is kept in an object's "raw" member, as hexadecimal runs, only where
// it differs from a new template. Importing the export of any loaded
// template gives back its bytes exactly.
//
// Format 2, the one written: codes by their English key ("send"), where the
// terminal goes as "form 4", "menu 2" or "main menu", numbers of things from
// 1, flags as true and false, the protection flags by name, and a value the
// editor never writes as its number. Format 1, read still, is a document
// without "format": every field a number as stored.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/JsonText.h"
#include "model/Template.h"

namespace zemlix {

using Json = nlohmann::ordered_json;

constexpr int kJsonFormat = 2;
// The "$schema" an export names: the schema file beside the twin.
inline constexpr const char* kJsonSchemaName = "zemlix-template.schema.json";

// The text of the twin: two blanks of indentation, a member a line.
std::string TemplateJsonText(const Template& t);
Json TemplateToJson(const Template& t);
// Only what differs from a new template; it imports to the same bytes.
Json ChangedTemplateToJson(const Template& t);

// The value of a Number field as the twin writes it: a number, true or
// false, or a name.
struct Leaf;
struct TwinNumber {
    JsonType type;  // Unsigned, True, False or String
    unsigned number;
    std::string name;
};
TwinNumber NumberInTwin(const Leaf& leaf, unsigned value);
Json NumberToJson(const Leaf& leaf, unsigned value);

// The JSON Schema of format 2, made from the field dictionary.
Json TemplateJsonSchema();

struct JsonImportResult {
    bool ok = false;
    std::vector<std::string> errors;  // "PATH: what is wrong", at most kMaxImportErrors
    std::string error;                // the errors, one a line
};
constexpr size_t kMaxImportErrors = 20;

// Builds the Template from the text of a JSON document over a new
// template: members left out keep their defaults. Unknown members, members
// given twice in one object, wrong types, values a field cannot hold and
// texts that do not fit their slot or the code page are refused with the
// JSON path; t changes only on success.
JsonImportResult TemplateFromJsonText(const std::string& text, Template& t);
// The same from a document already read.
JsonImportResult TemplateFromJson(const Json& json, Template& t);

}  // namespace zemlix
