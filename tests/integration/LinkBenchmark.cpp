// Link benchmark, not a timed test: disabled by default, run with
//   build/zemlix_tests --gtest_also_run_disabled_tests --gtest_filter='LinkBenchmark.*'
// It prints the wall time of a 200-frame template download against an
// instantly answering terminal-peer over a pseudo-terminal, divided by 200
// bare round trips (103 bytes out, 4 back) over a pseudo-terminal, and the
// CPU time the port uses while a silent terminal is waited for 3 seconds,
// and asserts them; further ones measure the CPU a receipt of 2000 records
// takes a record, against a client that only reads and acknowledges the
// same records over the same kind of pseudo-terminal, and zemlix-cli's peak
// memory while it sends a lookup file of 5 MB and of 50 MB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "integration/PeerProcess.h"
#include "link/Download.h"
#include "link/PosixSerialPort.h"
#include "link/Receive.h"
#include "link/SerialLink.h"
#include "model/ReaderSettings.h"
#include "model/Template.h"

namespace zemlix::testing {
namespace {

using Wall = std::chrono::steady_clock;

double Seconds(Wall::time_point from) { return std::chrono::duration<double>(Wall::now() - from).count(); }

// Reads exactly `count` bytes, waiting in poll().
void ReadExactly(int fd, char* buffer, size_t count) {
    size_t got = 0;
    while (got < count) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 1000);
        const ssize_t n = read(fd, buffer + got, count - got);
        if (n > 0) got += static_cast<size_t>(n);
    }
}

// The echoing side is a child process, as terminal-peer is for the download,
// so both figures cross the same process boundary.
double BareRoundTrips(int rounds) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    tcsetattr(slave, TCSANOW, &tio);
    fcntl(master, F_SETFL, O_NONBLOCK);
    const pid_t echo = fork();
    if (echo == 0) {
        char frame[103];
        for (int i = 0; i < rounds; ++i) {
            ReadExactly(master, frame, sizeof frame);
            if (write(master, "ACK\r", 4) != 4) _exit(1);
        }
        _exit(0);
    }
    const char frame[103] = {};
    char reply[4];
    const Wall::time_point start = Wall::now();
    for (int i = 0; i < rounds; ++i) {
        if (write(slave, frame, sizeof frame) != sizeof frame) break;
        ReadExactly(slave, reply, sizeof reply);
    }
    const double elapsed = Seconds(start);
    waitpid(echo, nullptr, 0);
    close(slave);
    close(master);
    return elapsed;
}

TEST(LinkBenchmark, DISABLED_DownloadAgainstBareRoundTripsAndSilentWaitCpu) {
    // The best of five runs of each, so that other load on the machine
    // disturbs the comparison as little as possible.
    constexpr int kRuns = 5;
    double bare = 1e9;
    for (int run = 0; run < kRuns; ++run) bare = std::min(bare, BareRoundTrips(200));

    PeerProcess peer({"--irda", "115200"});
    PosixSerialPort port;
    SystemClock clock;
    FakePlatform ui;
    LineSettings line;
    LinkEnvironment env{port, clock, ui, line};
    TemplateStore store;
    ResetNewTemplate(store.tmpl);
    DownloadImage image;
    MakeDownloadImage(store.tmpl, image);
    double download = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const Wall::time_point start = Wall::now();
        ASSERT_EQ(DownloadTemplate(image, {peer.Device(), "", 0, false}, env), DownloadResult::Done);
        download = std::min(download, Seconds(start));
    }

    PeerProcess silent({"--irda", "115200", "--silent"});
    ASSERT_TRUE(PrepareDownloadPort({silent.Device(), "", 0, false}, env));
    timespec cpuBefore{}, cpuAfter{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
    const Wall::time_point waitStart = Wall::now();
    EXPECT_EQ(ReadReply(port, clock), "");
    const double waited = Seconds(waitStart);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    CloseSerialPort(port, true);
    const double cpuMs = (cpuAfter.tv_sec - cpuBefore.tv_sec) * 1e3 + (cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1e6;

    std::printf("200 bare round trips: %.2f ms (%.1f us each)\n", bare * 1e3, bare * 1e6 / 200);
    std::printf("200-frame download:   %.2f ms (%.1f us a frame)\n", download * 1e3, download * 1e6 / 200);
    std::printf("ratio download / bare: %.2f (at most 1.5)\n", download / bare);
    std::printf("silent terminal: waited %.0f ms using %.3f ms of CPU (under 20 ms)\n", waited * 1e3, cpuMs);
    EXPECT_LE(download / bare, 1.5);
    EXPECT_GE(waited, 2.9);
    EXPECT_LT(cpuMs, 20.0);
}

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// The least a receipt can do, as the yardstick of the real one: opens the
// port raw at 115200, sends "READ\r" and then takes the terminal's frames up
// to each CR, waiting in poll(), and answers each with "ACK\r" until
// "OVER\r", with no checks and no file. Returns the frames acknowledged.
long MinimalReceipt(const std::string& device) {
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &tio);
    long frames = -1;  // the first line is the answer to "READ\r"
    if (write(fd, "READ\r", 5) == 5) {
        char buffer[256];
        std::string frame;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) break;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) continue;
            for (ssize_t i = 0; i < n; ++i) {
                frame += buffer[i];
                if (buffer[i] != '\r') continue;
                if (frame == "OVER\r") {
                    close(fd);
                    return frames;
                }
                if (++frames > 0 && write(fd, "ACK\r", 4) != 4) break;
                frame.clear();
            }
        }
    }
    close(fd);
    return -1;
}

