#pragma once
// A received data file read as a table: one record per line, split into the
// fields a form of the template composes, or into numbered fields without
// one. The file is Windows-1250 (the terminal's bytes) or UTF-8 (a receipt
// that converted them); it is UTF-8 when all of it is well-formed UTF-8.
// Every text that comes out is UTF-8.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Template.h"

namespace zemlix {

class ReceivedData {
public:
    // Takes the file's bytes and finds its lines. Lines end in CR LF, as the
    // receipt writes them (a record holds no CR, so an LF alone is data);
    // a file without any CR LF has LF line ends.
    explicit ReceivedData(std::string bytes);

    bool Utf8() const { return utf8_; }
    size_t Lines() const { return ends_.size(); }
    // Line i without its line end, in the file's encoding.
    std::string_view Line(size_t i) const;
    // A piece of a line as UTF-8.
    std::string Text(std::string_view piece) const;
    void AppendText(std::string& out, std::string_view piece) const;

private:
    std::string bytes_;
    std::vector<size_t> ends_;  // where each line's content ends
    size_t lineEnd_ = 2;        // 2: CR LF, 1: LF
    bool utf8_ = false;
};

// Reads the whole file; nothing when it cannot be read.
std::optional<ReceivedData> LoadReceivedData(const std::string& path);

// How the lines are split and what the columns are called.
struct RecordLayout {
    std::string delimiters;          // in the file's encoding; empty: a line is one field
    std::vector<std::string> names;  // the columns, UTF-8, each name once
    // True for a form's columns: a line with another number of fields does
    // not fit and is kept whole in a column of its own. False for numbered
    // fields, where a line with fewer fields leaves the last ones empty.
    bool fixed = false;
};

// The number of fields of a line split at every occurrence of `delimiters`.
size_t CountFields(std::string_view line, std::string_view delimiters);
void SplitFields(std::string_view line, std::string_view delimiters, std::vector<std::string_view>& fields);

// How many lines have each number of fields, by the number of fields.
using FieldCountLines = std::map<size_t, size_t>;
FieldCountLines FieldCounts(const ReceivedData& data, std::string_view delimiters);

// The delimiter sequence of `settings` (Windows-1250 bytes) as the file has it.
std::string DelimitersForFile(const std::string& delimiters, const ReceivedData& data);

// The columns of the records of form `form` (0..9): each row that makes a
// field named by its prompt, the stamp as "Datum" and "Čas" or one column.
std::vector<std::string> FormColumnNames(const FormRecord& form, const TerminalSettings& settings);

// The forms (0..9) that make at least one field and whose field count is
// that of every line.
std::vector<int> FittingForms(const Template& tmpl, const FieldCountLines& counts);

// The layout of form `form` of `tmpl`; `delimiters` (Windows-1250) replaces
// the template's sequence when given.
RecordLayout FormLayout(const Template& tmpl, int form, const ReceivedData& data,
                        const std::optional<std::string>& delimiters = std::nullopt);
// Numbered columns, "field 1" to "field N", N the most fields of any line.
RecordLayout NumberedLayout(const ReceivedData& data, const std::string& delimiters);

// The table of the desktop program: the columns of the form of `tmpl` that
// fits the most lines, at least half of them, and more than any other form
// (its number 0..9 in *form); else numbered columns (*form = -1). A few
// damaged lines so still show under the form's names, counted apart.
RecordLayout TableLayout(const Template& tmpl, const ReceivedData& data, int* form = nullptr);

// The cells of a line under `layout`; false (and no cells) when the line
// does not fit a form's columns.
bool LineCells(std::string_view line, const RecordLayout& layout, std::vector<std::string_view>& cells);

struct RecordCounts {
    size_t records = 0;  // lines
    size_t unfit = 0;    // lines that do not fit the columns
};
RecordCounts CountRecords(const ReceivedData& data, const RecordLayout& layout);

// The name of the column that keeps whole the lines that do not fit.
std::string UnfitColumnName();

enum class RecordFormat { Csv, JsonLines };

// Writes every line in `format`, in pieces to `sink` (false from it stops
// the writing and comes back). CSV (RFC 4180, UTF-8, CR LF) starts with a
// header row of the column names, and has the column of lines that do not
// fit as its last one when there are such lines. A JSON line is an object of
// the named fields, or of the unfit column's name and the whole line.
bool WriteRecords(const ReceivedData& data, const RecordLayout& layout, RecordFormat format,
                  const std::function<bool(std::string_view)>& sink);

// Writes the records to `path` in `format`, replacing it atomically; false
// with `error` set when it cannot.
bool SaveRecords(const std::string& path, const ReceivedData& data, const RecordLayout& layout,
                 RecordFormat format, std::string& error);

}  // namespace zemlix
