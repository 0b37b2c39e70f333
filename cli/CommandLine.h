#pragma once
// The command line of zemlix-cli: the table of sub-commands (cli/main.cpp)
// drives the parsing of their arguments, the --help texts, the usage errors
// and the candidates the shell completion asks for with --complete.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zemlix {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;  // wrong usage

// One option of a sub-command: a line of its --help.
struct OptionSpec {
    const char* name;   // "--port", "-o"
    const char* value;  // what follows it ("PORT"); nullptr for a switch
    const char* help;   // one line
    bool required = false;
    bool repeatable = false;  // may be given more than once (Values)
};

class CommandLine;

// One sub-command. `operands` names the words that are not options, in
// order ("FILE.ZMX OUT.BIN"); a name in brackets may be left out, and the
// last name may end in "..." for one or more words of its kind. The names
// and option values also tell the completion what to offer: a name ending in
// .ZMX, .json or .TXT files of that kind, PORT serial ports, PATH or a name
// with another extension any file.
struct SubCommand {
    const char* name;
    int (*run)(const CommandLine& line);
    const char* operands;
    const char* summary;  // one line for the list of commands
    std::vector<OptionSpec> options;
    int usageExit = kExitUsage;
};

// The arguments given to one sub-command, checked against its entry.
class CommandLine {
public:
    CommandLine(const SubCommand& command, std::vector<std::string> operands,
                std::map<std::string, std::string> options,
                std::vector<std::pair<std::string, std::string>> given = {});

    const SubCommand& Command() const { return command_; }
    const std::vector<std::string>& Operands() const { return operands_; }
    const std::string& Operand(size_t index) const { return operands_[index]; }
    bool Has(const std::string& option) const { return options_.count(option) != 0; }
    // The value of an option given with one; `fallback` when it was not given.
    std::string Value(const std::string& option, const std::string& fallback = "") const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> Values(const std::string& option) const;

    // A usage error found by the sub-command itself: the message, then the
    // way to its help, on standard error; returns the command's usage exit code.
    int UsageError(const std::string& message) const;

private:
    const SubCommand& command_;
    std::vector<std::string> operands_;
    std::map<std::string, std::string> options_;
    std::vector<std::pair<std::string, std::string>> given_;  // every option with its value, in order
};

// Runs zemlix-cli with its table: --help, --version, --complete, the
// parsing of a sub-command's arguments and the sub-command. --version
// prints `version`; `epilogue` ends the list of commands.
int RunCommandLine(const std::vector<SubCommand>& commands, const char* version, const char* epilogue, int argc,
                   char** argv);

}  // namespace zemlix
