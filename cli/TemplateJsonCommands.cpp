// export, import, diff and validate: templates kept in version control, as
// JSON twins, compared field by field and checked before a download.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "base/FileReplacement.h"
#include "base/UserFile.h"
#include "model/TemplateCheck.h"
#include "model/TemplateDiff.h"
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

}  // namespace

int ExportCommand(const CommandLine& line) {
    TemplateStore store;
    if (const int code = LoadTemplateForCommand(store, line.Operand(0))) return code;
    return WriteOutput(line.Value("-o"), TemplateToJson(store.tmpl).dump(2) + "\n");
}

int ImportCommand(const CommandLine& line) {
    const std::string& path = line.Operand(0);
    std::string text;
    if (int error = 0; !ReadRegularFile(path, std::string::npos, text, error)) {
        return Fail(kExitFile, DescribeFileError(path, error));
    }
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library's message without its exception tag.
        const std::string what = e.what();
        const size_t tag = what.find("] ");
        return Fail(kExitFormat, path + ": not JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
    }
    Template t{};
    const JsonImportResult result = TemplateFromJson(json, t);
    if (!result.ok) return Fail(kExitFormat, path + ": " + result.error);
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
    TemplateStore store;
    if (const int code = LoadTemplateForCommand(store, line.Operand(0))) return code;
    const std::vector<Finding> findings = CheckTemplate(store.tmpl);
    for (const Finding& finding : findings) std::printf("%s: %s\n", finding.where.c_str(), finding.what.c_str());
    if (findings.empty()) {
        std::printf("no findings\n");
        return kExitOk;
    }
    std::printf("%zu finding%s\n", findings.size(), findings.size() == 1 ? "" : "s");
    return kExitFindings;
}

}  // namespace zemlix
