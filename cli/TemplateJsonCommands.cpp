// export, import, diff and validate: templates kept in version control, as
// JSON twins, compared field by field and checked before a download.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "base/FileReplacement.h"
#include "base/UserFile.h"
#include "model/TemplateCheck.h"
#include "model/TemplateDiff.h"
#include "model/TemplateFields.h"
#include "model/TemplateFile.h"
#include "model/TemplateJson.h"

namespace zemlix {

namespace {

int WriteOutput(const std::string& path, const std::string& bytes) {
    if (path.empty()) {
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
        return ok ? kExitOk : Fail(kExitFile, "standard output cannot be written");
    }
    std::string error, warning;
    const bool ok =
        WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error, &warning);
    return WriteOutcome(ok, error, warning);
}

// The password slot as git is shown it: a fixed mask when a password is set,
// so neither the password, nor its length, nor what an older, longer one left
// after the terminator reaches a diff.
void MaskPassword(Template& t) {
    const Leaf& password = *FindLeaf("terminalSettings.password");
    uint8_t* slot = BytesOf(t) + password.offset;
    const bool set = slot[0] != 0;
    std::fill(slot, slot + password.width, 0);
    if (set) WriteText(BytesOf(t), password, "********");
}

// git's textconv: the sparse twin without the password; a file that is no
// readable template gives one line saying why and exit 0, so that `git diff`
// and `git log -p` go on past it.
int TextconvExport(const CommandLine& line) {
    TemplateStore store;
    std::string trouble;
    if (LoadTemplateQuietly(store, line.Operand(0), trouble) != kExitOk) {
        return WriteOutput(line.Value("-o"), "zemlix-cli: not shown as JSON: " + trouble + "\n");
    }
    MaskPassword(store.tmpl);
    return WriteOutput(line.Value("-o"), ChangedTemplateToJson(store.tmpl).dump(2) + "\n");
}

}  // namespace

int ExportCommand(const CommandLine& line) {
    if (line.Has("--textconv")) return TextconvExport(line);
    TemplateStore store;
    if (const int code = LoadTemplateForCommand(store, line.Operand(0))) return code;
    const std::string text =
        line.Has("--changed") ? ChangedTemplateToJson(store.tmpl).dump(2) : TemplateJsonText(store.tmpl);
    return WriteOutput(line.Value("-o"), text + "\n");
}

int ImportCommand(const CommandLine& line) {
    const std::string& path = line.Operand(0);
    // A template file is binary: it goes to a file or a pipe, never onto a terminal.
    if (!line.Has("-o") && ::isatty(STDOUT_FILENO)) {
        return line.UsageError("the template file is binary and standard output is a terminal; name it with -o");
    }
    std::string text;
    if (int error = 0; !ReadRegularFile(path, std::string::npos, text, error)) {
        return Fail(kExitFile, DescribeFileError(path, error));
    }
    Template t{};
    const JsonImportResult result = TemplateFromJsonText(text, t);
    if (!result.ok) {
        for (const std::string& error : result.errors) Fail(kExitFormat, path + ": " + error);
        return kExitFormat;
    }
    const std::vector<uint8_t> bytes = SerialiseTemplate(t);
    return WriteOutput(line.Value("-o"), std::string(bytes.begin(), bytes.end()));
}

int DiffCommand(const CommandLine& line) {
    // As diff(1): 1 when the templates differ, 2 for any trouble (a usage
    // error too: its exit code is in the command's entry).
    constexpr int kDiffer = 1;
    constexpr int kTrouble = 2;
    TemplateStore a, b;
    if (LoadTemplateForCommand(a, line.Operand(0)) != kExitOk || LoadTemplateForCommand(b, line.Operand(1)) != kExitOk)
        return kTrouble;
    const std::vector<std::string> lines = DiffTemplates(a.tmpl, b.tmpl);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return lines.empty() ? kExitOk : kDiffer;
}

int ValidateCommand(const CommandLine& line) {
    std::vector<std::string> ignored;
    const std::string ignore = line.Value("--ignore");
    for (size_t start = 0; line.Has("--ignore") && start <= ignore.size();) {
        size_t comma = ignore.find(',', start);
        if (comma == std::string::npos) comma = ignore.size();
        const std::string id = ignore.substr(start, comma - start);
        bool known = false;
        std::string ids;
        for (const FindingKind& kind : FindingKinds()) {
            known = known || id == kind.id;
            ids += (ids.empty() ? "" : ", ") + std::string(kind.id);
        }
        if (!known) return line.UsageError("--ignore: \"" + id + "\" is no finding id; the ids are " + ids);
        ignored.push_back(id);
        start = comma + 1;
    }
    const std::string format = line.Value("--format", "text");
    if (format != "text" && format != "json") return line.UsageError("--format is text or json");
    const bool strict = line.Has("--strict");

    int exitCode = kExitOk;
    int counts[3] = {};  // by Severity
    Json findings = Json::array();
    for (const std::string& file : line.Operands()) {
        TemplateStore store;
        std::string trouble;
        if (const int code = LoadTemplateQuietly(store, file, trouble)) {
            // A file that cannot be checked is worse than any finding.
            exitCode = code;
            if (format == "text") Fail(code, trouble);
            findings.push_back({{"file", file}, {"severity", "error"}, {"id", "unreadable-file"}, {"path", ""},
                                {"message", trouble}});
            ++counts[static_cast<int>(Severity::Error)];
            continue;
        }
        for (const Finding& finding : CheckTemplate(store.tmpl)) {
            if (std::find(ignored.begin(), ignored.end(), finding.id) != ignored.end()) continue;
            ++counts[static_cast<int>(finding.severity)];
            const bool fails = finding.severity == Severity::Error || (strict && finding.severity == Severity::Warning);
            if (fails && exitCode == kExitOk) exitCode = kExitFindings;
            findings.push_back({{"file", file}, {"severity", SeverityName(finding.severity)}, {"id", finding.id},
                                {"path", finding.where}, {"message", finding.what}});
        }
    }
    const int errors = counts[static_cast<int>(Severity::Error)];
    const int warnings = counts[static_cast<int>(Severity::Warning)];
    const int notes = counts[static_cast<int>(Severity::Note)];
    if (format == "json") {
        const Json summary = {{"files", line.Operands().size()}, {"errors", errors}, {"warnings", warnings},
                              {"notes", notes}, {"exitCode", exitCode}};
        std::printf("%s\n", Json{{"findings", findings}, {"summary", summary}}.dump(2).c_str());
        return exitCode;
    }
    const bool several = line.Operands().size() > 1;
    for (const Json& finding : findings) {
        if (finding["id"] == "unreadable-file") continue;  // reported on standard error
        const std::string file = several ? finding["file"].get<std::string>() + ": " : "";
        std::printf("%s%s: %s: %s [%s]\n", file.c_str(), finding["severity"].get<std::string>().c_str(),
                    finding["path"].get<std::string>().c_str(), finding["message"].get<std::string>().c_str(),
                    finding["id"].get<std::string>().c_str());
    }
    auto count = [](int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); };
    if (findings.empty()) {
        std::printf("no findings\n");
    } else {
        std::printf("%s, %s, %s\n", count(errors, "error").c_str(), count(warnings, "warning").c_str(),
                    count(notes, "note").c_str());
    }
    return exitCode;
}

int SchemaCommand(const CommandLine& line) {
    return WriteOutput(line.Value("-o"), TemplateJsonSchema().dump(2) + "\n");
}

}  // namespace zemlix
