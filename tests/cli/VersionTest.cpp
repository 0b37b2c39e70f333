// zemlix-cli --version and --help.
#include <gtest/gtest.h>

#include "base/Version.h"
#include "cli/CliFixture.h"

namespace zemlix {
namespace {

using CliVersion = testing::CliFixture;

TEST_F(CliVersion, VersionAndHelpGoToStandardOutput) {
    EXPECT_EQ(Run("--version"), 0);
    EXPECT_EQ(out_, std::string("zemlix-cli ") + kVersion + "\n");
    EXPECT_EQ(err_, "");

    EXPECT_EQ(Run("--help"), 0);
    EXPECT_EQ(out_.rfind("usage: zemlix-cli COMMAND", 0), 0u);
    EXPECT_NE(out_.find("simulate FILE.ZMX"), std::string::npos);
    EXPECT_EQ(err_, "");

    // Without a command the same list is a usage error.
    EXPECT_EQ(Run(""), 1);
    EXPECT_EQ(out_, "");
    EXPECT_EQ(err_.rfind("usage: zemlix-cli COMMAND", 0), 0u);
}

}  // namespace
}  // namespace zemlix
