// Station benchmark, not a timed test: disabled by default, run with
//   build/zemlix_tests --gtest_also_run_disabled_tests --gtest_filter='StationBenchmark.*'
// zemlix-cli downloads a template at 115200 bps to terminal-peers that pace
// the line as a real one does (--line-rate): to one terminal, then to 8 at
// once and to 16 at once. It prints the wall and CPU time of each run and
// asserts that 8 terminals take at most 1.3 times the wall time of one and
// at most 8 times its CPU time.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "integration/PeerProcess.h"

namespace zemlix::testing {
namespace {

struct Timing {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds of zemlix-cli, user and system
    int exit = -1;
};

Timing Download(const std::string& file, int terminals) {
    std::vector<std::unique_ptr<PeerProcess>> peers;
    std::vector<std::string> args = {ZEMLIX_BINARY_DIR "/zemlix-cli", "download", file, "--irda", "--speed", "115200"};
    for (int i = 0; i < terminals; ++i) {
        peers.push_back(std::make_unique<PeerProcess>(std::vector<std::string>{"--irda", "115200", "--line-rate"}));
        args.push_back("--port");
        args.push_back(peers.back()->Device());
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t cli = fork();
    if (cli == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(cli, &status, 0, &usage);
    Timing run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(StationBenchmark, DISABLED_EightTerminalsAtOnceTakeLittleLongerThanOne) {
    const std::string file = std::string(ZEMLIX_BINARY_DIR) + "/station-benchmark.ZMX";
    ASSERT_EQ(std::system((std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli new " + file).c_str()), 0);
    const Timing one = Download(file, 1);
    const Timing eight = Download(file, 8);
    const Timing sixteen = Download(file, 16);
    std::remove(file.c_str());
    for (const auto& [n, run] : {std::pair<int, Timing>{1, one}, {8, eight}, {16, sixteen}}) {
        std::printf("%2d terminals: wall %.2f s (%.2fx), CPU %.3f s (%.1fx), exit %d\n", n, run.wall,
                    run.wall / one.wall, run.cpu, run.cpu / std::max(one.cpu, 1e-3), run.exit);
    }
    EXPECT_EQ(one.exit, 0);
    EXPECT_EQ(eight.exit, 0);
    EXPECT_EQ(sixteen.exit, 0);
    EXPECT_LE(eight.wall, 1.3 * one.wall);
    EXPECT_LE(eight.cpu, 8 * std::max(one.cpu, 1e-3));
}

}  // namespace
}  // namespace zemlix::testing
