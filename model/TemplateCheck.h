#pragma once
// What a designer wants to know before a download: navigation that leads to
// nothing, rows that read lookup fields that are not there, texts the
// terminal cuts, lengths and delimiters that cannot work. Forms, menus and
// lookup files are checked only where the terminal can reach them: from the
// start target through Esc, Next and the shown menu items, and lookup files
// through the forms that use them. The terminal's own texts are not checked.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Template.h"

namespace zemlix {

// error: the terminal would misbehave or lose data; warning: the data may
// be ambiguous; note: a matter of style.
enum class Severity : uint8_t { Note, Warning, Error };
const char* SeverityName(Severity severity);

struct Finding {
    std::string id;     // the kind of finding, stable: "value-out-of-range"
    Severity severity = Severity::Error;
    std::string where;  // the JSON path of the field or record
    std::string what;   // what is wrong and what to do
};

// Every kind of finding with its severity and one line saying what it means.
struct FindingKind {
    const char* id;
    Severity severity;
    const char* meaning;
};
const std::vector<FindingKind>& FindingKinds();

// In template order.
std::vector<Finding> CheckTemplate(const Template& t);

// The forms and menus the terminal can reach, as NavTargets (1..20) in the
// order the check's walk meets them, the start target first.
std::vector<int> ReachableTargets(const Template& t);

}  // namespace zemlix
