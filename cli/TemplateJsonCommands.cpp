// export, import, diff and validate: templates kept in version control, as
// JSON twins, compared field by field and checked before a download.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/Commands.h"
#include "model/AtomicFile.h"
#include "model/TemplateCheck.h"
#include "model/TemplateDiff.h"
#include "model/TemplateFile.h"
#include "model/TemplateJson.h"

namespace zemlix {

namespace {

// One input file and an optional "-o OUT", in any order.
struct InOut {
    std::string in;
    std::string out;  // empty: standard output
};

bool ParseInOut(int argc, char** argv, InOut& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc && args.out.empty()) {
            args.out = argv[++i];
        } else if (!a.empty() && a[0] != '-' && args.in.empty()) {
            args.in = a;
        } else {
            return false;
        }
    }
    return !args.in.empty();
}

int WriteOutput(const std::string& path, const std::string& bytes) {
    if (path.empty()) {
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
        return ok ? kExitOk : Fail(kExitFile, "standard output cannot be written");
    }
    std::string error;
    if (!WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error)) {
        return Fail(kExitFile, error);
    }
    return kExitOk;
}

}  // namespace

int ExportCommand(int argc, char** argv) {
    InOut args;
    if (!ParseInOut(argc, argv, args)) return UsageOf("export", kExportUsage);
    TemplateStore store;
    if (const int code = LoadTemplateForCommand(store, args.in)) return code;
    return WriteOutput(args.out, TemplateToJson(store.tmpl).dump(2) + "\n");
}

int ImportCommand(int argc, char** argv) {
    InOut args;
    if (!ParseInOut(argc, argv, args)) return UsageOf("import", kImportUsage);
    std::ifstream in(args.in, std::ios::binary);
    if (!in.is_open()) return Fail(kExitFile, args.in + ": cannot be opened");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(kExitFile, args.in + ": cannot be read");
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library's message without its exception tag.
        const std::string what = e.what();
        const size_t tag = what.find("] ");
        return Fail(kExitFormat, args.in + ": not JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
    }
    Template t{};
    const JsonImportResult result = TemplateFromJson(json, t);
    if (!result.ok) return Fail(kExitFormat, args.in + ": " + result.error);
    const std::vector<uint8_t> bytes = SerialiseTemplate(t);
    return WriteOutput(args.out, std::string(bytes.begin(), bytes.end()));
}

int DiffCommand(int argc, char** argv) {
    // As diff(1): 1 when the templates differ, 2 for any trouble, usage included.
    constexpr int kDiffer = 1;
    constexpr int kTrouble = 2;
    if (argc != 3) {
        UsageOf("diff", kDiffUsage);
        return kTrouble;
    }
    TemplateStore a, b;
    if (LoadTemplateForCommand(a, argv[1]) != kExitOk || LoadTemplateForCommand(b, argv[2]) != kExitOk) return kTrouble;
    const std::vector<std::string> lines = DiffTemplates(a.tmpl, b.tmpl);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return lines.empty() ? kExitOk : kDiffer;
}

int ValidateCommand(int argc, char** argv) {
    if (argc != 2) return UsageOf("validate", kValidateUsage);
    TemplateStore store;
    if (const int code = LoadTemplateForCommand(store, argv[1])) return code;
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
