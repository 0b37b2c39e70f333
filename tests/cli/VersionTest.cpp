// zemlix-cli --version.
#include <gtest/gtest.h>

#include "base/Version.h"
#include "cli/CliFixture.h"

namespace zemlix {
namespace {

using CliVersion = testing::CliFixture;

TEST_F(CliVersion, VersionGoesToStandardOutput) {
    EXPECT_EQ(Run("--version"), 0);
    EXPECT_EQ(out_, std::string("zemlix-cli ") + kVersion + "\n");
    EXPECT_EQ(err_, "");
}

}  // namespace
}  // namespace zemlix
