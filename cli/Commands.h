#pragma once
// The sub-commands of zemlix-cli. Each takes its checked command line
// (cli/CommandLine.h; its options are listed in cli/main.cpp) and returns
// the exit code.
#include <string>

#include "base/Clock.h"
#include "cli/CommandLine.h"
#include "model/Template.h"

namespace zemlix {

// Exit codes shared by every sub-command, besides kExitOk and kExitUsage.
constexpr int kExitFile = 2;       // a file that cannot be opened or written
constexpr int kExitFormat = 3;     // a file whose format is refused
constexpr int kExitFindings = 7;   // validate found an error (or a warning with --strict)

// "zemlix-cli: " + message on standard error; returns `code`.
int Fail(int code, const std::string& message);

// The exit code of a file written: 2 with `error` reported when it was not,
// else 0, with `warning` shown when there is one.
int WriteOutcome(bool ok, const std::string& error, const std::string& warning);

// As Open does: a new template, then file `path` over it. A file that cannot
// be opened or is refused is reported; the result is the exit code.
int LoadTemplateForCommand(TemplateStore& store, const std::string& path);
// The same, with what went wrong in `trouble` instead of on standard error.
int LoadTemplateQuietly(TemplateStore& store, const std::string& path, std::string& trouble);

int NewCommand(const CommandLine& line);
int InfoCommand(const CommandLine& line);
int ImageCommand(const CommandLine& line);
int SimulateCommand(const CommandLine& line);
// --at of simulate and render: "YYYY-MM-DD HH:MM:SS", a date that exists.
bool ParseAtOption(const std::string& text, LocalTime& out);
// The picture of every screen of the application (cli/RenderCommand.cpp).
int RenderCommand(const CommandLine& line);
// The editor sheet driven by a script (cli/EditCommand.cpp).
int EditCommand(const CommandLine& line);

// The JSON twin of a template, the field-level diff and the check before a
// download (cli/TemplateJsonCommands.cpp). diff exits as diff(1) does.
int ExportCommand(const CommandLine& line);
int ImportCommand(const CommandLine& line);
int DiffCommand(const CommandLine& line);
int ValidateCommand(const CommandLine& line);
// The JSON Schema of the twin.
int SchemaCommand(const CommandLine& line);

// The transfers (cli/LinkCommands.cpp). Further exit codes: 4 no record came,
// 5 the receipt broke off, 6 a failed download or port.
int DownloadCommand(const CommandLine& line);
int LookupCommand(const CommandLine& line);
int ReceiveCommand(const CommandLine& line);
// The serial ports present (cli/PortsCommand.cpp).
int PortsCommand(const CommandLine& line);

// A received data file as CSV or JSON lines (cli/RecordsCommand.cpp).
int RecordsCommand(const CommandLine& line);

}  // namespace zemlix
