/*
 * Checks ParseDesktopCommandLine against a table of argument lists, each paired with the action
 * and file it must produce. A relative file name is expected to come back joined to the current
 * directory. Unknown options, a second file and leftover window-system options all give Wrong. The
 * last check ties the two outcomes together: an error text is present exactly when the action is
 * Wrong, and absent for every other case.
 */
#include "shell/DesktopCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zemlix {
namespace {

TEST(DesktopCommandLine, Cases) {
    // Taken once before the loop, so every relative case is compared against the same directory,
    // e.g. "sub/SKLAD.ZMX" must come back as here + "/sub/SKLAD.ZMX".
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        std::vector<std::string> args;
        DesktopAction action;
        std::string file;
    };
    const Case cases[] = {
        {{}, DesktopAction::Run, ""},
        {{"/data/SKLAD.ZMX"}, DesktopAction::Run, "/data/SKLAD.ZMX"},
        {{"sub/SKLAD.ZMX"}, DesktopAction::Run, here + "/sub/SKLAD.ZMX"},
        {{"--", "--help"}, DesktopAction::Run, here + "/--help"},
        {{"-"}, DesktopAction::Run, here + "/-"},
        {{"--help"}, DesktopAction::Help, ""},
        {{"-h"}, DesktopAction::Help, ""},
        {{"--version"}, DesktopAction::Version, ""},
        // Before the window system has taken its options out, they must
        // not hide a request for help or the version.
        {{"-platform", "offscreen", "--version"}, DesktopAction::Version, ""},
        {{"--version", "--help"}, DesktopAction::Help, ""},
        {{"-platform", "offscreen"}, DesktopAction::Wrong, ""},
        {{"--bogus", "a.ZMX"}, DesktopAction::Wrong, ""},
        {{"a.ZMX", "b.ZMX"}, DesktopAction::Wrong, ""},
    };
    for (const Case& c : cases) {
        // Each case is parsed on its own; the printed argument list is attached to every failed
        // expectation so the failing row can be found in the table.
        const DesktopCommandLine parsed = ParseDesktopCommandLine(c.args);
        const std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(parsed.action, c.action) << shown;
        EXPECT_EQ(parsed.file, c.file) << shown;
        EXPECT_EQ(parsed.error.empty(), c.action != DesktopAction::Wrong) << shown;
    }
}

}  // namespace
}  // namespace zemlix
