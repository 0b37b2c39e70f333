/*
 * Reads a received record file as lines, works out how each line splits into fields, and writes
 * the lines as CSV or JSON Lines. ReceivedData holds the bytes, decides once whether they are
 * UTF-8, and indexes where each line ends. CountFields and SplitFields use the same
 * non-overlapping search, so a line's count always equals its number of cells. TableLayout
 * compares the per-line counts from FieldCounts with each form's ComposedFields to choose named or
 * numbered columns. WriteRecords then splits every line under that layout and keeps lines that do
 * not fit a form whole in an extra column.
 */
#include "simulator/RecordTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <nlohmann/json.hpp>

#include "base/Cp1250.h"
#include "base/FileReplacement.h"
#include "base/MessageText.h"
#include "simulator/RecordComposition.h"

namespace zemlix {

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool IsUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    // Empty or all-ASCII input counts as UTF-8, which changes nothing, since Windows-1250 shares
    // the ASCII range.
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII, the common case, eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            // If any of the eight bytes has its top bit set, the fast path stops and the byte loop
            // below takes over from the word's first byte.
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const uint8_t b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
        // C0 and C1 (overlong), stray continuation bytes 80 to BF, and F5 to FF start no valid
        // sequence and fall to the final else.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            if (b == 0xE0) low = 0xA0;   // overlong
            if (b == 0xED) high = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0) low = 0x90;   // overlong
            if (b == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // The whole sequence must lie inside the data. The second byte is checked against the
        // narrowed range, so E0 80 80 fails because 80 is below A0, and every later byte must be
        // 80 to BF.
        if (i + extra >= n || s[i + 1] < low || s[i + 1] > high) return false;
        for (size_t k = 2; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

// utf8_ can read bytes_ because it is declared after bytes_, which already holds the moved-in
// data; the moved-from parameter is not used.
ReceivedData::ReceivedData(std::string bytes) : bytes_(std::move(bytes)), utf8_(IsUtf8(bytes_)) {
    const size_t n = bytes_.size();
    const char* s = bytes_.data();
    // A single CR LF anywhere puts the whole file in CR LF mode.
    lineEnd_ = bytes_.find("\r\n") != std::string::npos ? 2 : 1;
    size_t from = 0;
    while (from < n) {
        const void* lf = std::memchr(s + from, '\n', n - from);
        if (!lf) break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - s);
        from = at + 1;
        if (lineEnd_ == 2 && (at == 0 || s[at - 1] != '\r')) continue;  // an LF inside a record
        // The stored end is the CR of a CR LF, or the LF itself. For "a\r\nb" the LF at 2 gives
        // end 1, and the last line "b" then runs from 3 to 4.
        ends_.push_back(at + 1 - lineEnd_);
    }
    // A last line without its line end is a line too.
    const size_t lastStart = ends_.empty() ? 0 : ends_.back() + lineEnd_;
    // A file that ends in its line end gains no empty last line, and an empty file has no lines.
    if (lastStart < n) ends_.push_back(n);
}

std::string_view ReceivedData::Line(size_t i) const {
    // i must be below Lines(); each line starts lineEnd_ bytes after the previous line's end.
    const size_t start = i == 0 ? 0 : ends_[i - 1] + lineEnd_;
    return std::string_view(bytes_).substr(start, ends_[i] - start);
}

void ReceivedData::AppendText(std::string& out, std::string_view piece) const {
    if (utf8_) {
        out += piece;
    } else {
        out += Cp1250ToUtf8(piece);
    }
}

std::string ReceivedData::Text(std::string_view piece) const {
    std::string out;
    AppendText(out, piece);
    return out;
}

std::optional<ReceivedData> LoadReceivedData(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string bytes;
    // Only a regular file is read, in the size fstat gives. Reads interrupted by a signal are
    // retried. A failed read, or one returning 0 before st_size bytes, fails the whole load.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (ok && got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return ReceivedData(std::move(bytes));
}

// The count is the number of non-overlapping occurrences, searched left to right, plus one. "a;;b"
// gives 2 with ";;" and 3 with ";", while "a;;;b" matches ";;" only once. An empty line is one
// field.
size_t CountFields(std::string_view line, std::string_view delimiters) {
    if (delimiters.empty()) return 1;
    size_t count = 1;
    for (size_t at = line.find(delimiters); at != std::string_view::npos;
         at = line.find(delimiters, at + delimiters.size())) {
        ++count;
    }
    return count;
}

// This is the same search as CountFields, so the sizes agree. The part after the last delimiter is
// a field even when empty: "a;" gives "a" and "".
void SplitFields(std::string_view line, std::string_view delimiters, std::vector<std::string_view>& fields) {
    fields.clear();
    if (delimiters.empty()) {
        fields.push_back(line);
        return;
    }
    size_t from = 0;
    for (size_t at = line.find(delimiters); at != std::string_view::npos; at = line.find(delimiters, from)) {
        fields.push_back(line.substr(from, at - from));
        from = at + delimiters.size();
    }
    fields.push_back(line.substr(from));
}

FieldCountLines FieldCounts(const ReceivedData& data, std::string_view delimiters) {
    FieldCountLines counts;
    // Most lines have the count of the line before: tallied without a look-up.
    size_t last = 0, run = 0;
    for (size_t i = 0; i < data.Lines(); ++i) {
        const size_t count = CountFields(data.Line(i), delimiters);
        // CountFields is at least 1, so the first line never matches the initial 0, and the empty
        // run is not tallied. Counts 3, 3, 5 give {3: 2, 5: 1}.
        if (count != last && run > 0) counts[last] += run, run = 0;
        last = count;
        ++run;
    }
    if (run > 0) counts[last] += run;
    return counts;
}

std::string DelimitersForFile(const std::string& delimiters, const ReceivedData& data) {
    // A UTF-8 file holds converted text, so Windows-1250 delimiter bytes above ASCII must be
    // searched for in their UTF-8 form.
    return data.Utf8() ? Cp1250ToUtf8(delimiters) : delimiters;
}

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A repeated name gets " 2", " 3", ... so that every column can be told
// apart by its name (a JSON key, a spreadsheet heading).
void MakeNamesUnique(std::vector<std::string>& names) {
    std::vector<std::string> seen;
    for (std::string& name : names) {
        std::string unique = name;
        // Suffixes are also checked against names made earlier: "A", "A", "A 2" become "A", "A 2",
        // "A 2 2".
        for (int k = 2; std::find(seen.begin(), seen.end(), unique) != seen.end(); ++k) {
            unique = name + " " + std::to_string(k);
        }
        name = unique;
        seen.push_back(unique);
    }
}

std::string FieldName(const FormRecord& form, const RecordField& field) {
    switch (field.kind) {
        case RecordFieldKind::Row: {
            const std::string prompt =
                Trimmed(FieldToUtf8(form.rowPrompt[field.row], sizeof form.rowPrompt[field.row]));
            // A blank prompt names the column by its 1-based row number.
            return prompt.empty() ? TextWithValue(12701, std::to_string(field.row + 1)) : prompt;
        }
        case RecordFieldKind::Date: return MessageText(12702);
        case RecordFieldKind::Time: return MessageText(12703);
        case RecordFieldKind::DateAndTime: return MessageText(12704);
        case RecordFieldKind::Whole: break;
    }
    return MessageText(12705);
}

}  // namespace

