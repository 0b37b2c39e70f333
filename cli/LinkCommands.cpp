// download, lookup and receive: the transfers with the terminal for scripts,
// over the same link code as the desktop program. Messages go to standard
// error; the progress and the record count too when it is a terminal.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/Commands.h"
#include "link/LineSettings.h"
#include "link/PosixSerialPort.h"
#include "link/Transfers.h"
#include "model/ReaderSettings.h"
#include "model/Template.h"
#include "model/TemplateFile.h"
#include "base/Clock.h"
#include "base/ProgramDirectory.h"

namespace zemlix {

namespace {

constexpr int kExitNoRecords = 4;
constexpr int kExitBrokenOff = 5;
constexpr int kExitTransferFailed = 6;

// Answers the retry question Yes a given number of times, then No; every
// other question No. Dialogs are never needed: the paths come as arguments.
class ConsolePlatform : public PlatformServices {
public:
    explicit ConsolePlatform(long retries) : retriesLeft_(retries), tty_(isatty(STDERR_FILENO) == 1) {}

    MessageAnswer ShowMessageBox(const MessageRequest& request) override {
        EndLine();
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        const bool yes = request.question == Question::RetryDownload && retriesLeft_ > 0;
        if (yes) --retriesLeft_;
        std::fprintf(stderr, "  -> %s\n", yes ? "ano" : "ne");
        return yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    std::optional<std::string> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void ProgressOpen(const std::string&, const std::string& text, int) override {
        progressText_ = text;
        shown_ = -1;
    }
    void ProgressSet(int position) override {
        if (!tty_ || position == shown_) return;
        shown_ = position;
        Redraw(progressText_ + std::to_string(position) + " %");
    }
    void ProgressClose() override { EndLine(); }
    void CounterShow(long count) override {
        if (tty_) Redraw("Přijatá data : " + std::to_string(count));
    }
    void CounterRemove() override { EndLine(); }
    void OpenInViewer(const std::string&) override {}

private:
    // Back to the start of the line, which is cleared before the new text.
    void Redraw(const std::string& text) {
        std::fprintf(stderr, "\r\033[K%s", text.c_str());
        std::fflush(stderr);
        open_ = true;
    }
    void EndLine() {
        if (open_) std::fprintf(stderr, "\n");
        open_ = false;
    }
    long retriesLeft_;
    bool tty_;
    bool open_ = false;
    std::string progressText_;
    int shown_ = -1;
};

// SIGINT, SIGTERM, SIGHUP (the terminal window closed, the ssh session
// dropped) and SIGQUIT stop the running transfer as a break-off does, so the
// acknowledged records are kept and the port is given back; the command then
// exits with 128 plus the signal's number. The handler can reach only what
// is static.
std::atomic<bool> stopTransfer{false};
volatile std::sig_atomic_t stopSignal = 0;

void StopOnSignal(int signal) {
    stopSignal = signal;
    stopTransfer = true;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

class SignalStop {
public:
    SignalStop() {
        struct sigaction action {};
        action.sa_handler = StopOnSignal;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < kStopSignalCount; ++i) sigaction(kStopSignals[i], &action, &saved_[i]);
    }
    ~SignalStop() {
        for (size_t i = 0; i < kStopSignalCount; ++i) sigaction(kStopSignals[i], &saved_[i], nullptr);
    }
    SignalStop(const SignalStop&) = delete;
    SignalStop& operator=(const SignalStop&) = delete;

    const std::atomic<bool>* Flag() const { return &stopTransfer; }
    // The exit code: 128 + the signal when one stopped the transfer.
    int Exit(int code) const { return stopSignal != 0 ? 128 + stopSignal : code; }

private:
    struct sigaction saved_[kStopSignalCount] {};
};

struct LinkArguments {
    std::string file;
    LinkRequest request;
    long retries = 0;
};

std::string SpeedList() {
    std::string list;
    for (int i = 0; i < kSpeedCount; ++i) list += (i ? ", " : "") + std::to_string(SpeedOfIndex(i));
    return list;
}

// The file and the request of a transfer's command line; a usage error is
// reported and its exit code returned, else kExitOk.
int ReadLinkArguments(const CommandLine& line, LinkArguments& out) {
    out.file = line.Operand(0);
    out.request.port = line.Value("--port");
    out.request.cradle = !line.Has("--irda");
    out.request.speedIndex = 0;
    if (line.Has("--speed")) {
        const std::string speed = line.Value("--speed");
        char* end = nullptr;
        const long bps = std::strtol(speed.c_str(), &end, 10);
        out.request.speedIndex = *end || bps <= 0 ? -1 : SpeedIndexOf(static_cast<uint32_t>(bps));
        if (speed.empty() || out.request.speedIndex < 0)
            return line.UsageError("--speed " + speed + ": the speed is one of " + SpeedList());
    }
    if (line.Has("--retries")) {
        const std::string retries = line.Value("--retries");
        char* end = nullptr;
        out.retries = std::strtol(retries.c_str(), &end, 10);
        if (retries.empty() || *end || out.retries < 0)
            return line.UsageError("--retries " + retries + ": a count of 0 or more");
    }
    if (out.request.port.empty()) return line.UsageError("--port needs a port name");
    out.request.configDir = ProgramDirectory();
    return kExitOk;
}

int DownloadExit(DownloadResult result) {
    switch (result) {
        case DownloadResult::Done: return kExitOk;
        case DownloadResult::FileFailed: return kExitFile;
        case DownloadResult::FormatRefused: return kExitFormat;
        default: return kExitTransferFailed;
    }
}

// An exception is a failed transfer, reported; the port closes with its
// object.
int Guarded(const std::function<int()>& transfer) {
    try {
        return transfer();
    } catch (const std::exception& e) {
        return Fail(kExitTransferFailed, std::string("přenos selhal: ") + e.what());
    }
}

}  // namespace

int DownloadCommand(const CommandLine& line) {
    LinkArguments args;
    if (const int code = ReadLinkArguments(line, args)) return code;
    TemplateStore store;
    if (const int loaded = LoadTemplateForCommand(store, args.file); loaded != kExitOk) return loaded;
    return Guarded([&] {
        DownloadImage image;
        MakeDownloadImage(store.tmpl, image);
        PosixSerialPort port;
        SystemClock clock;
        ConsolePlatform ui(args.retries);
        LineSettings line;
        SignalStop signals;
        LinkEnvironment env{port, clock, ui, line, signals.Flag()};
        return signals.Exit(DownloadExit(DownloadTemplate(image, args.request, env)));
    });
}

int LookupCommand(const CommandLine& line) {
    LinkArguments args;
    if (const int code = ReadLinkArguments(line, args)) return code;
    const bool lossy = line.Has("--lossy");
    return Guarded([&] {
        PosixSerialPort port;
        SystemClock clock;
        ConsolePlatform ui(args.retries);
        LineSettings line;
        SignalStop signals;
        LinkEnvironment env{port, clock, ui, line, signals.Flag()};
        return signals.Exit(DownloadExit(DownloadLookupFile(args.request, env, args.file, lossy)));
    });
}

int ReceiveCommand(const CommandLine& line) {
    LinkArguments args;
    if (const int code = ReadLinkArguments(line, args)) return code;
    return Guarded([&] {
        PosixSerialPort port;
        SystemClock clock;
        ConsolePlatform ui(0);
        LineSettings line;
        SignalStop signals;
        LinkEnvironment env{port, clock, ui, line, signals.Flag()};
        const ReceiveResult result = ReceiveData(args.request, env, args.file);
        switch (result.status) {
            case ReceiveStatus::Received: return signals.Exit(kExitOk);
            case ReceiveStatus::NoData: return signals.Exit(kExitNoRecords);
            case ReceiveStatus::BrokenOff: return signals.Exit(kExitBrokenOff);
            case ReceiveStatus::FileFailed: return signals.Exit(kExitFile);
            default: return signals.Exit(kExitTransferFailed);
        }
    });
}

}  // namespace zemlix
