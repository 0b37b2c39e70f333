#pragma once
// The sub-commands of zemlix-cli. Each takes the arguments after the program
// name (argv[0] is the sub-command's own name) and returns the exit code.

#include <string>

#include "model/Template.h"

namespace zemlix {

// Exit codes shared by every sub-command.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;      // wrong usage
constexpr int kExitFile = 2;       // a file that cannot be opened or written
constexpr int kExitFormat = 3;     // a file whose format is refused

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;  // the arguments, shown after "zemlix-cli NAME"
};

// Prints "zemlix-cli: MESSAGE" and returns `code`.
int Fail(int code, const std::string& message);
// As the program does at New: the reader settings first, then the rest.
void ResetStore(TemplateStore& store);
// As Open does: reset, then the file over the Template; a message and exit
// code 2 or 3 when it cannot be opened or its format is refused.
int LoadTemplateArgument(TemplateStore& store, const std::string& path);

int NewCommand(int argc, char** argv);
int InfoCommand(int argc, char** argv);
int ImageCommand(int argc, char** argv);
int SimulateCommand(int argc, char** argv);
// The editor sheet driven by a script (cli/EditCommand.cpp).
inline constexpr const char* kEditUsage =
    "FILE.ZMX|- (--script SCRIPT | --script-file PATH) [-o OUT.ZMX] [--state]";
int EditCommand(int argc, char** argv);

// The transfers (cli/LinkCommands.cpp). Further exit codes: 4 no record came,
// 5 the receipt broke off, 6 a failed download or port.
inline constexpr const char* kDownloadUsage = "FILE.ZMX --port PORT [--irda] [--speed BPS] [--retries N]";
inline constexpr const char* kLookupUsage = "FILE.TXT --port PORT [--irda] [--speed BPS] [--retries N]";
inline constexpr const char* kReceiveUsage = "OUT.TXT --port PORT [--irda] [--speed BPS]";
int DownloadCommand(int argc, char** argv);
int LookupCommand(int argc, char** argv);
int ReceiveCommand(int argc, char** argv);

}  // namespace zemlix
