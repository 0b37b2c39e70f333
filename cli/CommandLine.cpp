/*
 * Parses zemlix-cli arguments against a table of SubCommand entries. The first word selects
 * program help, --version, the --complete query or a sub-command. The remaining words are split
 * into operands and options, checked, and handed to the sub-command's run function as a
 * CommandLine. OperandsOf reads the operand names from the entry's text, and both the parser and
 * the completion use it. Usage errors go to standard error with a pointer to the matching --help
 * and return the command's usageExit.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace zemlix {

namespace {

constexpr const char* kProgram = "zemlix-cli";

bool AsksForHelp(const std::string& word) { return word == "--help" || word == "-h"; }

// The words of `operands`, with whether each may be left out ("[OUT]")
// and whether the last one may be given again ("FILE.ZMX...").
struct Operand {
    std::string name;
    bool optional;
    bool repeats = false;
};

std::vector<Operand> OperandsOf(const SubCommand& command) {
    std::vector<Operand> operands;
    const std::string text = command.operands ? command.operands : "";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        if (!word.empty()) {
            // Brackets are stripped before the dots are checked, so "[FILE...]" is both optional
            // and repeating, with the name "FILE".
            const bool optional = word.front() == '[' && word.back() == ']';
            if (optional) word = word.substr(1, word.size() - 2);
            const bool repeats = word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0;
            if (repeats) word.resize(word.size() - 3);
            operands.push_back({word, optional, repeats});
        }
        // Runs of spaces produce empty words, and those are skipped.
        start = end + 1;
    }
    return operands;
}

// Only exact names match, so a "--port=X" form is reported as an unknown option.
const OptionSpec* FindOption(const SubCommand& command, const std::string& name) {
    for (const OptionSpec& option : command.options)
        if (name == option.name) return &option;
    return nullptr;
}

const SubCommand* FindCommand(const std::vector<SubCommand>& commands, const std::string& name) {
    for (const SubCommand& command : commands)
        if (name == command.name) return &command;
    return nullptr;
}

// The message, then where help is; returns `code`.
int UsageFailure(const std::string& message, const std::string& helpArguments, int code) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    std::fprintf(stderr, "Try '%s %s' for more information.\n", kProgram, helpArguments.c_str());
    return code;
}

// "NAME VALUE" of an option as a usage line and --help show it.
std::string OptionText(const OptionSpec& option) {
    return option.value ? std::string(option.name) + " " + option.value : option.name;
}

// Lines of two columns, the second aligned.
void PrintColumns(const std::vector<std::pair<std::string, std::string>>& rows) {
    // The first column is padded to its longest entry, with two spaces before the second column.
    size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    for (const auto& row : rows)
        std::printf("  %-*s  %s\n", static_cast<int>(width), row.first.c_str(), row.second.c_str());
}

// Required options are listed bare and the others in brackets, after the operands; for example,
// "usage: zemlix-cli x IN --port PORT [-q]".
std::string UsageLine(const SubCommand& command) {
    std::string line = std::string("usage: ") + kProgram + " " + command.name;
    if (command.operands && *command.operands) line += std::string(" ") + command.operands;
    for (const OptionSpec& option : command.options)
        line += option.required ? " " + OptionText(option) : " [" + OptionText(option) + "]";
    return line;
}

int CommandHelp(const SubCommand& command) {
    std::string summary = command.summary;
    // The one-line summary is reused as a sentence, with its first letter upper-cased and a full
    // stop appended.
    if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    std::printf("%s\n\n%s.\n\nOptions:\n", UsageLine(command).c_str(), summary.c_str());
    std::vector<std::pair<std::string, std::string>> rows;
    for (const OptionSpec& option : command.options)
        rows.emplace_back(OptionText(option), std::string(option.help) + (option.required ? " (required)" : ""));
    rows.emplace_back("-h, --help", "this help");
    PrintColumns(rows);
    return kExitOk;
}

int ProgramHelp(const std::vector<SubCommand>& commands, const char* epilogue) {
    std::printf("usage: %s COMMAND [ARGUMENTS]\n\n", kProgram);
    std::printf("The Kestravon T650 templates and transfers for scripts.\n\nCommands:\n");
    std::vector<std::pair<std::string, std::string>> rows;
    for (const SubCommand& command : commands) rows.emplace_back(command.name, command.summary);
    PrintColumns(rows);
    std::printf("\nOptions:\n");
    PrintColumns({{"-h, --help", "this list; COMMAND --help lists the options of a command"},
                  {"--version", "the version"}});
    if (epilogue) std::printf("\n%s", epilogue);
    return kExitOk;
}

// What the completion offers for a word named `name` (an operand or an
// option's value): ":file EXT", ":file", ":port" or nothing.
void PrintValueKind(const std::string& name) {
    // Only the part before a '|' counts, so "PORT|PATH" offers ports. A dot with text after it
    // gives that extension ("FILE.ZMX" gives ":file ZMX"). A name containing PATH or FILE without
    // such a dot offers any file, and other names print nothing.
    const std::string word = name.substr(0, name.find('|'));
    if (word == "PORT") {
        std::printf(":port\n");
        return;
    }
    const size_t dot = word.rfind('.');
    if (dot != std::string::npos && dot + 1 < word.size()) {
        std::printf(":file %s\n", word.substr(dot + 1).c_str());
    } else if (word.find("PATH") != std::string::npos || word.find("FILE") != std::string::npos) {
        std::printf(":file\n");
    }
}

// The candidates for the word after `words` (the words typed after the
// program's name): one a line, or a line ":file EXT", ":file" or ":port"
// that the completion script turns into file or port names.
int Complete(const std::vector<SubCommand>& commands, const std::vector<std::string>& words) {
    // With no words typed yet, every command and the two program options are offered.
    if (words.empty()) {
        for (const SubCommand& command : commands) std::printf("%s\n", command.name);
        std::printf("--help\n--version\n");
        return kExitOk;
    }
    const SubCommand* command = FindCommand(commands, words[0]);
    // An unknown command gets no candidates.
    if (!command) return kExitOk;
    size_t operands = 0;
    bool optionsEnded = false;
    std::vector<std::string> given;
    // The words are replayed the way RunSubCommand reads them, counting operands and noting each
    // option given.
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        const OptionSpec* option = optionsEnded ? nullptr : FindOption(*command, word);
        if (option) {
            given.push_back(word);
            if (!option->value) continue;
            // A value-taking option as the last word means its value is what is being completed,
            // so only its kind is printed.
            if (i + 1 == words.size()) {
                PrintValueKind(option->value);
                return kExitOk;
            }
            // A value-taking option that is not last skips its value word, so that word is not
            // counted as an operand.
            ++i;
        } else if (word == "--" && !optionsEnded) {
            optionsEnded = true;
        } else if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
            ++operands;
        }
    }
    // After "--" no options are offered. Otherwise every option not yet given is offered, leaving
    // out a repeatable one already used, plus --help.
    if (!optionsEnded) {
        for (const OptionSpec& option : command->options)
            if (std::find(given.begin(), given.end(), option.name) == given.end()) std::printf("%s\n", option.name);
        std::printf("--help\n");
    }
    const std::vector<Operand> names = OperandsOf(*command);
    // Example: with operands "IN.ZMX OUT.BIN" and one operand typed, the output is ":file BIN".
    // Past the end, a repeating last name keeps offering its kind.
    if (operands < names.size()) PrintValueKind(names[operands].name);
    if (operands >= names.size() && !names.empty() && names.back().repeats) PrintValueKind(names.back().name);
    return kExitOk;
}

// The arguments after the command's name, checked against its entry; runs it.
int RunSubCommand(const SubCommand& command, const std::vector<std::string>& words) {
    const std::string help = std::string(command.name) + " --help";
    auto fail = [&](const std::string& message) { return UsageFailure(message, help, command.usageExit); };
    std::vector<std::string> operands;
    std::map<std::string, std::string> options;
    std::vector<std::pair<std::string, std::string>> given;
    // The first fault is reported after the whole line is read: a --help
    // after it still gets the help.
    std::string fault;
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-", an empty word, any word not starting with '-', and every word after "--" are
        // operands.
        if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
            operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // A --help reached as a word returns the help before any recorded fault is reported; one
        // taken as an option's value never reaches this test.
        if (AsksForHelp(word)) return CommandHelp(command);
        const OptionSpec* option = FindOption(command, word);
        std::string problem;
        if (!option) problem = "unknown option " + word;
        else if (options.count(word) && !option->repeatable) problem = word + " is given twice";
        else if (option->value && i + 1 == words.size()) problem = word + " needs " + option->value;
        else {
            // A value-taking option consumes the next word whatever it looks like, so "--out -x"
            // gives "-x" as the value.
            given.emplace_back(word, option->value ? words[++i] : "");
            // emplace keeps the first value of a repeated option, so Value returns the first one
            // and Values returns all of them.
            options.emplace(word, given.back().second);
        }
        if (fault.empty()) fault = problem;
    }
    if (!fault.empty()) return fail(fault);
    const std::vector<Operand> names = OperandsOf(command);
    // The first missing operand that is not optional is named; for example, with operands "IN OUT"
    // and one word given, the message is "x needs OUT".
    for (size_t i = operands.size(); i < names.size(); ++i)
        if (!names[i].optional) return fail(std::string(command.name) + " needs " + names[i].name);
    const bool repeats = !names.empty() && names.back().repeats;
    // Extra words fail only when the last name does not repeat, and the first extra word is named.
    if (operands.size() > names.size() && !repeats) return fail("unexpected argument " + operands[names.size()]);
    // Required options are checked after the operands, so an operand error is reported first.
    for (const OptionSpec& option : command.options)
        if (option.required && !options.count(option.name))
            return fail(std::string(command.name) + " needs " + option.name);
    // The CommandLine keeps a reference to the table entry, so the table must outlive run.
    return command.run(CommandLine(command, std::move(operands), std::move(options), std::move(given)));
}

}  // namespace

CommandLine::CommandLine(const SubCommand& command, std::vector<std::string> operands,
                         std::map<std::string, std::string> options,
                         std::vector<std::pair<std::string, std::string>> given)
    : command_(command), operands_(std::move(operands)), options_(std::move(options)), given_(std::move(given)) {}

// given_ is scanned in order, so values come back as they were typed; a switch yields one empty
// string per occurrence.
std::vector<std::string> CommandLine::Values(const std::string& option) const {
    std::vector<std::string> values;
    for (const auto& [name, value] : given_)
        if (name == option) values.push_back(value);
    return values;
}

// A switch that was given returns an empty string here, not the fallback.
std::string CommandLine::Value(const std::string& option, const std::string& fallback) const {
    const auto found = options_.find(option);
    return found == options_.end() ? fallback : found->second;
}

int CommandLine::UsageError(const std::string& message) const {
    return UsageFailure(message, std::string(command_.name) + " --help", command_.usageExit);
}

int RunCommandLine(const std::vector<SubCommand>& commands, const char* version, const char* epilogue, int argc,
                   char** argv) {
    // argv[0] is skipped; every other word is copied.
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) return UsageFailure("a command is needed", "--help", kExitUsage);
    const std::string& first = words[0];
    if (AsksForHelp(first)) return ProgramHelp(commands, epilogue);
    if (first == "--version") {
        std::printf("%s %s\n", kProgram, version);
        return kExitOk;
    }
    // Not in the help: the shell completion's question.
    if (first == "--complete") return Complete(commands, {words.begin() + 1, words.end()});
    if (const SubCommand* command = FindCommand(commands, first))
        return RunSubCommand(*command, {words.begin() + 1, words.end()});
    // An unrecognised first word starting with '-' is reported as an option; anything else is
    // reported as a command.
    if (!first.empty() && first[0] == '-') return UsageFailure("unknown option " + first, "--help", kExitUsage);
    return UsageFailure("unknown command " + first, "--help", kExitUsage);
}

}  // namespace zemlix
