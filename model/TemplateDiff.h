#pragma once
// The fields in which two templates differ, by their JSON paths.
#include <string>
#include <vector>

#include "model/Template.h"

namespace zemlix {

// One line per differing field, in template order, with paths and values
// as the JSON twin writes them: `menus[0].items[3].name: "Příjem" → "Výdej"`,
// `forms[0].nextTarget: form 4 → menu 2`, `forms[1].recordAction: "store" →
// "send"`. Bytes no field carries are compared as the raw runs of the JSON
// twin; the password is never shown.
std::vector<std::string> DiffTemplates(const Template& a, const Template& b);

}  // namespace zemlix
