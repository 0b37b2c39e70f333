/*
 * Runs one transfer per port, each on its own thread. Start launches a thread per PortRun, and Run
 * builds that thread's own POSIX port wrapped in a byte-counting port, a system clock and a
 * StationServices that stores progress, record counts and the first message instead of showing
 * them; then it runs the chosen job. The progress fields are atomics read without the lock. The
 * outcome is stored under mutex_ together with the finished flag, and then finished_ is notified
 * so WaitMs wakes. The free functions turn an outcome into the row's result, amount and time
 * texts.
 */
#include "link/Station.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "base/MessageText.h"
#include "link/PortDiscovery.h"
#include "link/PosixSerialPort.h"
#include "link/SerialLink.h"

namespace zemlix {

// Held through unique_ptr because its atomics make it unmovable and each thread keeps a raw
// pointer to it.
struct Station::PortRun {
    std::string name;
    std::atomic<bool> stop{false};
    // Stays -1 until the transfer calls ProgressOpen, which sets it to 0.
    std::atomic<int> percent{-1};
    std::atomic<long> records{0};
    std::atomic<bool> finished{false};
    StationOutcome outcome;  // written once, under the station's mutex, when finished
};

namespace {

// The port of one transfer, counting what is written to the terminal.
class CountingPort : public SerialPort {
public:
    explicit CountingPort(SerialPort& port) : port_(port) {}
    bool Open(const std::string& device, size_t in, size_t out) override { return port_.Open(device, in, out); }
    int OpenError() const override { return port_.OpenError(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    bool Apply(const LineSettings& line) override { return port_.Apply(line); }
    // Only writes the port reports as done are counted, so `written` is the number of bytes the
    // port accepted over the whole run, cradle probes included.
    bool Write(const uint8_t* bytes, size_t count) override {
        const bool written = port_.Write(bytes, count);
        if (written) this->written += count;
        return written;
    }
    size_t Read(uint8_t* bytes, size_t max) override { return port_.Read(bytes, max); }
    bool WaitReadable(uint32_t timeoutMs) override { return port_.WaitReadable(timeoutMs); }
    bool HungUp() const override { return port_.HungUp(); }
    void DiscardInput() override { port_.DiscardInput(); }
    void Close() override { port_.Close(); }

    uint64_t written = 0;

private:
    SerialPort& port_;
};

// What one port's transfer shows and asks, kept for the station's owner
// instead of being shown: the progress, the record count and the first
// message (the reason of a failure). "Try again?" is answered Yes a given
// number of times; nothing is opened in a viewer.
class StationServices : public PlatformServices {
public:
    StationServices(long retries, std::atomic<int>& percent, std::atomic<long>& records)
        : retriesLeft_(retries), percent_(percent), records_(records) {}

    // Ok-only boxes keep the text of the first one shown, skipping message 11101. Of the
    // questions, only RetryDownload gets Yes, and only while retries remain. With retries 2 the
    // answers are Yes, Yes, then No to every later one.
    MessageAnswer ShowMessageBox(const MessageRequest& request) override {
        if (request.buttons == MessageButtons::Ok) {
            if (firstMessage.empty() && request.textNumber != 11101) firstMessage = request.text;
            return MessageAnswer::Ok;
        }
        if (request.question == Question::RetryDownload && retriesLeft_ > 0) {
            --retriesLeft_;
            return MessageAnswer::Yes;
        }
        return MessageAnswer::No;
    }
    std::optional<std::string> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void ProgressOpen(const std::string&, const std::string&, int) override { percent_ = 0; }
    void ProgressSet(int position) override { percent_ = position; }
    void ProgressClose() override {}
    void CounterShow(long count) override { records_ = count; }
    void CounterRemove() override {}
    void OpenInViewer(const std::string&) override {}

    std::string firstMessage;

private:
    long retriesLeft_;
    std::atomic<int>& percent_;
    std::atomic<long>& records_;
};

// Any value outside the listed enumerators falls through to Failed.
StationStatus FromDownload(DownloadResult result) {
    switch (result) {
        case DownloadResult::Done: return StationStatus::Done;
        case DownloadResult::Failed: return StationStatus::Failed;
        case DownloadResult::PortFailed: return StationStatus::PortFailed;
        case DownloadResult::FileFailed: return StationStatus::FileFailed;
        case DownloadResult::FormatRefused: return StationStatus::FormatRefused;
        case DownloadResult::Stopped: return StationStatus::Stopped;
    }
    return StationStatus::Failed;
}

StationStatus FromReceive(ReceiveStatus status) {
    switch (status) {
        case ReceiveStatus::Received: return StationStatus::Done;
        case ReceiveStatus::NoData: return StationStatus::NoData;
        case ReceiveStatus::BrokenOff: return StationStatus::BrokenOff;
        case ReceiveStatus::FileFailed: return StationStatus::FileFailed;
        case ReceiveStatus::PortFailed: return StationStatus::PortFailed;
        case ReceiveStatus::Stopped: return StationStatus::Stopped;
    }
    return StationStatus::Failed;
}

}  // namespace

// The stamp is 20 characters plus the terminator, so it fits in 32; snprintf truncates rather than
// overflows if a field is wider. An empty dir gives a bare file name, and a dir ending in '/' gets
// no second slash.
std::string StationDataFile(const std::string& dir, const std::string& port, const LocalTime& time) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.TXT", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    const bool slash = !dir.empty() && dir.back() == '/';
    return dir + (slash || dir.empty() ? "" : "/") + PortFileName(port) + stamp;
}

// Done and Stopped get fixed texts. Any other status uses the first message, or a fallback chosen
// by status when there was none. Only the first line is kept, with trailing spaces trimmed: "Port
// busy \nmore" becomes "Port busy".
std::string StationResultText(const StationOutcome& outcome) {
    if (outcome.status == StationStatus::Done) return MessageText(12614);
    if (outcome.status == StationStatus::Stopped) return MessageText(12615);
    int fallback = 11307;
    if (outcome.status == StationStatus::NoData) fallback = 11103;
    if (outcome.status == StationStatus::BrokenOff) fallback = 11203;
    if (outcome.status == StationStatus::PortFailed) fallback = 11301;
    std::string text = outcome.message.empty() ? MessageText(fallback) : outcome.message;
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string StationAmountText(StationJob job, const StationOutcome& outcome) {
    if (job == StationJob::Receive) return TextWithValue(12617, std::to_string(outcome.records));
    return TextWithValue(12616, std::to_string(outcome.bytes));
}

// Truncates rather than rounds: 4250 ms gives 4250/1000 = 4 and 4250%1000/100 = 2, so "4.2 s";
// 4999 ms gives "4.9 s".
std::string StationTimeText(const StationOutcome& outcome) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%llu s", static_cast<unsigned long long>(outcome.ms / 1000),
                  static_cast<unsigned long long>(outcome.ms % 1000 / 100));
    return text;
}

// Copies only the template fields, so retries stays 0 and every retry question is answered No.
StationSetup StationSetupFor(const DownloadImage& image, const LinkRequest& request) {
    StationSetup setup;
    setup.job = StationJob::Template;
    setup.image = image;
    setup.configDir = request.configDir;
    setup.speedIndex = request.speedIndex;
    setup.cradle = request.cradle;
    return setup;
}

Station::Station(StationSetup setup, std::vector<std::string> ports) : setup_(std::move(setup)) {
    for (std::string& name : ports) {
        ports_.push_back(std::make_unique<PortRun>());
        ports_.back()->name = std::move(name);
    }
}

// The stop flags are set before joining so that running transfers return at their next wait
// instead of running to the end. Joins only the threads Start created.
Station::~Station() {
    StopAll();
    for (std::thread& t : threads_) t.join();
}

void Station::Start() {
    // Each call adds one thread per port; the lambda captures the PortRun by raw pointer, which
    // stays valid because ports_ is not changed after construction.
    for (auto& run : ports_) threads_.emplace_back([this, r = run.get()] { Run(*r); });
}

// The predicate is checked under mutex_, and Run sets `finished` under the same mutex before
// notifying, so a port finishing between the check and the wait cannot be missed.
bool Station::WaitMs(uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finished_.wait_for(lock, std::chrono::milliseconds(ms), [this] {
        for (const auto& run : ports_)
            if (!run->finished) return false;
        return true;
    });
}

// Only sets the flag; the transfer notices it at its next wait, and Run then records the outcome.
void Station::Stop(size_t port) { ports_[port]->stop = true; }

void Station::StopAll() {
    for (auto& run : ports_) run->stop = true;
}

const std::string& Station::PortName(size_t port) const { return ports_[port]->name; }
int Station::Percent(size_t port) const { return ports_[port]->percent; }
long Station::Records(size_t port) const { return ports_[port]->records; }
bool Station::Finished(size_t port) const { return ports_[port]->finished; }

// Returns a copy taken under the lock that Run holds while storing the outcome, so the caller
// never sees a half-written one.
StationOutcome Station::Outcome(size_t port) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ports_[port]->outcome;
}

