/*
 * Checks how received record lines turn back into table cells and files. ReceivedData splits bytes
 * into lines and chooses between UTF-8 and Windows-1250. FormLayout, NumberedLayout and
 * TableLayout give the columns, and LineCells splits one line, failing when its field count does
 * not match. CountRecords, FieldCounts and FittingForms judge a whole file, and WriteRecords
 * streams it as CSV or JSON lines. Receipt writes its lines with ComposeRecord, so the round trip
 * from form to cells is tested.
 */
#include "simulator/RecordTable.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Cp1250.h"
#include "model/TextField.h"
#include "simulator/RecordComposition.h"

namespace zemlix {
namespace {

using Cells = std::vector<std::string>;

// Form 1 of a new template with a text row "Kód" and an integer row "Počet".
struct Receipt {
    Template tmpl{};
    std::array<std::string, 8> values;
    LocalTime at{2026, 12, 13, 22, 16, 59, 0};

    Receipt() {
        ResetNewTemplate(tmpl);
        Row(0, kRowTypeText, "Kód");
        Row(1, kRowTypeInteger, "Počet");
        values[0] = "12345";
        values[1] = "7";
    }
    FormRecord& Form() { return tmpl.forms[0]; }
    void Row(int r, int type, const char* prompt) {
        Form().rowType[r] = static_cast<uint8_t>(type);
        SetTextFieldUtf8(Form().rowPrompt[r], sizeof Form().rowPrompt[r], prompt);
    }
    // The record as the terminal composes it, one line of a received file.
    std::string Line() { return ComposeRecord(Form(), values, tmpl.terminalSettings, at); }
};

// The cells of `line` under form 1's columns, as UTF-8; {"UNFIT", line} when it does not fit.
Cells CellsOf(Receipt& r, const std::string& line) {
    // The record gets its CR LF so ReceivedData sees exactly one line, and the layout comes from
    // form index 0 over the same data.
    const ReceivedData data(line + "\r\n");
    const RecordLayout layout = FormLayout(r.tmpl, 0, data);
    std::vector<std::string_view> cells;
    Cells out;
    // A line that LineCells cannot split under the layout comes back whole and marked, so a case
    // can tell a wrong split from a refusal.
    if (!LineCells(data.Line(0), layout, cells)) return {"UNFIT", data.Text(data.Line(0))};
    for (const std::string_view cell : cells) out.push_back(data.Text(cell));
    return out;
}

// Each case changes the Receipt, then checks both the names FormColumnNames gives and the cells of
// the composed record, so the names and the split must agree.
TEST(RecordTableTest, ComposedRecordsSplitIntoTheFormsColumns) {
    struct Case {
        const char* name;
        void (*change)(Receipt&);
        Cells names;
        Cells cells;  // of the composed record
    } cases[] = {
        {"two rows", [](Receipt&) {}, {"Kód", "Počet"}, {"12345", "7"}},
        {"prefix, fixed length and suffix",
         [](Receipt& r) {
             // rowJustify 3 pads 7 with zeros to 00007, and the prefix and suffix bytes stay
             // inside their cells.
             r.Form().rowPrefixOn[0] = 1;
             r.Form().rowPrefix[0][0] = ' ';
             r.Form().rowPrefix[0][1] = 'A';
             r.Form().rowFixedLenOn[1] = 1;
             r.Form().rowFixedLen[1] = 5;
             r.Form().rowJustify[1] = 3;
             r.Form().rowSuffixOn[1] = 1;
             r.Form().rowSuffix[1][0] = '#';
         },
         {"Kód", "Počet"},
         {" A12345", "00007#"}},
        {"stamp at the top, split",
         [](Receipt& r) { r.Form().stampPlacement = 1; },
         {"Datum", "Čas", "Kód", "Počet"},
         {"2026/12/13", "22:16:59", "12345", "7"}},
        {"stamp at the bottom in one field",
         [](Receipt& r) {
             // stampSplit 0 gives one stamp column, named differently from the split pair.
             r.Form().stampPlacement = 2;
             r.Form().stampSplit = 0;
         },
         {"Kód", "Počet", "Datum a čas"},
         {"12345", "7", "2026/12/1322:16:59"}},
        {"both delimiters",
         [](Receipt& r) {
             r.tmpl.terminalSettings.delimiter1 = ';';
             r.tmpl.terminalSettings.delimiter2 = '|';
             // With two delimiters the field separator is the pair, so a lone ',' or ';' in a
             // value stays inside its cell.
             r.values[0] = "a,b;c";
         },
         {"Kód", "Počet"},
         {"a,b;c", "7"}},
        {"Windows-1250 letters in data and prompts",
         [](Receipt& r) {
             // The data is stored as Windows-1250 bytes but comes back in the cells as UTF-8, and
             // a fixed-data row's column name and cell both carry its prompt.
             r.values[0] = Utf8ToCp1250("Žluťoučký kůň");
             r.Row(1, kRowTypeFixedData, "Sklad č. 2");
         },
         {"Kód", "Sklad č. 2"},
         {"Žluťoučký kůň", "Sklad č. 2"}},
        {"a row without a prompt, a prompt row, a large font ignores rows 5 to 8",
         [](Receipt& r) {
             // A row with an empty prompt is named after its number counted from one, and prompt
             // rows get no column. With fontSize 1, row 6 is dropped.
             r.Row(1, kRowTypeText, "");
             r.Row(2, kRowTypePrompt, "Jen text");
             r.Row(6, kRowTypeText, "Dole");
             r.Form().fontSize = 1;
         },
         {"Kód", "řádek 2"},
         {"12345", "7"}},
        {"a first field the form always leaves empty has no delimiter after it",
         [](Receipt& r) {
             // rowFixedLen 0 leaves the first field empty in every record, and the layout drops it
             // as a column.
             r.Form().rowFixedLenOn[0] = 1;
             r.Form().rowFixedLen[0] = 0;
         },
         {"Počet"},
         {"7"}},
        {"no delimiters: one column",
         [](Receipt& r) { r.tmpl.terminalSettings.delimiter1 = 0; },
         {"Záznam"},
         {"123457"}},
        {"repeated prompts are told apart",
         [](Receipt& r) { r.Row(1, kRowTypeText, "Kód"); },
         {"Kód", "Kód 2"},
         {"12345", "7"}},
    };
    // SCOPED_TRACE names the case in any failure inside the loop body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receipt r;
        c.change(r);
        EXPECT_EQ(FormColumnNames(r.Form(), r.tmpl.terminalSettings), c.names);
        EXPECT_EQ(CellsOf(r, r.Line()), c.cells);
    }
}

// A line fits only with exactly the layout's field count. CountRecords counts every line as a
// record and those that do not fit as unfit, here 3 of 6.
TEST(RecordTableTest, LinesWithAnotherFieldCountAreKeptWholeAndCounted) {
    Receipt r;
    const struct {
        std::string line;
        Cells cells;
    } cases[] = {
        {"12345,7", {"12345", "7"}},
        {"12345", {"UNFIT", "12345"}},              // a missing delimiter
        {"", {"UNFIT", ""}},                        // an empty record
        {"1,2,3", {"UNFIT", "1,2,3"}},              // one too many
        {",", {"", ""}},                            // empty fields still fit
        {"\x8A\x9A,1", {"Šš", "1"}},                // Windows-1250 letters
    };
    std::string file;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CellsOf(r, c.line), c.cells);
        // The lines are gathered into one CR LF file so they can be counted together.
        file += c.line + "\r\n";
    }
    const ReceivedData data(file);
    const RecordCounts counts = CountRecords(data, FormLayout(r.tmpl, 0, data));
    EXPECT_EQ(counts.records, 6u);
    EXPECT_EQ(counts.unfit, 3u);
}

