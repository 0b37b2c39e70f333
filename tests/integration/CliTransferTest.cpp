// zemlix-cli download, lookup and receive against tools/terminal-peer.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

// Runs zemlix-cli with standard output and error kept in `dir`.
int CliKeeping(const std::string& arguments, const std::string& dir, std::string& out, std::string& err) {
    const int status = std::system((std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli " + arguments + " >" + dir +
                                    "/out 2>" + dir + "/err")
                                       .c_str());
    out = ReadFile(dir + "/out");
    err = ReadFile(dir + "/err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CliTransfer, HelpUsageLongLookupLinesAndPortErrors) {
    std::string out, err;
    EXPECT_EQ(CliKeeping("--help", dir, out, err), 0);
    EXPECT_EQ(out.rfind("usage: zemlix-cli COMMAND", 0), 0u) << out;
    EXPECT_EQ(err, "");
    EXPECT_EQ(CliKeeping("receive", dir, out, err), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("zemlix-cli: receive needs OUT.TXT\n", 0), 0u) << err;

    std::ofstream(dir + "/LONG.TXT", std::ios::binary) << "ok\n" << std::string(258, 'x') << "\n";
    EXPECT_EQ(CliKeeping("lookup " + dir + "/LONG.TXT --port /dev/null", dir, out, err), 3);

    std::ofstream(dir + "/L.TXT", std::ios::binary) << "A\n";
    EXPECT_EQ(CliKeeping("lookup " + dir + "/L.TXT --port " + dir + "/no-such-tty", dir, out, err), 6);
    EXPECT_EQ(err, "Chyba: Nelze otevřít COM port! \n" + dir + "/no-such-tty: zařízení neexistuje\n");
    EXPECT_EQ(CliKeeping("receive " + dir + "/OUT.TXT --port " + dir + "/L.TXT", dir, out, err), 6);
    EXPECT_EQ(err, "Chyba: Nelze otevřít COM port! \n" + dir + "/L.TXT: není to sériový port\n");
}

// The line settings of a device as another program would find them.
termios LineOf(const std::string& device) {
    termios tio{};
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    tcgetattr(fd, &tio);
    close(fd);
    return tio;
}

TEST_F(CliTransfer, ASignalMidReceiptKeepsExactlyTheAcknowledgedRecords) {
    std::ofstream(dir + "/records.txt") << "a\nb\nc\nd\n";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        const std::string target = dir + "/OUT.TXT";
        std::ofstream(target) << "earlier data\r\n";
        // The terminal falls silent after three records; the receipt would
        // wait out eleven silences.
        PeerProcess peer({"--irda", "115200", "--records", dir + "/records.txt", "--break-after", "3"});
        const termios before = LineOf(peer.Device());
        const pid_t cli = fork();
        if (cli == 0) {
            const std::string program = std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli";
            freopen("/dev/null", "w", stderr);
            execl(program.c_str(), program.c_str(), "receive", target.c_str(), "--port", peer.Device().c_str(),
                  "--irda", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Waits until the three records are in the temporary file beside the target.
        bool acknowledged = false;
        for (int i = 0; i < 1000 && !acknowledged; ++i) {
            for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind(".OUT.TXT.", 0) == 0 && ReadFile(entry.path().string()) == "a\r\nb\r\nc\r\n") acknowledged = true;
            }
            if (!acknowledged) usleep(10000);
        }
        ASSERT_TRUE(acknowledged);
        kill(cli, signal);
        int status = 0;
        waitpid(cli, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(ReadFile(target), "a\r\nb\r\nc\r\n");
        const termios after = LineOf(peer.Device());
        EXPECT_EQ(after.c_lflag, before.c_lflag) << "the port's settings are given back";
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
        size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) entries += entry.path().filename().string()[0] == '.';
        EXPECT_EQ(entries, 0u) << "no temporary file is left";
    }
}

}  // namespace
}  // namespace zemlix::testing
