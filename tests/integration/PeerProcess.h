#pragma once
// Runs tools/terminal-peer for one test: starts it with the given options,
// reads the pseudo-terminal it serves, and terminates it at the end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zemlix::testing {

class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& options) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<std::string> args = {ZEMLIX_BINARY_DIR "/terminal-peer"};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[256] = {};
        if (f && std::fgets(line, sizeof line, f)) {
            std::string text = line;
            if (text.rfind("PTY ", 0) == 0) device_ = text.substr(4, text.find('\n') - 4);
        }
        if (f) std::fclose(f);
    }
    ~PeerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // The device the program opens; empty when the peer did not start.
    const std::string& Device() const { return device_; }

private:
    pid_t pid_ = -1;
    std::string device_;
};

}  // namespace zemlix::testing
