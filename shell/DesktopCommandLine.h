#pragma once
// The desktop program's command line: `zemlix [FILE.ZMX]`, `zemlix --help`,
// `zemlix --version`. The window system's own options are taken out before
// the file is looked for, so the parse runs twice: once on everything, where
// only --help and --version count, and once on what the window system left.
#include <string>
#include <vector>

namespace zemlix {

enum class DesktopAction { Run, Help, Version, Wrong };

struct DesktopCommandLine {
    DesktopAction action = DesktopAction::Run;
    std::string file;   // Run: the template to open at start, an absolute path; empty for none
    std::string error;  // Wrong: what is wrong
};

// `args` are the arguments after the program name. --help (or -h) and
// --version win wherever they stand before "--"; after "--" every argument
// is a file name. More than one file or an unknown option is Wrong.
DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& args);

// The text --help prints.
const char* DesktopHelpText();

}  // namespace zemlix