TEST(LinkBenchmark, DISABLED_ReceiptCpuPerRecord) {
    // Enough records that preparing the port and committing the file (a
    // few ms, which the minimal client does not do) do not count.
    constexpr int kRecords = 20000;
    constexpr int kRuns = 5;  // the best of each, as other load disturbs single runs
    const std::string dir = std::string(ZEMLIX_BINARY_DIR) + "/receipt-benchmark";
    std::filesystem::create_directories(dir);
    {
        std::ofstream records(dir + "/records.txt", std::ios::binary);
        for (int i = 0; i < kRecords; ++i) records << "4006381333931;" << i << ";12\n";
    }
    const std::vector<std::string> options = {"--irda", "115200", "--records", dir + "/records.txt"};
    double client = 1e9;
    double receipt = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        {
            PeerProcess peer(options);
            const double before = ThreadCpuUs();
            const long frames = MinimalReceipt(peer.Device());
            client = std::min(client, (ThreadCpuUs() - before) / kRecords);
            ASSERT_EQ(frames, kRecords);
        }
        PeerProcess peer(options);
        PosixSerialPort port;
        SystemClock clock;
        FakePlatform ui;
        ui.answers = {MessageAnswer::No};
        LineSettings line;
        LinkEnvironment env{port, clock, ui, line};
        const double before = ThreadCpuUs();
        const ReceiveResult r = ReceiveData({peer.Device(), "", 0, false}, env, dir + "/DATA.TXT");
        receipt = std::min(receipt, (ThreadCpuUs() - before) / kRecords);
        ASSERT_EQ(r.status, ReceiveStatus::Received);
        ASSERT_EQ(r.records, kRecords);
    }
    std::filesystem::remove_all(dir);
    std::printf("minimal client: %.2f us of CPU a record\n", client);
    std::printf("receipt:        %.2f us of CPU a record\n", receipt);
    std::printf("ratio receipt / client: %.2f (at most 1.2)\n", receipt / client);
    EXPECT_LE(receipt / client, 1.2);
}

// zemlix-cli's peak resident memory in kB while it sends a lookup file of
// about `megabytes` MB (lines of 250 bytes) to terminal-peer.
long LookupPeakKb(const std::string& dir, int megabytes) {
    const std::string file = dir + "/L" + std::to_string(megabytes) + ".TXT";
    {
        std::ofstream out(file, std::ios::binary);
        const std::string line = std::string(248, 'x') + "\n";
        for (long written = 0; written < megabytes * 1000000L; written += static_cast<long>(line.size())) out << line;
    }
    PeerProcess peer({"--irda", "115200", "--expect", "lookup", "--lookup", dir + "/got.txt"});
    const pid_t cli = fork();
    if (cli == 0) {
        const std::string program = std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli";
        execl(program.c_str(), program.c_str(), "lookup", file.c_str(), "--port", peer.Device().c_str(), "--irda",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(cli, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::filesystem::remove(file);
    std::filesystem::remove(dir + "/got.txt");
    return usage.ru_maxrss;
}

TEST(LinkBenchmark, DISABLED_LookupDownloadPeakMemory) {
    const std::string dir = std::string(ZEMLIX_BINARY_DIR) + "/lookup-benchmark";
    std::filesystem::create_directories(dir);
    for (int megabytes : {5, 50}) {
        const long peakKb = LookupPeakKb(dir, megabytes);
        std::printf("lookup file of %d MB: peak memory %.1f MB (under 10 MB)\n", megabytes, peakKb / 1024.0);
        EXPECT_LT(peakKb, 10 * 1024);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zemlix::testing
