// zemlix-cli's help texts, usage errors and operands, as a script sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/CliFixture.h"

namespace zemlix {
namespace {

using CommandLineTest = testing::CliFixture;

// Splits on newlines; a final newline gives no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every command must have exactly one line of its own in the help, starting with two blanks and
// its name.
TEST_F(CommandLineTest, HelpListsOneCommandALine) {
    ASSERT_EQ(Run("--help"), 0);
    EXPECT_EQ(err_, "");
    const std::vector<std::string> lines = Lines(out_);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "usage: zemlix-cli COMMAND [ARGUMENTS]");
    for (const char* command : {"new", "info", "image", "download", "lookup", "receive", "edit", "export", "import",
                                "diff", "validate", "simulate"}) {
        const std::string start = std::string("  ") + command + " ";
        int found = 0;
        for (const std::string& line : lines) {
            // rfind from position 0 is a starts-with test.
            if (line.rfind(start, 0) != 0) continue;
            ++found;
            // The character right after "  NAME " must be another blank, so the name and its
            // description are at least two blanks apart.
            EXPECT_GT(line.find_first_not_of(' ', start.size()), start.size()) << "a description follows: " << line;
        }
        EXPECT_EQ(found, 1) << command;
    }
    for (const std::string& line : lines) EXPECT_LE(line.size(), 100u) << line;
    // -h is --help; a command's help is on standard output too.
    ASSERT_EQ(Run("-h"), 0);
    // -h must print the very same lines.
    EXPECT_EQ(Lines(out_), lines);
}

// Each case's output is a usage line, then an "Options:" line, and after it exactly the listed
// options in order, one per line, with nothing following.
TEST_F(CommandLineTest, CommandHelpListsEachOptionOnItsOwnLine) {
    const struct {
        const char* arguments;
        const char* usage;
        std::vector<const char*> options;
    } cases[] = {
        {"download --help",
         "usage: zemlix-cli download FILE.ZMX [--port PORT] [--all-ports] [--irda] [--speed BPS] [--retries N]",
         {"--port PORT", "--all-ports", "--irda", "--speed BPS", "--retries N", "-h, --help"}},
        {"receive --help", "usage: zemlix-cli receive OUT.TXT|DIR/ [--port PORT] [--all-ports] [--irda] [--speed BPS] [--encoding ENCODING]",
         {"--port PORT", "--all-ports", "--irda", "--speed BPS", "--encoding ENCODING", "-h, --help"}},
        {"ports --help", "usage: zemlix-cli ports [--json] [--pty]", {"--json", "--pty", "-h, --help"}},
        // Asked for after other arguments, even wrong ones.
        {"edit x.ZMX --state --bogus -h",
         "usage: zemlix-cli edit FILE.ZMX|- [--script SCRIPT] [--script-file PATH] [-o OUT.ZMX] [--state]",
         {"--script SCRIPT", "--script-file PATH", "-o OUT.ZMX", "--state", "-h, --help"}},
        {"diff --help", "usage: zemlix-cli diff A.ZMX B.ZMX", {"-h, --help"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(Run(c.arguments), 0);
        EXPECT_EQ(err_, "");
        const std::vector<std::string> lines = Lines(out_);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.usage);
        const auto options = std::find(lines.begin(), lines.end(), "Options:");
        ASSERT_NE(options, lines.end());
        // The option lines are the last lines of the output.
        ASSERT_EQ(static_cast<size_t>(lines.end() - options - 1), c.options.size());
        for (size_t i = 0; i < c.options.size(); ++i) {
            const std::string& line = options[static_cast<long>(i) + 1];
            // Two blanks, the option, then two blanks before its description.
            EXPECT_EQ(line.rfind(std::string("  ") + c.options[i] + "  ", 0), 0u) << line;
            // Something other than blanks follows the option: the description.
            EXPECT_NE(line.find_first_not_of(' ', 2 + std::string(c.options[i]).size()), std::string::npos) << line;
        }
    }
}

// Each case is a bad command line. Stdout stays empty, stderr holds exactly the message line and a
// line pointing to the right help (the command's own help once the command is known), and the exit
// code is 1, or 2 for diff.
TEST_F(CommandLineTest, UsageErrorsSayWhatWasWrongThenWhereHelpIs) {
    const struct {
        const char* arguments;
        const char* error;
        const char* help;
        int exitCode;
    } cases[] = {
        {"", "a command is needed", "--help", 1},
        {"frobnicate", "unknown command frobnicate", "--help", 1},
        {"--speeed", "unknown option --speeed", "--help", 1},
        {"download a.ZMX --port COM1 --speeed 9600", "unknown option --speeed", "download --help", 1},
        {"download a.ZMX", "--port PORT or --all-ports is needed", "download --help", 1},
        {"download a.ZMX --port", "--port needs PORT", "download --help", 1},
        {"download a.ZMX --port COM1 --speed 1234",
         "--speed 1234: the speed is one of 115200, 57600, 38400, 19200, 9600", "download --help", 1},
        {"lookup a.TXT --port COM1 --retries x", "--retries x: a count of 0 or more", "lookup --help", 1},
        {"receive --port COM1", "receive needs OUT.TXT|DIR/", "receive --help", 1},
        {"receive a.TXT b.TXT --port COM1", "unexpected argument b.TXT", "receive --help", 1},
        {"receive a.TXT --port COM1 --retries 2", "unknown option --retries", "receive --help", 1},
        {"export a.ZMX -o x.json -o y.json", "-o is given twice", "export --help", 1},
        {"edit - --script ok --script-file s", "edit needs either --script or --script-file", "edit --help", 1},
        {"edit -", "edit needs either --script or --script-file", "edit --help", 1},
        {"simulate a.ZMX --at tomorrow", "--at wants a date and time as \"YYYY-MM-DD HH:MM:SS\"",
         "simulate --help", 1},
        {"simulate a.ZMX --keys '1 jump'", "unknown key in the script: jump", "simulate --help", 1},
        {"diff a.ZMX", "diff needs B.ZMX", "diff --help", 2},  // diff's trouble code, as diff(1)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Run(c.arguments), c.exitCode);
        EXPECT_EQ(out_, "");
        EXPECT_EQ(err_, std::string("zemlix-cli: ") + c.error + "\nTry 'zemlix-cli " + c.help +
                            "' for more information.\n");
    }
}

// new and export are given relative names, so the test works inside its temporary folder.
TEST_F(CommandLineTest, OperandsThatLookLikeOptions) {
    // "--" ends the options; "-" alone is an operand.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    // Without "--", a name starting with '-' is read as an option and rejected.
    EXPECT_EQ(Run("new -x.ZMX"), 1);
    EXPECT_EQ(Run("new -- -x.ZMX"), 0) << err_;
    EXPECT_EQ(Run("export -o a.json -- -x.ZMX"), 0) << err_;
    // Restored because the working directory belongs to the whole process, and TearDown removes
    // this folder.
    std::filesystem::current_path(cwd);
    // 18942 bytes is the size of a full template file, whether made by new or by edit.
    EXPECT_EQ(Bytes(Path("-x.ZMX")).size(), 18942u);
    EXPECT_FALSE(Text(Path("a.json")).empty());
    // "-" as the file means a new template; with -o it is written as a whole file.
    EXPECT_EQ(Run("edit - --script 'pick 601 1; ok' -o '" + Path("b.ZMX") + "'"), 0) << err_;
    EXPECT_EQ(Bytes(Path("b.ZMX")).size(), 18942u);
}

}  // namespace
}  // namespace zemlix
