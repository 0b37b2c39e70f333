// Link benchmark, not a timed test: disabled by default, run with
//   build/zemlix_tests --gtest_also_run_disabled_tests --gtest_filter='LinkBenchmark.*'
// It prints the wall time of a 200-frame template download against an
// instantly answering terminal-peer over a pseudo-terminal, divided by 200
// bare round trips (103 bytes out, 4 back) over a pseudo-terminal, and the
// CPU time the port uses while a silent terminal is waited for 3 seconds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "FakePlatform.h"
#include "integration/PeerProcess.h"
#include "link/Download.h"
#include "link/PosixSerialPort.h"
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
    double download = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const Wall::time_point start = Wall::now();
        ASSERT_EQ(DownloadTemplate(store, {peer.Device(), "", 0, false}, env), DownloadResult::Done);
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
    std::printf("ratio download / bare: %.2f (target at most 1.5)\n", download / bare);
    std::printf("silent terminal: waited %.0f ms using %.3f ms of CPU (target under 20 ms)\n", waited * 1e3, cpuMs);
}

}  // namespace
}  // namespace zemlix::testing
