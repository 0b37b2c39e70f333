// zemlix-cli download, lookup and receive against tools/terminal-peer.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "integration/PeerProcess.h"
#include "link/PortDiscovery.h"
#include "link/Station.h"

namespace zemlix::testing {
namespace {

std::string ReadFile(const std::string& path) {
    // A file that can't be opened gives an empty string, since nothing is copied from the unopened
    // buffer. Later checks rely on this, comparing a missing file with "".
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Cli(const std::string& arguments) {
    // The arguments go to the shell unquoted, so paths must contain no spaces or shell characters.
    // Standard error is discarded.
    const int status = std::system((std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli " + arguments + " 2>/dev/null").c_str());
    // std::system returns a wait status here. Killing by a signal gives -1, so a crash never
    // matches any expected exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits until the terminal-peer log at `path` has the line saying the
// terminal broke off: its last record was acknowledged by then.
bool BrokeOff(const std::string& path) {
    // Up to 1000 tries 10 ms apart, so about ten seconds plus read time. The whole log is reread
    // on each try.
    for (int i = 0; i < 1000; ++i) {
        if (ReadFile(path).find("terminal: breaks off\n") != std::string::npos) return true;
        usleep(10000);
    }
    return false;
}

class CliTransfer : public ::testing::Test {
protected:
    // The folder is named after the running test, taken when the fixture is constructed, so each
    // test gets its own folder.
    std::string dir = std::string(ZEMLIX_BINARY_DIR) + "/cli-transfer-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override {
        // It is removed first, so leftovers from an earlier run can't affect this one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(CliTransfer, DownloadSendsTheImageThatImageWrites) {
    ASSERT_EQ(Cli("new " + dir + "/A.ZMX"), 0);
    ASSERT_EQ(Cli("image " + dir + "/A.ZMX " + dir + "/A.BIN"), 0);
    {
        // The braces end the peer before got.bin is compared, so the peer's copy is written by
        // then.
        PeerProcess peer({"--cradle", "57600", "--image", dir + "/got.bin"});
        EXPECT_EQ(Cli("download " + dir + "/A.ZMX --port " + peer.Device() + " --speed 38400"), 0);
    }
    EXPECT_EQ(ReadFile(dir + "/got.bin"), ReadFile(dir + "/A.BIN"));

    // The peer answers the first two exchanges as full (--full-at 0 and 1). An IrDA download with
    // one retry exits 6, --speed 1234 exits 1, and a missing template exits 2.
    PeerProcess full({"--irda", "115200", "--full-at", "0", "--full-at", "1"});
    EXPECT_EQ(Cli("download " + dir + "/A.ZMX --port " + full.Device() + " --irda --retries 1"), 6);
    EXPECT_EQ(Cli("download " + dir + "/A.ZMX --port " + full.Device() + " --speed 1234"), 1);
    EXPECT_EQ(Cli("download " + dir + "/missing.ZMX --port " + full.Device()), 2);
}

TEST_F(CliTransfer, LookupAndReceive) {
    // The lookup file has CRLF line ends, and the peer's copy has LF line ends.
    std::ofstream(dir + "/L.TXT", std::ios::binary) << "A1;x\r\nB2\r\n";
    {
        PeerProcess peer({"--irda", "19200", "--expect", "lookup", "--lookup", dir + "/got.txt"});
        EXPECT_EQ(Cli("lookup " + dir + "/L.TXT --port " + peer.Device() + " --irda --speed 19200"), 0);
    }
    EXPECT_EQ(ReadFile(dir + "/got.txt"), "A1;x\nB2\n");

    // The records arrive with LF line ends and are written to OUT.TXT with CRLF ones.
    std::ofstream(dir + "/records.txt") << "r1\nr2\n";
    {
        PeerProcess peer({"--cradle", "9600", "--records", dir + "/records.txt"});
        EXPECT_EQ(Cli("receive " + dir + "/OUT.TXT --port " + peer.Device()), 0);
    }
    EXPECT_EQ(ReadFile(dir + "/OUT.TXT"), "r1\r\nr2\r\n");

    PeerProcess refusing({"--irda", "115200", "--read-reply", "9:NAK"});
    // A peer that refuses the read makes receive exit 4 without creating the target file.
    EXPECT_EQ(Cli("receive " + dir + "/NONE.TXT --port " + refusing.Device() + " --irda"), 4);
    EXPECT_FALSE(std::filesystem::exists(dir + "/NONE.TXT"));
    // A folder named without a trailing slash is taken as a file target and refused with exit 2.
    EXPECT_EQ(Cli("receive " + dir + " --port " + refusing.Device() + " --irda"), 2) << "a folder as the target";
}

// Runs zemlix-cli with standard output and error kept in `dir`.
int CliKeeping(const std::string& arguments, const std::string& dir, std::string& out, std::string& err) {
    // Both streams go to files in `dir`, overwritten on every call, and are read back into out and
    // err.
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
    // rfind(x, 0) == 0 tests that the text starts with x.
    EXPECT_EQ(out.rfind("usage: zemlix-cli COMMAND", 0), 0u) << out;
    EXPECT_EQ(err, "");
    // Receive without a target exits 1, and the message goes only to standard error.
    EXPECT_EQ(CliKeeping("receive", dir, out, err), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("zemlix-cli: receive needs OUT.TXT|DIR/\n", 0), 0u) << err;

    std::ofstream(dir + "/LONG.TXT", std::ios::binary) << "ok\n" << std::string(258, 'x') << "\n";
    // One line of 258 characters makes lookup exit 3.
    EXPECT_EQ(CliKeeping("lookup " + dir + "/LONG.TXT --port /dev/null", dir, out, err), 3);

    std::ofstream(dir + "/L.TXT", std::ios::binary) << "A\n";
    EXPECT_EQ(CliKeeping("lookup " + dir + "/L.TXT --port " + dir + "/no-such-tty", dir, out, err), 6);
    // The missing port is named with the ports present.
    EXPECT_EQ(err.rfind("Chyba: Nelze otevřít COM port! \n" + dir + "/no-such-tty: zařízení neexistuje\n", 0), 0u) << err;
    // The ports present depend on the machine, so either ending of the message is accepted.
    EXPECT_TRUE(err.find("\nPřipojené porty: ") != std::string::npos ||
                err.find("\nNení připojen žádný sériový port.") != std::string::npos)
        << err;
    EXPECT_EQ(CliKeeping("receive " + dir + "/OUT.TXT --port " + dir + "/L.TXT", dir, out, err), 6);
    // A regular file given as the port also exits 6, but here the whole of standard error is
    // exactly these two lines, with no port list.
    EXPECT_EQ(err, "Chyba: Nelze otevřít COM port! \n" + dir + "/L.TXT: není to sériový port\n");
}

// The line settings of a device as another program would find them.
termios LineOf(const std::string& device) {
    // The settings start zeroed, so a device that fails to open gives all-zero settings. The port
    // is opened non-blocking and without becoming a controlling terminal.
    termios tio{};
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    tcgetattr(fd, &tio);
    close(fd);
    return tio;
}

TEST_F(CliTransfer, ReceiveConvertsToUtf8WhenAsked) {
    std::ofstream(dir + "/records.txt", std::ios::binary) << "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\n12,7\n";
    {
        PeerProcess peer({"--irda", "115200", "--records", dir + "/records.txt"});
        // With --encoding utf-8 the received bytes are converted to UTF-8 and the line ends to
        // CRLF.
        EXPECT_EQ(Cli("receive " + dir + "/OUT.TXT --port " + peer.Device() + " --irda --encoding utf-8"), 0);
    }
    EXPECT_EQ(ReadFile(dir + "/OUT.TXT"), "Žluťoučký kůň\r\n12,7\r\n");
    {
        PeerProcess peer({"--irda", "115200", "--records", dir + "/records.txt"});
        EXPECT_EQ(Cli("receive " + dir + "/OUT.TXT --encoding windows-1250 --port " + peer.Device() + " --irda"), 0);
    }
    // With windows-1250 the bytes are kept as sent, and only the line ends change.
    EXPECT_EQ(ReadFile(dir + "/OUT.TXT"), "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n12,7\r\n");
    // An unknown encoding name, or --encoding with no value, exits 1.
    EXPECT_EQ(Cli("receive " + dir + "/OUT.TXT --port /dev/null --encoding latin-2"), 1);
    EXPECT_EQ(Cli("receive " + dir + "/OUT.TXT --port /dev/null --encoding"), 1);
}

TEST_F(CliTransfer, RecordCountOnATerminalIsRedrawnAFewTimesASecondAndEndsAtTheTotal) {
    constexpr int kRecords = 3000;
    {
        std::ofstream records(dir + "/records.txt", std::ios::binary);
        for (int i = 0; i < kRecords; ++i) records << "4006381333931;" << i << "\n";
    }
    PeerProcess peer({"--irda", "115200", "--records", dir + "/records.txt"});
    // The standard pseudo-terminal setup gives the child a terminal path from ptsname.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    const auto start = std::chrono::steady_clock::now();
    const pid_t cli = fork();
    if (cli == 0) {
        const int slave = open(terminal.c_str(), O_RDWR | O_NOCTTY);
        // Standard error becomes the pseudo-terminal, so the program finds a terminal there and
        // draws its running count. Standard output is discarded.
        dup2(slave, STDERR_FILENO);
        freopen("/dev/null", "w", stdout);
        const std::string program = std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli";
        execl(program.c_str(), program.c_str(), "receive", (dir + "/OUT.TXT").c_str(), "--port",
              peer.Device().c_str(), "--irda", static_cast<char*>(nullptr));
        _exit(127);
    }
    // What the program draws on its terminal, read while it runs.
    std::string shown;
    int status = 0;
    // The loop keeps reading while output arrives. After a 100 ms silence or a failed read it
    // checks whether the child has exited. Once it has, one more poll round drains what remains,
    // and then the loop ends.
    for (bool ended = false;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                shown.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (ended) break;  // the terminal is closed
        }
        if (ended) break;
        ended = waitpid(cli, &status, WNOHANG) == cli;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    size_t redraws = 0;
    // Each redraw starts with a carriage return and the ANSI erase-to-end-of-line sequence, so
    // counting that four-byte prefix counts redraws.
    for (size_t at = shown.find("\r\033[K"); at != std::string::npos; at = shown.find("\r\033[K", at + 1)) ++redraws;
    EXPECT_GE(redraws, 1u);
    // One redraw is allowed per 200 ms of measured time, plus 2. A run of 1.0 s allows 5 + 2 = 7.
    EXPECT_LE(redraws, static_cast<size_t>(seconds / 0.2) + 2) << "one in 200 ms and the final count";
    const size_t last = shown.rfind("\r\033[K");
    ASSERT_NE(last, std::string::npos);
    // The text after the last prefix, up to the next CR or the end, must be the final count of
    // 3000 records.
    EXPECT_EQ(shown.substr(last + 4, shown.find('\r', last + 4) - last - 4), "Přijatá data : " + std::to_string(kRecords));
}

TEST_F(CliTransfer, ASignalMidReceiptKeepsExactlyTheAcknowledgedRecords) {
    // There are four records, and the peer stops after three. The expected file holds the first
    // three with CRLF ends, converted as the encoding asks.
    std::ofstream(dir + "/records.txt", std::ios::binary) << "a\n\x8E\nc\nd\n";
    const struct {
        const char* encoding;
        std::string kept;
    } encodings[] = {{"windows-1250", "a\r\n\x8E\r\nc\r\n"}, {"utf-8", "a\r\nŽ\r\nc\r\n"}};
    for (const auto& e : encodings) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(std::string(e.encoding) + " " + std::to_string(signal));
            const std::string target = dir + "/OUT.TXT";
            // The target starts with other contents, and they must not survive the interrupted
            // receipt.
            std::ofstream(target) << "earlier data\r\n";
            // The terminal falls silent after three records; the receipt would
            // wait out eleven silences.
            std::filesystem::remove(dir + "/peer.log");
            PeerProcess peer({"--irda", "115200", "--records", dir + "/records.txt", "--break-after", "3", "--log",
                              dir + "/peer.log"});
            // Settings read before the run let the test check that the program restores lflag,
            // iflag and output speed.
            const termios before = LineOf(peer.Device());
            const pid_t cli = fork();
            if (cli == 0) {
                const std::string program = std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli";
                freopen("/dev/null", "w", stderr);
                execl(program.c_str(), program.c_str(), "receive", target.c_str(), "--port", peer.Device().c_str(),
                      "--irda", "--encoding", e.encoding, static_cast<char*>(nullptr));
                _exit(127);
            }
            // By the time the peer logs the break-off, three records have been acknowledged, so
            // the signal comes while the receipt waits.
            ASSERT_TRUE(BrokeOff(dir + "/peer.log"));
            kill(cli, signal);
            int status = 0;
            waitpid(cli, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            // The exit code is 128 plus the signal number: SIGINT (2) gives 130, SIGTERM (15)
            // gives 143.
            EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
            EXPECT_EQ(ReadFile(target), e.kept);
            const termios after = LineOf(peer.Device());
            EXPECT_EQ(after.c_lflag, before.c_lflag) << "the port's settings are given back";
            EXPECT_EQ(after.c_iflag, before.c_iflag);
            EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
            size_t entries = 0;
            // Names starting with '.' are counted, so the check covers temporary files named that
            // way.
            for (const auto& entry : std::filesystem::directory_iterator(dir)) entries += entry.path().filename().string()[0] == '.';
            EXPECT_EQ(entries, 0u) << "no temporary file is left";
        }
    }
}

}  // namespace
}  // namespace zemlix::testing

namespace zemlix::testing {
namespace {

// The row of `port` in the results table on standard output.
std::string TableRow(const std::string& out, const std::string& port) {
    // Returns the first line that starts with the port and a space, or an empty string when there
    // is none.
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(port + " ", 0) == 0) return line;
    return std::string();
}

// The only file in `dir` whose name starts with `prefix`; empty when none or several.
std::string OnlyFile(const std::string& dir, const std::string& prefix) {
    std::string found;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found = entry.path().string();
            ++count;
        }
    }
    // With zero or several matches the result is empty, and ReadFile of "" is empty too.
    return count == 1 ? found : std::string();
}

TEST_F(CliTransfer, StationDownloadsToEveryTerminalAndNamesEachFailure) {
    ASSERT_EQ(Cli("new " + dir + "/A.ZMX"), 0);
    ASSERT_EQ(Cli("image " + dir + "/A.ZMX " + dir + "/A.BIN"), 0);
    PeerProcess good1({"--irda", "115200", "--image", dir + "/got1.bin"});
    // This peer replies with an error at block 3, and the image still arrives whole after resends.
    // Three of the five ports fail, and the overall exit is 6.
    PeerProcess good2({"--irda", "115200", "--image", dir + "/got2.bin", "--reply-at", "3:2:ERR"});
    PeerProcess hangsUp({"--irda", "115200", "--hang-up-at", "50"});
    PeerProcess silent({"--irda", "115200", "--silent"});
    PeerProcess rejects({"--irda", "115200", "--reply-at", "10:9:ERR"});
    std::string out, err;
    const int code = CliKeeping("download " + dir + "/A.ZMX --irda --port " + good1.Device() + " --port " +
                                    good2.Device() + " --port " + hangsUp.Device() + " --port " + silent.Device() +
                                    " --port " + rejects.Device(),
                                dir, out, err);
    EXPECT_EQ(code, 6) << out << err;
    EXPECT_EQ(ReadFile(dir + "/got1.bin"), ReadFile(dir + "/A.BIN"));
    EXPECT_EQ(ReadFile(dir + "/got2.bin"), ReadFile(dir + "/A.BIN"));

    EXPECT_EQ(out.rfind("Port", 0), 0u) << out;
    const std::string row1 = TableRow(out, good1.Device());
    EXPECT_NE(row1.find("hotovo"), std::string::npos) << out;
    // 200 frames of 103 bytes are 20600, leaving 7 for the greeting.
    EXPECT_NE(row1.find(" 20607 B "), std::string::npos) << "the greeting and 200 frames: " << row1;
    // 20813 - 20607 = 206, which is two extra 103-byte frames.
    EXPECT_NE(TableRow(out, good2.Device()).find(" 20813 B "), std::string::npos) << "block 3 sent three times";
    EXPECT_NE(TableRow(out, hangsUp.Device()).find("se odpojil"), std::string::npos) << out;
    EXPECT_NE(TableRow(out, silent.Device()).find("Terminál není připraven!"), std::string::npos) << out;
    EXPECT_NE(TableRow(out, rejects.Device()).find("Chyba při nahrávání!"), std::string::npos) << out;
    // Each failed port is named on standard error, and the good one is not.
    for (const PeerProcess* failed : {&hangsUp, &silent, &rejects})
        EXPECT_NE(err.find(failed->Device() + ": "), std::string::npos) << err;
    EXPECT_EQ(err.find(good1.Device() + ": "), std::string::npos) << err;
}

TEST_F(CliTransfer, StationReceivesAFilePerTerminalAndExitsWithTheWorstCode) {
    std::ofstream(dir + "/records.txt") << "r1\nr2\n";
    PeerProcess good({"--irda", "115200", "--records", dir + "/records.txt"});
    PeerProcess hangsUp({"--irda", "115200", "--records", dir + "/records.txt", "--hang-up-at", "1"});
    PeerProcess silent({"--irda", "115200", "--silent"});
    std::string out, err;
    std::filesystem::create_directories(dir + "/data");
    const int code = CliKeeping("receive " + dir + "/data/ --irda --port " + good.Device() + " --port " +
                                    hangsUp.Device() + " --port " + silent.Device(),
                                dir, out, err);
    EXPECT_EQ(code, 6) << out << err;
    // Station files are named after the port, then a dash and the date. The year begins with 2, so
    // "-2" selects the timestamped file for that port.
    auto fileOf = [&](const PeerProcess& peer) { return OnlyFile(dir + "/data", PortFileName(peer.Device()) + "-2"); };
    EXPECT_EQ(ReadFile(fileOf(good)), "r1\r\nr2\r\n");
    // The peer hangs up after one record, and that acknowledged record is kept.
    EXPECT_EQ(ReadFile(fileOf(hangsUp)), "r1\r\n") << "the record acknowledged before the hang-up is kept";
    EXPECT_EQ(fileOf(silent), "") << "no file without records";
    EXPECT_NE(TableRow(out, good.Device()).find("2 záznamů"), std::string::npos) << out;
    EXPECT_NE(TableRow(out, silent.Device()).find("0 záznamů"), std::string::npos) << out;

    // A missing folder exits 2, and --port with no value exits 1.
    EXPECT_EQ(CliKeeping("receive " + dir + "/none/ --irda --port " + good.Device(), dir, out, err), 2)
        << "the folder must exist";
    EXPECT_EQ(CliKeeping("download " + dir + "/A.ZMX --port", dir, out, err), 1);
}

// The peers stop after one and two records. One SIGINT ends every port, with exit 130, and each
// file keeps what its own terminal had acknowledged.
TEST_F(CliTransfer, CtrlCStopsEveryPortOfTheStationKeepingAcknowledgedRecords) {
    std::ofstream(dir + "/records.txt") << "a\nb\nc\n";
    PeerProcess first({"--irda", "115200", "--records", dir + "/records.txt", "--break-after", "1", "--log",
                       dir + "/first.log"});
    PeerProcess second({"--irda", "115200", "--records", dir + "/records.txt", "--break-after", "2", "--log",
                        dir + "/second.log"});
    const pid_t cli = fork();
    if (cli == 0) {
        const std::string program = std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli";
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), "receive", (dir + "/").c_str(), "--irda", "--port",
              first.Device().c_str(), "--port", second.Device().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Both terminals fall silent after their records.
    ASSERT_TRUE(BrokeOff(dir + "/first.log"));
    ASSERT_TRUE(BrokeOff(dir + "/second.log"));
    kill(cli, SIGINT);
    int status = 0;
    waitpid(cli, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(ReadFile(OnlyFile(dir, PortFileName(first.Device()) + "-2")), "a\r\n");
    EXPECT_EQ(ReadFile(OnlyFile(dir, PortFileName(second.Device()) + "-2")), "a\r\nb\r\n");
}

TEST(StationDataFile, NamedByThePortsStableNameAndTheTime) {
    LocalTime t;
    t.year = 2026, t.month = 3, t.day = 7, t.hour = 6, t.minute = 5, t.second = 9;
    // A by-id path contributes only its last component, and a target folder with or without a
    // trailing slash gives one separator. 6:05:09 becomes 060509.
    EXPECT_EQ(StationDataFile("/data/", "/dev/serial/by-id/usb-FTDI_X-if00-port0", t),
              "/data/usb-FTDI_X-if00-port0-20260307-060509.TXT");
    // /dev/pts/4 becomes "pts-4".
    EXPECT_EQ(StationDataFile("/data", "/dev/pts/4", t), "/data/pts-4-20260307-060509.TXT");
}

}  // namespace
}  // namespace zemlix::testing

namespace zemlix::testing {
namespace {

TEST_F(CliTransfer, PortsListsPseudoTerminalsOnlyWhenAsked) {
    PeerProcess peer({"--irda", "115200"});
    std::string out, err;
    ASSERT_EQ(CliKeeping("ports", dir, out, err), 0);
    // Without --pty the peer's pseudo-terminal is left out of the list.
    EXPECT_EQ(out.find(peer.Device() + " "), std::string::npos) << out;
    ASSERT_EQ(CliKeeping("ports --pty", dir, out, err), 0);
    const std::string row = TableRow(out, peer.Device());
    EXPECT_NE(row.find("Pseudoterminál"), std::string::npos) << out;
    ASSERT_EQ(CliKeeping("ports --json --pty", dir, out, err), 0);
    bool listed = false;
    for (const auto& port : nlohmann::json::parse(out))
        listed |= port["path"] == peer.Device() && port["device"] == peer.Device() && port["pseudoTerminal"] == true;
    EXPECT_TRUE(listed) << out;
    // An unknown option exits 1.
    EXPECT_EQ(CliKeeping("ports --bogus", dir, out, err), 1);
}

TEST_F(CliTransfer, TerminalPeerHelpAndLineRate) {
    const std::string peer = std::string(ZEMLIX_BINARY_DIR) + "/terminal-peer";
    ASSERT_EQ(std::system((peer + " --help >" + dir + "/help").c_str()), 0);
    const std::string help = ReadFile(dir + "/help");
    for (const char* option : {"--line-rate", "--hang-up-at", "--silent", "--cradle", "--records"})
        EXPECT_NE(help.find(option), std::string::npos) << option;

    // 20607 bytes out and 201 replies of 4 bytes back at 10 bits a byte:
    // at least 1.86 s at 115200 bps.
    ASSERT_EQ(Cli("new " + dir + "/A.ZMX"), 0);
    PeerProcess paced({"--irda", "115200", "--line-rate"});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Cli("download " + dir + "/A.ZMX --irda --port " + paced.Device()), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 20607 + 201 × 4 = 21411 bytes at 10 bits each is 214110 bits, which takes about 1.86 s at
    // 115200 bps, so a paced peer can't finish sooner.
    EXPECT_GE(seconds, (20607 + 201 * 4) * 10 / 115200.0);
}

}  // namespace
}  // namespace zemlix::testing
