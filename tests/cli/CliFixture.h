/*
 * Runs the built zemlix-cli through the shell, as a script would, inside a fresh temporary folder
 * that each test gets from mkdtemp in SetUp and loses in TearDown. Run sends stdout and stderr
 * into files in that folder and reads them back into out_ and err_, which therefore hold only the
 * latest run. The static helpers read any file as bytes or text and patch bytes in a buffer, for
 * tests that build or inspect files by hand.
 */
#pragma once
// zemlix-cli run as a script would run it, in a temporary folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zemlix::testing {

class CliFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array, and it then
        // holds the folder's path.
        char pattern[] = "/tmp/zemlix-cli-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // The path is quoted so that the shell sees it as one word.
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Exit code of zemlix-cli with the arguments; stdout into out_, stderr into err_.
    int Run(const std::string& arguments) {
        // `arguments` goes to the shell unquoted, so callers quote paths and scripts themselves
        // and the shell splits words as it would in a script.
        const std::string command = std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli " + arguments + " >'" + dir_ +
                                    "/stdout' 2>'" + dir_ + "/stderr'";
        const int status = std::system(command.c_str());
        out_ = Text(dir_ + "/stdout");
        err_ = Text(dir_ + "/stderr");
        // A run killed by a signal has no exit code and gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string Text(const std::string& path) {
        const std::vector<uint8_t> b = Bytes(path);
        return std::string(b.begin(), b.end());
    }
    // Overwrites in place; offset plus the size of `values` must not pass the end of `bytes`.
    static void Put(std::vector<uint8_t>& bytes, size_t offset, const std::vector<uint8_t>& values) {
        std::copy(values.begin(), values.end(), bytes.begin() + static_cast<long>(offset));
    }

    std::string dir_, out_, err_;
};

}  // namespace zemlix::testing
