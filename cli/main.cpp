// zemlix-cli: the core for scripts. One line per sub-command below.
#include <cstdio>
#include <cstring>

#include "base/Version.h"
#include "cli/Commands.h"

namespace {

using zemlix::SubCommand;

const SubCommand kCommands[] = {
    {"new", zemlix::NewCommand, zemlix::kNewUsage},
    {"info", zemlix::InfoCommand, zemlix::kInfoUsage},
    {"image", zemlix::ImageCommand, zemlix::kImageUsage},
    {"download", zemlix::DownloadCommand, zemlix::kDownloadUsage},
    {"lookup", zemlix::LookupCommand, zemlix::kLookupUsage},
    {"receive", zemlix::ReceiveCommand, zemlix::kReceiveUsage},
    {"edit", zemlix::EditCommand, zemlix::kEditUsage},
    {"export", zemlix::ExportCommand, zemlix::kExportUsage},
    {"import", zemlix::ImportCommand, zemlix::kImportUsage},
    {"diff", zemlix::DiffCommand, zemlix::kDiffUsage},
    {"validate", zemlix::ValidateCommand, zemlix::kValidateUsage},
    {"simulate", zemlix::SimulateCommand, zemlix::kSimulateUsage},
};

// The list of sub-commands: on standard error after a wrong call, on
// standard output when asked for with --help.
int Usage(std::FILE* out, int code) {
    std::fprintf(out, "usage: zemlix-cli COMMAND ARGS, one of:");
    const char* separator = " ";
    for (const SubCommand& command : kCommands) {
        std::fprintf(out, "%s%s %s", separator, command.name, command.usage);
        separator = " | ";
    }
    std::fprintf(out, " | --help | --version\n");
    return code;
}

int Usage() { return Usage(stderr, zemlix::kExitUsage); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (std::strcmp(argv[1], "--help") == 0) return Usage(stdout, zemlix::kExitOk);
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("zemlix-cli %s\n", zemlix::kVersion);
        return zemlix::kExitOk;
    }
    for (const SubCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
    }
    return Usage();
}
