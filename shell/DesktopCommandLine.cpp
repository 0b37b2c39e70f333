/*
 * Turns the program arguments into one action, together with an error text or the template path.
 * The first loop looks only for help and version before "--". The second loop sorts each argument
 * into option end, rejected option or file name. The single file is then made absolute.
 */
#include "shell/DesktopCommandLine.h"

#include <filesystem>

namespace zemlix {

DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& args) {
    DesktopCommandLine result;
    for (const std::string& arg : args) {
        if (arg == "--") break;
        // Help returns at once, so it wins over a --version placed before or after it.
        if (arg == "--help" || arg == "-h") {
            result.action = DesktopAction::Help;
            return result;
        }
        if (arg == "--version") result.action = DesktopAction::Version;
    }
    // Version is returned only after the whole scan, so a later --help still wins.
    if (result.action == DesktopAction::Version) return result;

    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            result.action = DesktopAction::Wrong;
            result.error = "unknown option " + arg;
            return result;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() > 1) {
        result.action = DesktopAction::Wrong;
        result.error = "only one template can be opened";
        return result;
    }
    // The path is kept in the recent-file list, which is used from any
    // working folder.
    if (!files.empty() && !files[0].empty()) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(files[0], error);
        // When absolute() fails, the argument is kept as given.
        result.file = error ? files[0] : path.string();
    }
    return result;
}

const char* DesktopHelpText() {
    return "usage: zemlix [FILE.ZMX]\n"
           "       zemlix --help | --version\n"
           "\n"
           "Designs, simulates and downloads the templates of the Kestravon T650 terminal.\n"
           "FILE.ZMX is opened at start, as the last file is when the preferences ask for it,\n"
           "and becomes the first recent file.\n";
}

}  // namespace zemlix
