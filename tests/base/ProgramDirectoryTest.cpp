#include "base/ProgramDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zemlix {
namespace {

namespace fs = std::filesystem;

TEST(ProgramDirectory, ExecutableDirectoryWhenWritableElseTheUsersConfiguration) {
    char name[] = "/tmp/zemlix-progdir-XXXXXX";
    const fs::path root = mkdtemp(name);
    const std::string exeDir = root.string() + "/bin";
    fs::create_directory(exeDir);
    const std::string missing = root.string() + "/no-such-bin/";
    const std::string xdg = root.string() + "/xdg";
    const std::string home = root.string() + "/home";

    EXPECT_EQ(ChooseProgramDirectory(exeDir, xdg.c_str(), home.c_str()), exeDir + "/");
    EXPECT_EQ(ChooseProgramDirectory(missing, xdg.c_str(), home.c_str()), xdg + "/zemlix/");
    EXPECT_TRUE(fs::is_directory(xdg + "/zemlix"));
    // An unset or relative XDG_CONFIG_HOME falls back to ~/.config.
    EXPECT_EQ(ChooseProgramDirectory(missing, nullptr, home.c_str()), home + "/.config/zemlix/");
    EXPECT_EQ(ChooseProgramDirectory(missing, "rel", home.c_str()), home + "/.config/zemlix/");
    EXPECT_TRUE(fs::is_directory(home + "/.config/zemlix"));
    fs::remove_all(root);
}

TEST(ProgramDirectory, TheTestProgramsOwnDirectory) {
    const std::string dir = ExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(fs::exists(dir + "zemlix_tests"));
}

}  // namespace
}  // namespace zemlix
