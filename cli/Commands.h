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
constexpr int kExitFindings = 7;   // validate found something

struct SubCommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;  // the arguments, shown after "zemlix-cli NAME"
};

// "zemlix-cli: " + message on standard error; returns `code`.
int Fail(int code, const std::string& message);

// "usage: zemlix-cli COMMAND ARGUMENTS" on standard error; returns kExitUsage.
int UsageOf(const char* command, const char* arguments);

// As Open does: a new template, then file `path` over it. A file that cannot
// be opened or is refused is reported; the result is the exit code.
int LoadTemplateForCommand(TemplateStore& store, const std::string& path);

inline constexpr const char* kNewUsage = "OUT.ZMX";
inline constexpr const char* kInfoUsage = "FILE.ZMX";
inline constexpr const char* kImageUsage = "FILE.ZMX OUT.BIN";
inline constexpr const char* kSimulateUsage = "FILE.ZMX [--keys \"SCRIPT\"] [--at \"YYYY-MM-DD HH:MM:SS\"] [--trace]";

int NewCommand(int argc, char** argv);
int InfoCommand(int argc, char** argv);
int ImageCommand(int argc, char** argv);
int SimulateCommand(int argc, char** argv);
// The editor sheet driven by a script (cli/EditCommand.cpp).
inline constexpr const char* kEditUsage =
    "FILE.ZMX|- (--script SCRIPT | --script-file PATH) [-o OUT.ZMX] [--state]";
int EditCommand(int argc, char** argv);

// The JSON twin of a template, the field-level diff and the check before a
// download (cli/TemplateJsonCommands.cpp). diff exits as diff(1) does.
inline constexpr const char* kExportUsage = "FILE.ZMX [-o OUT.json]";
inline constexpr const char* kImportUsage = "IN.json [-o OUT.ZMX]";
inline constexpr const char* kDiffUsage = "A.ZMX B.ZMX";
inline constexpr const char* kValidateUsage = "FILE.ZMX";
int ExportCommand(int argc, char** argv);
int ImportCommand(int argc, char** argv);
int DiffCommand(int argc, char** argv);
int ValidateCommand(int argc, char** argv);

// The transfers (cli/LinkCommands.cpp). Further exit codes: 4 no record came,
// 5 the receipt broke off, 6 a failed download or port.
inline constexpr const char* kDownloadUsage = "FILE.ZMX --port PORT [--irda] [--speed BPS] [--retries N]";
inline constexpr const char* kLookupUsage = "FILE.TXT --port PORT [--irda] [--speed BPS] [--retries N]";
inline constexpr const char* kReceiveUsage = "OUT.TXT --port PORT [--irda] [--speed BPS]";
int DownloadCommand(int argc, char** argv);
int LookupCommand(int argc, char** argv);
int ReceiveCommand(int argc, char** argv);

}  // namespace zemlix