// A file is read as UTF-8 only when it is valid UTF-8, otherwise as Windows-1250. Where CR LF ends
// the records, a lone LF is data, while a file with no CR LF splits at LF. An empty file has no
// lines, but each CR LF makes one line, even an empty one.
TEST(RecordTableTest, LinesAndEncoding) {
    const std::string cp1250 = Utf8ToCp1250("Žluťoučký kůň");
    const struct {
        const char* name;
        std::string bytes;
        bool utf8;
        Cells lines;
    } cases[] = {
        {"Windows-1250, CR LF", cp1250 + "\r\nA\r\n", false, {"Žluťoučký kůň", "A"}},
        {"UTF-8", "Žluťoučký kůň\r\n", true, {"Žluťoučký kůň"}},
        {"an LF inside a record is data", "a\nb\r\nc\r\n", true, {"a\nb", "c"}},
        {"LF line ends, last line without one", "a\nb", true, {"a", "b"}},
        {"empty lines are records", "\r\n\r\n", true, {"", ""}},
        {"empty file", "", true, {}},
        {"overlong UTF-8 is not UTF-8", "\xC0\xAF\r\n", false, {"ŔŻ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReceivedData data(c.bytes);
        EXPECT_EQ(data.Utf8(), c.utf8);
        Cells lines;
        for (size_t i = 0; i < data.Lines(); ++i) lines.push_back(data.Text(data.Line(i)));
        EXPECT_EQ(lines, c.lines);
    }
}

// FittingForms returns the indices of the forms whose field count matches every line's count from
// FieldCounts. Form index 2 has two rows plus a bottom stamp split into date and time, four fields
// in all.
TEST(RecordTableTest, TheFormWhoseFieldCountFitsEveryLine) {
    Receipt r;
    // Form 2: three fields; form 3: two fields and a stamp split in two.
    r.tmpl.forms[1].rowType[0] = r.tmpl.forms[1].rowType[1] = r.tmpl.forms[1].rowType[2] = kRowTypeText;
    r.tmpl.forms[2].rowType[0] = r.tmpl.forms[2].rowType[1] = kRowTypeText;
    r.tmpl.forms[2].stampPlacement = 2;
    const struct {
        const char* file;
        std::vector<int> forms;
    } cases[] = {
        {"a,1\r\nb,2\r\n", {0}},
        {"a,1,x\r\n", {1}},
        {"a,1,2026/12/13,22:16:59\r\n", {2}},
        {"a,1\r\na,1,x\r\n", {}},      // no form fits both
        {"a\r\n", {}},
        {"", {0, 1, 2}},               // nothing to tell them apart
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ReceivedData data(c.file);
        EXPECT_EQ(FittingForms(r.tmpl, FieldCounts(data, ",")), c.forms);
    }
}

// TableLayout reports in form the index of the form that fits the most lines, or -1 on a tie or
// when most lines fit none. In those cases the columns number as many as the line with the most
// fields, at least one, and no line counts as unfit.
TEST(RecordTableTest, TheTableNamesItsColumnsAfterTheFormOfMostLines) {
    Receipt r;
    r.tmpl.forms[1].rowType[0] = r.tmpl.forms[1].rowType[1] = r.tmpl.forms[1].rowType[2] = kRowTypeText;
    const struct {
        const char* file;
        int form;
        size_t columns;
        size_t unfit;
    } cases[] = {
        {"a,1\r\nb,2\r\ndamaged\r\n", 0, 2, 1},
        {"a,1,x\r\nb,2\r\n", -1, 3, 0},      // half each: a tie
        {"a\r\nb\r\nc,1\r\n", -1, 2, 0},   // most lines fit no form
        {"", -1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ReceivedData data(c.file);
        // 9 matches none of the expected values, so each case shows that TableLayout wrote form.
        int form = 9;
        const RecordLayout layout = TableLayout(r.tmpl, data, &form);
        EXPECT_EQ(form, c.form);
        EXPECT_EQ(layout.names.size(), c.columns);
        EXPECT_EQ(CountRecords(data, layout).unfit, c.unfit);
    }
}

// RFC 4180 read back: fields, quotes, doubled quotes, CR LF records.
std::vector<Cells> ParseCsv(const std::string& text) {
    // Quoted fields may hold commas, CR LF and doubled quotes. A record ends only on CR LF outside
    // quotes, and a lone CR or LF outside quotes is field data.
    std::vector<Cells> rows;
    Cells row;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            row.push_back(field);
            field.clear();
        } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += ch;
        }
    }
    // Anything left over means the text did not end on a record's CR LF.
    EXPECT_TRUE(field.empty() && row.empty()) << "the last record has its CR LF";
    return rows;
}

