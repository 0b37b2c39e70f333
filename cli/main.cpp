// zemlix-cli: the core for scripts. One line per sub-command below.
#include <cstdio>
#include <cstring>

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

int Usage() {
    std::fprintf(stderr, "usage: zemlix-cli COMMAND ARGS, one of:");
    const char* separator = " ";
    for (const SubCommand& command : kCommands) {
        std::fprintf(stderr, "%s%s %s", separator, command.name, command.usage);
        separator = " | ";
    }
    std::fprintf(stderr, "\n");
    return zemlix::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const SubCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
    }
    return Usage();
}