std::vector<std::string> FormColumnNames(const FormRecord& form, const TerminalSettings& settings) {
    std::vector<std::string> names;
    for (const RecordField& field : ComposedFields(form, settings)) names.push_back(FieldName(form, field));
    MakeNamesUnique(names);
    return names;
}

std::vector<int> FittingForms(const Template& tmpl, const FieldCountLines& counts) {
    std::vector<int> forms;
    for (int f = 0; f < kFormCount; ++f) {
        const size_t fields = ComposedFields(tmpl.forms[f], tmpl.terminalSettings).size();
        if (fields == 0) continue;
        // When there are no lines, every form that makes a field fits. Otherwise every line must
        // share one count, equal to the form's.
        if (counts.empty() || (counts.size() == 1 && counts.begin()->first == fields)) forms.push_back(f);
    }
    return forms;
}

RecordLayout FormLayout(const Template& tmpl, int form, const ReceivedData& data,
                        const std::optional<std::string>& delimiters) {
    RecordLayout layout;
    layout.delimiters =
        DelimitersForFile(delimiters ? *delimiters : DelimiterSequence(tmpl.terminalSettings), data);
    layout.names = FormColumnNames(tmpl.forms[form], tmpl.terminalSettings);
    layout.fixed = true;
    return layout;
}

RecordLayout NumberedLayout(const ReceivedData& data, const std::string& delimiters) {
    RecordLayout layout;
    layout.delimiters = DelimitersForFile(delimiters, data);
    const FieldCountLines counts = FieldCounts(data, layout.delimiters);
    // The map's last key is the largest count; an empty file gets one column.
    const size_t fields = counts.empty() ? 1 : counts.rbegin()->first;
    for (size_t k = 1; k <= fields; ++k) layout.names.push_back(TextWithValue(12700, std::to_string(k)));
    return layout;
}

