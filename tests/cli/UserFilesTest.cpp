// Every command that reads a file the user names refuses what is not a
// regular file, with the path and the reason, instead of blocking on it.
#include <sys/stat.h>

#include "cli/CliFixture.h"

namespace zemlix::testing {
namespace {

class UserFiles : public CliFixture {};

TEST_F(UserFiles, EveryReaderRefusesAFifoAFolderAndADevice) {
    ASSERT_EQ(mkfifo(Path("FIFO").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(Path("FOLDER").c_str(), 0700), 0);
    const char* commands[] = {
        "info %s",
        "export %s",
        "image %s OUT.BIN",
        "simulate %s",
        "download %s --port /dev/null",
        "lookup %s --port /dev/null",
        "import %s",
        "edit - --script-file %s",
    };
    const struct {
        std::string path;
        std::string reason;
    } inputs[] = {
        {Path("FIFO"), "není to obyčejný soubor (roura, zařízení nebo soket)"},
        {"/dev/null", "není to obyčejný soubor (roura, zařízení nebo soket)"},
        {Path("FOLDER"), "je to složka"},
        {Path("MISSING"), "soubor nebo složka neexistuje"},
    };
    for (const char* command : commands) {
        for (const auto& input : inputs) {
            char arguments[512];
            std::snprintf(arguments, sizeof arguments, command, input.path.c_str());
            SCOPED_TRACE(arguments);
            EXPECT_EQ(Run(arguments), 2);
            EXPECT_NE(err_.find(input.path + ": " + input.reason), std::string::npos) << err_;
        }
    }
}

}  // namespace
}  // namespace zemlix::testing