void Station::Run(PortRun& run) {
    const uint64_t start = MonotonicMs();
    PosixSerialPort posix;
    CountingPort port(posix);
    SystemClock clock;
    StationServices ui(setup_.retries, run.percent, run.records);
    LineSettings line;
    // The stop pointer is this port's own flag, so Stop(port) ends only this transfer.
    LinkEnvironment env{port, clock, ui, line, &run.stop};
    LinkRequest request;
    request.port = run.name;
    request.configDir = setup_.configDir;
    request.speedIndex = setup_.speedIndex;
    request.cradle = setup_.cradle;

    StationOutcome out;
    // An exception from any job becomes Failed, with its text taken as the message.
    try {
        switch (setup_.job) {
            case StationJob::Template:
                out.status = FromDownload(DownloadTemplate(setup_.image, request, env));
                break;
            case StationJob::Lookup:
                out.status = FromDownload(DownloadLookupFile(request, env, setup_.file, setup_.lossy));
                break;
            case StationJob::Receive: {
                const ReceiveResult result =
                    ReceiveData(request, env, StationDataFile(setup_.file, run.name, setup_.startedAt));
                out.status = FromReceive(result.status);
                out.records = result.records;
                // The target is reported only when records were kept, since the file is replaced
                // only then.
                if (result.records > 0) out.target = result.path;
                break;
            }
        }
    } catch (const std::exception& e) {
        out.status = StationStatus::Failed;
        ui.firstMessage = e.what();
    }
    // Closed on every path, exception included, without discarding unread input.
    CloseSerialPort(port, false);
    out.message = ui.firstMessage;
    // The byte count is read after the close, so it covers every write of the run.
    out.bytes = port.written;
    out.ms = MonotonicMs() - start;
    {
        // The outcome and the finished flag are stored together, so Outcome and WaitMs never see
        // one without the other.
        std::lock_guard<std::mutex> lock(mutex_);
        run.outcome = out;
        run.finished = true;
    }
    // Notified after the lock is released, so woken waiters can take mutex_ at once.
    finished_.notify_all();
}

}  // namespace zemlix