// WriteRecords hands its text to the callback in pieces, and the callback's true keeps it going;
// the test expects the whole write to succeed.
std::string Write(const ReceivedData& data, const RecordLayout& layout, RecordFormat format) {
    std::string out;
    EXPECT_TRUE(WriteRecords(data, layout, format, [&](std::string_view piece) {
        out += piece;
        return true;
    }));
    return out;
}

// Fields with the CSV separator, quotes, an LF and Windows-1250 letters,
// split at ";" and a line that does not fit.
struct Awkward {
    Receipt r;
    // With ';' as delimiter, the first line splits into "a,b" and "\"q\"" and the second into
    // "Žluť" and "x\ny" with its LF. "samotný" has one field where the form wants two.
    ReceivedData data{std::string("a,b;\"q\"\r\n") + Utf8ToCp1250("Žluť") + ";x\ny\r\n" + Utf8ToCp1250("samotný") + "\r\n"};
    Awkward() { r.tmpl.terminalSettings.delimiter1 = ';'; }
};

// Under a form, a line that does not fit goes whole into an extra last column and leaves the
// form's columns empty, while fitting lines leave that column empty.
TEST(RecordTableTest, CsvReadsBackAsTheCells) {
    Awkward a;
    EXPECT_EQ(ParseCsv(Write(a.data, FormLayout(a.r.tmpl, 0, a.data), RecordFormat::Csv)),
              (std::vector<Cells>{{"Kód", "Počet", "Řádek mimo sloupce"},
                                  {"a,b", "\"q\"", ""},
                                  {"Žluť", "x\ny", ""},
                                  {"", "", "samotný"}}));
    // Without a form: numbered fields, the short line's missing field empty.
    EXPECT_EQ(ParseCsv(Write(a.data, NumberedLayout(a.data, ";"), RecordFormat::Csv)),
              (std::vector<Cells>{{"field 1", "field 2"}, {"a,b", "\"q\""}, {"Žluť", "x\ny"}, {"samotný", ""}}));
}

// Each record is one JSON object on its own line, keyed by column name and holding only the
// columns that line fills; the text ends with the last newline.
TEST(RecordTableTest, JsonLinesReadBackAsTheCells) {
    Awkward a;
    const std::string text = Write(a.data, FormLayout(a.r.tmpl, 0, a.data), RecordFormat::JsonLines);
    std::vector<nlohmann::json> lines;
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; from = at + 1, at = text.find('\n', from)) {
        lines.push_back(nlohmann::json::parse(text.substr(from, at - from)));
    }
    EXPECT_EQ(from, text.size());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"Kód", "a,b"}, {"Počet", "\"q\""}}));
    EXPECT_EQ(lines[1], (nlohmann::json{{"Kód", "Žluť"}, {"Počet", "x\ny"}}));
    EXPECT_EQ(lines[2], (nlohmann::json{{"Řádek mimo sloupce", "samotný"}}));
}

}  // namespace
}  // namespace zemlix
