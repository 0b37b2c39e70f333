// zemlix-cli: the core for scripts. One line per sub-command below.
#include <cstdio>
#include <cstring>

#include "cli/Commands.h"

namespace {

using zemlix::Command;

const Command kCommands[] = {
    {"new", zemlix::NewCommand, "OUT.ZMX"},
    {"info", zemlix::InfoCommand, "FILE.ZMX"},
    {"image", zemlix::ImageCommand, "FILE.ZMX OUT.BIN"},
    {"download", zemlix::DownloadCommand, zemlix::kDownloadUsage},
    {"lookup", zemlix::LookupCommand, zemlix::kLookupUsage},
    {"receive", zemlix::ReceiveCommand, zemlix::kReceiveUsage},
    {"edit", zemlix::EditCommand, zemlix::kEditUsage},
    {"simulate", zemlix::SimulateCommand, "FILE.ZMX [--keys \"SCRIPT\"] [--at \"YYYY-MM-DD HH:MM:SS\"] [--trace]"},
};

int Usage() {
    std::fprintf(stderr, "usage: zemlix-cli COMMAND ARGS, one of:");
    const char* separator = " ";
    for (const Command& command : kCommands) {
        std::fprintf(stderr, "%s%s %s", separator, command.name, command.usage);
        separator = " | ";
    }
    std::fprintf(stderr, "\n");
    return zemlix::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
    }
    return Usage();
}
