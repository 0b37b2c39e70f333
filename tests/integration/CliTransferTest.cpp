// zemlix-cli download, lookup and receive against tools/terminal-peer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "integration/PeerProcess.h"

namespace zemlix::testing {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Cli(const std::string& arguments) {
    const int status = std::system((std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CliTransfer : public ::testing::Test {
protected:
    std::string dir = std::string(ZEMLIX_BINARY_DIR) + "/cli-transfer-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(CliTransfer, DownloadSendsTheImageThatImageWrites) {
    ASSERT_EQ(Cli("new " + dir + "/A.ZMX"), 0);
    ASSERT_EQ(Cli("image " + dir + "/A.ZMX " + dir + "/A.BIN"), 0);
    {
        PeerProcess peer({"--cradle", "57600", "--image", dir + "/got.bin"});
        EXPECT_EQ(Cli("download " + dir + "/A.ZMX --port " + peer.Device() + " --speed 38400"), 0);
    }
    EXPECT_EQ(ReadFile(dir + "/got.bin"), ReadFile(dir + "/A.BIN"));

    PeerProcess full({"--irda", "115200", "--full-at", "0", "--full-at", "1"});
    EXPECT_EQ(Cli("download " + dir + "/A.ZMX --port " + full.Device() + " --irda --retries 1"), 6);
    EXPECT_EQ(Cli("download " + dir + "/A.ZMX --port " + full.Device() + " --speed 1234"), 1);
    EXPECT_EQ(Cli("download " + dir + "/missing.ZMX --port " + full.Device()), 2);
}

TEST_F(CliTransfer, LookupAndReceive) {
    std::ofstream(dir + "/L.TXT", std::ios::binary) << "A1;x\r\nB2\r\n";
    {
        PeerProcess peer({"--irda", "19200", "--expect", "lookup", "--lookup", dir + "/got.txt"});
        EXPECT_EQ(Cli("lookup " + dir + "/L.TXT --port " + peer.Device() + " --irda --speed 19200"), 0);
    }
    EXPECT_EQ(ReadFile(dir + "/got.txt"), "A1;x\nB2\n");

    std::ofstream(dir + "/records.txt") << "r1\nr2\n";
    {
        PeerProcess peer({"--cradle", "9600", "--records", dir + "/records.txt"});
        EXPECT_EQ(Cli("receive " + dir + "/OUT.TXT --port " + peer.Device()), 0);
    }
    EXPECT_EQ(ReadFile(dir + "/OUT.TXT"), "r1\r\nr2\r\n");

    PeerProcess refusing({"--irda", "115200", "--read-reply", "9:NAK"});
    EXPECT_EQ(Cli("receive " + dir + "/NONE.TXT --port " + refusing.Device() + " --irda"), 4);
    EXPECT_FALSE(std::filesystem::exists(dir + "/NONE.TXT"));
    EXPECT_EQ(Cli("receive " + dir + " --port " + refusing.Device() + " --irda"), 2) << "a folder as the target";
}

}  // namespace
}  // namespace zemlix::testing
