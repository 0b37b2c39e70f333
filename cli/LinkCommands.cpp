// download, lookup and receive: the transfers with the terminal for scripts,
// over the same link code as the desktop program. Messages go to standard
// error; the progress and the record count too when it is a terminal.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <csignal>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/MessageText.h"
#include "cli/Commands.h"
#include "link/PortDiscovery.h"
#include "link/Station.h"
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

// The record count on a terminal is drawn again at most this often (and at
// the end): a line for every record would cost a receipt more than the
// records themselves.
constexpr uint64_t kCounterRedrawMs = 200;

// Answers the retry question Yes a given number of times, then No; every
// other question No. Dialogs are never needed: the paths come as arguments.
class ConsolePlatform : public PlatformServices {
public:
    ConsolePlatform(long retries, Clock& clock)
        : retriesLeft_(retries), tty_(isatty(STDERR_FILENO) == 1), clock_(clock) {}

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
        counted_ = count;
        const uint64_t now = clock_.NowMs();
        if (drawnCount_ < 0 || now - drawnAt_ >= kCounterRedrawMs) DrawCounter(now);
    }
    void CounterRemove() override {
        if (counted_ != drawnCount_) DrawCounter(clock_.NowMs());
        counted_ = drawnCount_ = -1;
        EndLine();
    }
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
    void DrawCounter(uint64_t now) {
        if (tty_) Redraw("Přijatá data : " + std::to_string(counted_));
        drawnCount_ = counted_;
        drawnAt_ = now;
    }
    long retriesLeft_;
    bool tty_;
    Clock& clock_;
    bool open_ = false;
    long counted_ = -1;     // the latest count; -1: none since the counter started
    long drawnCount_ = -1;  // the count last drawn
    uint64_t drawnAt_ = 0;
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
    LinkRequest request;      // with the first port
    std::vector<std::string> ports;
    bool allPorts = false;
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
    for (const std::string& port : line.Values("--port"))
        if (std::find(out.ports.begin(), out.ports.end(), port) == out.ports.end()) out.ports.push_back(port);
    out.allPorts = line.Has("--all-ports");
    if (!out.ports.empty()) out.request.port = out.ports.front();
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
    if (!out.allPorts && (out.ports.empty() || out.request.port.empty()))
        return line.UsageError("--port PORT or --all-ports is needed");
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

// Several ports, or a receipt into a folder: the station serves them all at once.
bool ForStation(const LinkArguments& args, bool receive) {
    return args.allPorts || args.ports.size() > 1 || (receive && !args.file.empty() && args.file.back() == '/');
}

int StationExit(StationStatus status) {
    switch (status) {
        case StationStatus::Done: return kExitOk;
        case StationStatus::NoData: return kExitNoRecords;
        case StationStatus::BrokenOff: return kExitBrokenOff;
        case StationStatus::FileFailed: return kExitFile;
        case StationStatus::FormatRefused: return kExitFormat;
        default: return kExitTransferFailed;
    }
}

