#pragma once
// What a designer wants to know before a download: navigation that leads to
// nothing, rows that read lookup fields that are not there, texts the
// terminal cuts, lengths and delimiters that cannot work. Forms, menus and
// lookup files are checked only where the terminal can reach them: from the
// start target through Esc, Next and the shown menu items, and lookup files
// through the forms that use them. The terminal's own texts are not checked.
#include <string>
#include <vector>

#include "model/Template.h"

namespace zemlix {

struct Finding {
    std::string where;  // the JSON path of the field or record
    std::string what;   // what is wrong and what to do
};

// In template order.
std::vector<Finding> CheckTemplate(const Template& t);

// The forms and menus the terminal can reach, as NavTargets (1..20) in the
// order the check's walk meets them, the start target first.
std::vector<int> ReachableTargets(const Template& t);

}  // namespace zemlix
