// records: a received data file as CSV or JSON lines, split into the
// columns of a template's form.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/Cp1250.h"
#include "cli/Commands.h"
#include "simulator/RecordComposition.h"
#include "simulator/RecordTable.h"

namespace zemlix {

namespace {

// The parsed command-line options. The template path is empty when no --template is given.
struct RecordsArguments {
    std::string file;
    std::string templatePath;
    int form = 0;  // 1..10, 0: inferred
    RecordFormat format = RecordFormat::Csv;
    std::string out;                       // empty: standard output
    std::optional<std::string> delimiter;  // one Windows-1250 byte
};

// The arguments of the command line; a usage error is reported and its exit
// code returned, else kExitOk.
int ReadRecordsArguments(const CommandLine& line, RecordsArguments& args) {
    // Operand 0 is the received data file. Value returns the text of a flag, which is empty here
    // when the flag is absent.
    args.file = line.Operand(0);
    args.templatePath = line.Value("--template");
    args.out = line.Value("-o");
    // Giving both format flags is a usage error. Giving neither keeps the CSV default.
    if (line.Has("--csv") && line.Has("--json")) return line.UsageError("--csv or --json, not both");
    if (line.Has("--json")) args.format = RecordFormat::JsonLines;
    if (line.Has("--form")) {
        const std::string form = line.Value("--form");
        char* end = nullptr;
        // The end pointer rejects text that is not all digits. Empty text, "3x", "0" and "11" each
        // lead to the usage error below.
        const long number = std::strtol(form.c_str(), &end, 10);
        if (form.empty() || *end || number < 1 || number > kFormCount) {
            return line.UsageError("--form " + form + ": a form number from 1 to 10");
        }
        // A form number only selects a form within a template, so it is refused without one.
        if (args.templatePath.empty()) return line.UsageError("--form needs --template");
        args.form = static_cast<int>(number);
    }
    if (line.Has("--delimiter")) {
        // One character, given as UTF-8, compared as the terminal's byte.
        const std::string delimiter = line.Value("--delimiter");
        bool exact = false;
        // exact reports whether every character had a byte. The size test also rejects empty input
        // and input of two or more characters. CR and LF are refused because they end lines.
        const std::string byte = Utf8ToCp1250(delimiter, &exact);
        if (!exact || byte.size() != 1 || byte[0] == '\r' || byte[0] == '\n') {
            return line.UsageError("--delimiter " + delimiter + ": one character of the terminal's code page");
        }
        args.delimiter = byte;
    }
    return kExitOk;
}

// Forms arrive as zero-based indices and are shown one-based, joined with ", ". For example, {0,
// 3} gives "1, 4".
std::string FormList(const std::vector<int>& forms) {
    std::string list;
    for (const int f : forms) list += (list.empty() ? "" : ", ") + std::to_string(f + 1);
    return list;
}

}  // namespace

int RecordsCommand(const CommandLine& line) {
    RecordsArguments args;
    // A nonzero code from parsing ends the command with that code.
    if (const int code = ReadRecordsArguments(line, args)) return code;
    const std::optional<ReceivedData> data = LoadReceivedData(args.file);
    if (!data) return Fail(kExitFile, args.file + ": cannot be read");

    RecordLayout layout;
    // Without a template, the delimiter is --delimiter if given. Otherwise it comes from a freshly
    // reset template's terminal settings, and the columns are simply numbered.
    if (args.templatePath.empty()) {
        Template fresh{};
        ResetNewTemplate(fresh);
        layout = NumberedLayout(*data, args.delimiter ? *args.delimiter : DelimiterSequence(fresh.terminalSettings));
    } else {
        TemplateStore store;
        if (const int code = LoadTemplateForCommand(store, args.templatePath)) return code;
        // An args.form of 0 becomes -1, which means the form is to be inferred below.
        int form = args.form - 1;
        if (form < 0) {
            // To infer a form, each line's fields are counted with the delimiters chosen for this
            // file, and the forms that fit every line are kept. Exactly one must remain; zero or
            // several is a usage error naming the fitting forms.
            const std::string delimiters = DelimitersForFile(
                args.delimiter ? *args.delimiter : DelimiterSequence(store.tmpl.terminalSettings), *data);
            const std::vector<int> fitting = FittingForms(store.tmpl, FieldCounts(*data, delimiters));
            if (fitting.size() != 1) {
                return line.UsageError(fitting.empty()
                                            ? "no form of the template fits every line; choose one with --form N"
                                            : "forms " + FormList(fitting) +
                                                  " fit every line; choose one with --form N");
            }
            form = fitting[0];
        }
        // The optional delimiter is passed on as given, not as the resolved sequence used for
        // inference.
        layout = FormLayout(store.tmpl, form, *data, args.delimiter);
    }

    std::string error;
    // For standard output, the writer lambda fails on a short fwrite, and fflush is checked too,
    // so a buffered write failure still counts. For a file, SaveRecords fills error.
    const bool written =
        args.out.empty()
            ? WriteRecords(*data, layout, args.format,
                           [](std::string_view piece) {
                               return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
                           }) && std::fflush(stdout) == 0
            : SaveRecords(args.out, *data, layout, args.format, error);
    if (!written) {
        return Fail(kExitFile, args.out.empty() ? "standard output cannot be written" : error);
    }
    // The summary goes to stderr so that stdout holds nothing but the records.
    const RecordCounts counts = CountRecords(*data, layout);
    std::fprintf(stderr, "%zu records, %zu lines that do not fit the columns\n", counts.records, counts.unfit);
    return kExitOk;
}

}  // namespace zemlix
