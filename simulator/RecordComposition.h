#pragma once
// The record the terminal builds from a completed form whose record action
// is "poslat dál": the fields in row order with the terminal's delimiters,
// each with prefix, fixed-length justification and suffix, and the date and
// time stamp at the top or the bottom. The same rules tell which fields the
// records of a form have, so that received records can be split into them.
#include <array>
#include <string>
#include <vector>

#include "model/FormRecord.h"
#include "model/TerminalSettings.h"
#include "base/Clock.h"

namespace zemlix {

// values[r] is the entered value of row r (Windows-1250 bytes); `now` is the
// one reading of the local time the stamp is made of.
std::string ComposeRecord(const FormRecord& form, const std::array<std::string, 8>& values,
                          const TerminalSettings& settings, const LocalTime& now);

// delimiter1 when it is not 0, then delimiter2 when it is not 0; may be empty.
std::string DelimiterSequence(const TerminalSettings& settings);

// What one field of a composed record holds.
enum class RecordFieldKind {
    Row,          // the data of a form row (with prefix, justification and suffix)
    Date,         // the stamp's date, when the stamp is split
    Time,         // the stamp's time, when the stamp is split
    DateAndTime,  // the stamp in one field
    Whole,        // the whole record: the delimiter sequence is empty
};

struct RecordField {
    RecordFieldKind kind = RecordFieldKind::Row;
    int row = -1;  // 0-based form row of a Row field, else -1
    bool operator==(const RecordField& o) const { return kind == o.kind && row == o.row; }
};

// The fields of the records `form` composes, in order, as a delimiter
// sequence splits them when every row holds a value. A field that the form
// always leaves empty at the start of the record (a fixed length of 0, an
// empty fixed text) has no delimiter after it, as on the terminal, and so
// is no field. An empty delimiter sequence makes the record one field.
std::vector<RecordField> ComposedFields(const FormRecord& form, const TerminalSettings& settings);

}  // namespace zemlix