// Characters, not bytes, of a UTF-8 text: the table is padded by them.
size_t Width(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::string Padded(const std::string& text, size_t width) {
    const size_t w = Width(text);
    return text + std::string(width > w ? width - w : 0, ' ');
}

// One line per port on a terminal, drawn again in place while they run.
class StationProgress {
public:
    StationProgress(const Station& station, StationJob job) : station_(station), job_(job) {
        for (size_t i = 0; i < station.Size(); ++i) width_ = std::max(width_, Width(station.PortName(i)));
    }
    void Draw() {
        if (drawn_) std::fprintf(stderr, "\033[%zuA", station_.Size());
        for (size_t i = 0; i < station_.Size(); ++i)
            std::fprintf(stderr, "\r\033[K%s  %s\n", Padded(station_.PortName(i), width_).c_str(), State(i).c_str());
        std::fflush(stderr);
        drawn_ = true;
    }

private:
    std::string State(size_t i) const {
        if (station_.Finished(i)) return StationResultText(station_.Outcome(i));
        if (job_ == StationJob::Receive) return TextWithValue(12617, std::to_string(station_.Records(i)));
        const int percent = station_.Percent(i);
        if (percent < 0) return "...";
        const int filled = std::min(percent, 100) / 5;
        return "[" + std::string(filled, '#') + std::string(20 - filled, '-') + "] " + std::to_string(percent) + " %";
    }
    const Station& station_;
    StationJob job_;
    size_t width_ = 0;
    bool drawn_ = false;
};

// Runs the station until every port has finished (Ctrl+C stops them all as
// a break-off), prints the results table on standard output and each
// failure with its port on standard error. The exit code is the worst of
// the ports'.
int RunStation(StationSetup setup, const LinkArguments& args) {
    std::vector<std::string> ports = args.ports;
    if (args.allPorts) {
        for (const SerialPortInfo& port : ListSerialPorts())
            if (port.usb && std::find(ports.begin(), ports.end(), port.path) == ports.end()) ports.push_back(port.path);
        if (ports.empty()) return Fail(kExitTransferFailed, PresentPortsText(ListSerialPorts()));
    }
    setup.configDir = args.request.configDir;
    setup.speedIndex = args.request.speedIndex;
    setup.cradle = args.request.cradle;
    setup.retries = args.retries;
    const StationJob job = setup.job;
    SignalStop signals;
    Station station(std::move(setup), ports);
    StationProgress progress(station, job);
    const bool tty = isatty(STDERR_FILENO) == 1;
    station.Start();
    // The lines are drawn again a few times a second; the wait wakes at once
    // when a port finishes.
    while (!station.WaitMs(200)) {
        if (signals.Flag()->load()) station.StopAll();
        if (tty) progress.Draw();
    }
    if (tty) progress.Draw();

    const std::string headings[] = {MessageText(12610), MessageText(12611), MessageText(12612), MessageText(12613)};
    std::vector<std::array<std::string, 4>> rows;
    for (size_t i = 0; i < station.Size(); ++i) {
        const StationOutcome outcome = station.Outcome(i);
        rows.push_back({station.PortName(i), StationResultText(outcome), StationAmountText(job, outcome),
                        StationTimeText(outcome)});
    }
    size_t widths[4] = {};
    for (int c = 0; c < 4; ++c) {
        widths[c] = Width(headings[c]);
        for (const auto& row : rows) widths[c] = std::max(widths[c], Width(row[c]));
    }
    std::printf("%s  %s  %s  %s\n", Padded(headings[0], widths[0]).c_str(), Padded(headings[1], widths[1]).c_str(),
                Padded(headings[2], widths[2]).c_str(), headings[3].c_str());
    for (const auto& row : rows)
        std::printf("%s  %s  %s  %s\n", Padded(row[0], widths[0]).c_str(), Padded(row[1], widths[1]).c_str(),
                    Padded(row[2], widths[2]).c_str(), row[3].c_str());
    std::fflush(stdout);

    int worst = kExitOk;
    for (size_t i = 0; i < station.Size(); ++i) {
        const StationOutcome outcome = station.Outcome(i);
        worst = std::max(worst, StationExit(outcome.status));
        if (outcome.status != StationStatus::Done && !outcome.message.empty())
            std::fprintf(stderr, "%s: %s\n", station.PortName(i).c_str(), outcome.message.c_str());
    }
    return signals.Exit(worst);
}

}  // namespace

int DownloadCommand(const CommandLine& line) {
    LinkArguments args;
    if (const int code = ReadLinkArguments(line, args)) return code;
    TemplateStore store;
    if (const int loaded = LoadTemplateForCommand(store, args.file); loaded != kExitOk) return loaded;
    if (ForStation(args, false)) {
        StationSetup setup;
        setup.job = StationJob::Template;
        MakeDownloadImage(store.tmpl, setup.image);
        return RunStation(std::move(setup), args);
    }
    return Guarded([&] {
        DownloadImage image;
        MakeDownloadImage(store.tmpl, image);
        PosixSerialPort port;
        SystemClock clock;
        ConsolePlatform ui(args.retries, clock);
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
    if (ForStation(args, false)) {
        StationSetup setup;
        setup.job = StationJob::Lookup;
        setup.file = args.file;
        setup.lossy = lossy;
        return RunStation(std::move(setup), args);
    }
    return Guarded([&] {
        PosixSerialPort port;
        SystemClock clock;
        ConsolePlatform ui(args.retries, clock);
        LineSettings line;
        SignalStop signals;
        LinkEnvironment env{port, clock, ui, line, signals.Flag()};
        return signals.Exit(DownloadExit(DownloadLookupFile(args.request, env, args.file, lossy)));
    });
}

int ReceiveCommand(const CommandLine& line) {
    LinkArguments args;
    if (const int code = ReadLinkArguments(line, args)) return code;
    const std::string encoding = line.Value("--encoding", "windows-1250");
    if (encoding != "windows-1250" && encoding != "utf-8") {
        return line.UsageError("--encoding " + encoding + ": windows-1250 or utf-8");
    }
    if (encoding == "utf-8") args.request.encoding = ReceivedEncoding::Utf8;
    if (ForStation(args, true)) {
        std::error_code ec;
        if (!std::filesystem::is_directory(args.file, ec)) return Fail(kExitFile, args.file + ": " + MessageText(11309));
        StationSetup setup;
        setup.job = StationJob::Receive;
        setup.file = args.file;
        setup.startedAt = SystemClock().Now();
        return RunStation(std::move(setup), args);
    }
    return Guarded([&] {
        PosixSerialPort port;
        SystemClock clock;
        ConsolePlatform ui(0, clock);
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
