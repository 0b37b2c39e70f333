#pragma once
// The Template as JSON, for review and version control: every field written
// under its record's name, grouped as the Template is, texts as UTF-8 and
// codes as numbers. What no field carries (bytes after a text's terminator,
// reserved bytes and bits) is kept in an object's "raw" member, as
// hexadecimal runs, only where it differs from a new template. Importing the
// export of any loaded template gives back its bytes exactly.
#include <string>

#include <nlohmann/json.hpp>

#include "model/Template.h"

namespace zemlix {

using Json = nlohmann::ordered_json;

Json TemplateToJson(const Template& t);

struct JsonImportResult {
    bool ok = false;
    std::string error;  // "PATH: what is wrong", when not ok
};

// Builds the Template from JSON over a new template: members left out keep
// their defaults. Unknown members, wrong types, numbers a field cannot hold
// and texts that do not fit their slot or the code page are refused with the
// JSON path; t changes only on success.
JsonImportResult TemplateFromJson(const Json& json, Template& t);

}  // namespace zemlix
