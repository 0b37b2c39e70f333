#pragma once
// The record the terminal builds from a completed form whose record action
// is "poslat dál": the fields in row order with the terminal's delimiters,
// each with prefix, fixed-length justification and suffix, and the date and
// time stamp at the top or the bottom.
#include <array>
#include <string>

#include "model/FormRecord.h"
#include "model/TerminalSettings.h"
#include "base/Clock.h"

namespace zemlix {

// values[r] is the entered value of row r (Windows-1250 bytes); `now` is the
// one reading of the local time the stamp is made of.
std::string ComposeRecord(const FormRecord& form, const std::array<std::string, 8>& values,
                          const TerminalSettings& settings, const LocalTime& now);

// The stamp alone, as it follows `record` (the delimiters depend on whether
// anything precedes them).
void AppendStamp(std::string& record, const FormRecord& form, const std::string& delimiters,
                 const LocalTime& now);

}  // namespace zemlix
