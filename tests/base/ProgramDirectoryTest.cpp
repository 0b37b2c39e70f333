#include "base/ProgramDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace zemlix {
namespace {

namespace fs = std::filesystem;

TEST(ProgramDirectory, TheBuildFolderWhenRunFromItElseTheUsersConfiguration) {
    char name[] = "/tmp/zemlix-progdir-XXXXXX";
    const fs::path root = mkdtemp(name);
    const std::string build = root.string() + "/build";
    const std::string bin = root.string() + "/usr/bin";
    fs::create_directories(build);
    fs::create_directories(bin);
    const std::string xdg = root.string() + "/xdg";
    const std::string home = root.string() + "/home";

    // Run from its build folder (named with or without the slash).
    EXPECT_EQ(ChooseProgramDirectory(build + "/", build, xdg.c_str(), home.c_str()), build + "/");
    // Installed: a writable folder (root may write anywhere) is no reason.
    EXPECT_EQ(ChooseProgramDirectory(bin + "/", build, xdg.c_str(), home.c_str()), xdg + "/zemlix/");
    EXPECT_TRUE(fs::is_directory(xdg + "/zemlix"));
    // A build folder that cannot be written is passed over too.
    fs::permissions(build, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::access(build.c_str(), W_OK) != 0) {
        EXPECT_EQ(ChooseProgramDirectory(build + "/", build, xdg.c_str(), home.c_str()), xdg + "/zemlix/");
    }
    // An unset or relative XDG_CONFIG_HOME falls back to ~/.config.
    EXPECT_EQ(ChooseProgramDirectory(bin, build, nullptr, home.c_str()), home + "/.config/zemlix/");
    EXPECT_EQ(ChooseProgramDirectory(bin, build, "rel", home.c_str()), home + "/.config/zemlix/");
    EXPECT_TRUE(fs::is_directory(home + "/.config/zemlix"));
    fs::remove_all(root);
}

TEST(ProgramDirectory, TheTestProgramsOwnDirectory) {
    const std::string dir = ExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(fs::exists(dir + "zemlix_tests"));
    // The test program runs from its build folder, which keeps the settings.
    EXPECT_EQ(ProgramDirectory(), dir);
}

}  // namespace
}  // namespace zemlix
