// download, lookup and receive: the transfers with the terminal for scripts,
// over the same link code as the desktop program. Messages go to standard
// error; the progress and the record count too when it is a terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/Commands.h"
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
        if (tty_) std::fprintf(stderr, "%s", text.c_str());
    }
    void ProgressSet(int position) override {
        if (!tty_) return;
        std::fprintf(stderr, "\r%3d %%", position);
        open_ = true;
    }
    void ProgressClose() override { EndLine(); }
    void CounterShow(long count) override {
        if (!tty_) return;
        std::fprintf(stderr, "\rPřijatá data : %ld ", count);
        open_ = true;
    }
    void CounterRemove() override { EndLine(); }
    void OpenInViewer(const std::string&) override {}

private:
    void EndLine() {
        if (open_) std::fprintf(stderr, "\n");
        open_ = false;
    }
    long retriesLeft_;
    bool tty_;
    bool open_ = false;
};

struct LinkArguments {
    std::string file;
    LinkRequest request;
    long retries = 0;
};

// FILE --port PORT [--irda] [--speed BPS] [--retries N]; false on a usage error.
bool ParseLinkArguments(int argc, char** argv, bool retries, LinkArguments& out) {
    out.request.speedIndex = 0;
    out.request.cradle = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            out.request.port = argv[++i];
        } else if (a == "--irda") {
            out.request.cradle = false;
        } else if (a == "--speed" && hasValue) {
            char* end = nullptr;
            const long bps = std::strtol(argv[++i], &end, 10);
            out.request.speedIndex = *end ? -1 : SpeedIndexOf(static_cast<uint32_t>(bps));
            if (bps <= 0 || out.request.speedIndex < 0) return false;
        } else if (a == "--retries" && hasValue && retries) {
            char* end = nullptr;
            out.retries = std::strtol(argv[++i], &end, 10);
            if (*end || out.retries < 0) return false;
        } else if (a.rfind("--", 0) != 0 && out.file.empty()) {
            out.file = a;
        } else {
            return false;
        }
    }
    if (out.file.empty() || out.request.port.empty()) return false;
    out.request.configDir = ProgramDirectory();
    return true;
}

int DownloadExit(DownloadResult result) {
    switch (result) {
        case DownloadResult::Done: return kExitOk;
        case DownloadResult::FileFailed: return kExitFile;
        default: return kExitTransferFailed;
    }
}

}  // namespace

int DownloadCommand(int argc, char** argv) {
    LinkArguments args;
    if (!ParseLinkArguments(argc, argv, true, args)) return UsageOf("download", kDownloadUsage);
    TemplateStore store;
    if (const int loaded = LoadTemplateForCommand(store, args.file); loaded != kExitOk) return loaded;
    PosixSerialPort port;
    SystemClock clock;
    ConsolePlatform ui(args.retries);
    LineSettings line;
    LinkEnvironment env{port, clock, ui, line};
    return DownloadExit(DownloadTemplate(store, args.request, env));
}

int LookupCommand(int argc, char** argv) {
    LinkArguments args;
    if (!ParseLinkArguments(argc, argv, true, args)) return UsageOf("lookup", kLookupUsage);
    PosixSerialPort port;
    SystemClock clock;
    ConsolePlatform ui(args.retries);
    LineSettings line;
    LinkEnvironment env{port, clock, ui, line};
    return DownloadExit(DownloadLookupFile(args.request, env, args.file));
}

int ReceiveCommand(int argc, char** argv) {
    LinkArguments args;
    if (!ParseLinkArguments(argc, argv, false, args)) return UsageOf("receive", kReceiveUsage);
    PosixSerialPort port;
    SystemClock clock;
    ConsolePlatform ui(0);
    LineSettings line;
    LinkEnvironment env{port, clock, ui, line};
    const ReceiveResult result = ReceiveData(args.request, env, args.file);
    switch (result.status) {
        case ReceiveStatus::Received: return kExitOk;
        case ReceiveStatus::NoData: return kExitNoRecords;
        case ReceiveStatus::BrokenOff: return kExitBrokenOff;
        case ReceiveStatus::FileFailed: return kExitFile;
        default: return kExitTransferFailed;
    }
}

}  // namespace zemlix