// Each form scores the lines whose count equals its field count. A strictly higher score takes the
// lead and clears the tie, and an equal positive score sets it, so two forms with the same field
// count never win. With 10 lines, 6 lines matching a single form name the columns (12 >= 10), but
// 4 would not.
RecordLayout TableLayout(const Template& tmpl, const ReceivedData& data, int* form) {
    const std::string delimiters = DelimiterSequence(tmpl.terminalSettings);
    const FieldCountLines counts = FieldCounts(data, DelimitersForFile(delimiters, data));
    int best = -1;
    size_t bestLines = 0;
    bool tie = false;
    for (int f = 0; f < kFormCount; ++f) {
        const size_t fields = ComposedFields(tmpl.forms[f], tmpl.terminalSettings).size();
        const auto found = counts.find(fields);
        const size_t lines = fields == 0 || found == counts.end() ? 0 : found->second;
        if (lines > bestLines) {
            best = f, bestLines = lines, tie = false;
        } else if (lines > 0 && lines == bestLines) {
            tie = true;
        }
    }
    const bool named = best >= 0 && !tie && bestLines * 2 >= data.Lines();
    if (form) *form = named ? best : -1;
    return named ? FormLayout(tmpl, best, data) : NumberedLayout(data, delimiters);
}

bool LineCells(std::string_view line, const RecordLayout& layout, std::vector<std::string_view>& cells) {
    SplitFields(line, layout.delimiters, cells);
    // Only a fixed layout rejects a line's count; a numbered layout keeps whatever cells the line
    // has.
    if (layout.fixed && cells.size() != layout.names.size()) {
        cells.clear();
        return false;
    }
    return true;
}

RecordCounts CountRecords(const ReceivedData& data, const RecordLayout& layout) {
    RecordCounts counts;
    counts.records = data.Lines();
    if (!layout.fixed) return counts;
    for (size_t i = 0; i < data.Lines(); ++i) {
        // This uses the same count that LineCells splits by, so unfit matches the lines that
        // WriteRecords puts in the unfit column.
        if (CountFields(data.Line(i), layout.delimiters) != layout.names.size()) ++counts.unfit;
    }
    return counts;
}

std::string UnfitColumnName() { return MessageText(12706); }

namespace {

constexpr size_t kChunk = 1 << 20;

void AppendCsvField(std::string& out, std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void AppendJsonString(std::string& out, const std::string& utf8) {
    // The replace handler turns invalid UTF-8 into U+FFFD instead of throwing.
    out += nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool WriteRecords(const ReceivedData& data, const RecordLayout& layout, RecordFormat format,
                  const std::function<bool(std::string_view)>& sink) {
    // This needs a full pass over the lines before any output, because the CSV header must already
    // include the unfit column.
    const bool unfitColumn = layout.fixed && CountRecords(data, layout).unfit > 0;
    std::string out;
    // Output goes to sink in pieces of at least kChunk (1 MiB); the extra capacity leaves room for
    // the line that crosses that size.
    out.reserve(kChunk + 4096);
    std::string text;
    if (format == RecordFormat::Csv) {
        std::vector<std::string> header = layout.names;
        if (unfitColumn) header.push_back(UnfitColumnName());
        for (size_t c = 0; c < header.size(); ++c) {
            if (c > 0) out += ',';
            AppendCsvField(out, header[c]);
        }
        out += "\r\n";
    }
    std::vector<std::string_view> cells;
    for (size_t i = 0; i < data.Lines(); ++i) {
        const std::string_view line = data.Line(i);
        const bool fits = LineCells(line, layout, cells);
        if (format == RecordFormat::Csv) {
            // Each CSV row has one slot per name even when the line gave fewer cells or none, so
            // the columns stay aligned.
            for (size_t c = 0; c < layout.names.size(); ++c) {
                if (c > 0) out += ',';
                if (c >= cells.size()) continue;
                text.clear();
                data.AppendText(text, cells[c]);
                AppendCsvField(out, text);
            }
            if (unfitColumn) {
                out += ',';
                // The unfit slot stays empty for lines that fit and holds the whole line
                // otherwise.
                if (!fits) {
                    text.clear();
                    data.AppendText(text, line);
                    AppendCsvField(out, text);
                }
            }
            out += "\r\n";
        } else {
            out += '{';
            // A fitting line's object has only the cells the line gave, so a short line in
            // numbered columns leaves out the last names.
            if (fits) {
                for (size_t c = 0; c < cells.size(); ++c) {
                    if (c > 0) out += ',';
                    AppendJsonString(out, layout.names[c]);
                    out += ':';
                    AppendJsonString(out, data.Text(cells[c]));
                }
            } else {
                AppendJsonString(out, UnfitColumnName());
                out += ':';
                AppendJsonString(out, data.Text(line));
            }
            out += "}\n";
        }
        if (out.size() >= kChunk) {
            if (!sink(out)) return false;
            out.clear();
        }
    }
    // The rest goes to sink. JSON output for a file without lines never calls sink, while CSV
    // always has at least the header.
    return out.empty() || sink(out);
}

bool SaveRecords(const std::string& path, const ReceivedData& data, const RecordLayout& layout,
                 RecordFormat format, std::string& error) {
    FileReplacement file;
    if (!file.Begin(path, error)) return false;
    // Commit is reached only when every piece has been written.
    const bool written = WriteRecords(data, layout, format, [&](std::string_view piece) {
        return file.Write(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
    });
    if (!written) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return file.Commit(error);
}

}  // namespace zemlix
