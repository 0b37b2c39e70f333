/*
 * Runs each serial transfer through a TransferWindows that sits between the transfer and the real
 * PlatformServices. It opens a waiting progress window at once and holds OK-only reports so they
 * can merge into the next box. It also shows any report still held when it is destroyed.
 * SerialTerminalLink builds the environment for one transfer per call and closes the port whether
 * the transfer returns or throws. The multi-port download instead polls a Station and reports
 * every port in one box.
 */
#include "shell/TerminalLink.h"

#include "base/MessageText.h"
#include "link/SerialLink.h"
#include "link/Station.h"

namespace zemlix {

namespace {

// A transfer closes its port on every path it knows; this closes it also
// when an exception leaves the transfer.
struct PortGuard {
    SerialPort& port;
    ~PortGuard() { CloseSerialPort(port, false); }
};

// For example "/data/codes.txt" gives "codes.txt"; a name without a slash is returned whole.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TransferWindows::TransferWindows(PlatformServices& ui, std::string fileName)
    : ui_(ui), fileName_(std::move(fileName)) {
    ShowWaiting();
}

TransferWindows::~TransferWindows() {
    // Progress is closed before a held report is shown, so the report is not hidden behind it.
    if (progressOpen_) ui_.ProgressClose();
    ShowHeld();
}

void TransferWindows::ShowWaiting() {
    ProgressOpen(MessageText(kTextProgressCaption), MessageText(kTextWaitingForTerminal), 100);
}

void TransferWindows::ShowHeld() {
    if (!held_) return;
    const MessageRequest held = *held_;
    // Cleared before showing so the report appears once; the box goes to the wrapped services, not
    // back through ShowMessageBox here.
    held_.reset();
    ui_.ShowMessageBox(held);
}

MessageAnswer TransferWindows::ShowMessageBox(const MessageRequest& request) {
    MessageRequest shown = request;
    if (held_) {
        // For example, a held "Timeout" followed by a Yes/No retry question shows one box with
        // "Timeout" above the question.
        shown.text = held_->text + "\n" + request.text;
        held_.reset();
    }
    // A report with only OK waits for what follows: the retry question or
    // the closing message.
    if (shown.buttons == MessageButtons::Ok) {
        // The held box, possibly already merged, answers Ok at once, so two OK reports in a row
        // end as one box holding both texts.
        held_ = shown;
        return MessageAnswer::Ok;
    }
    const MessageAnswer answer = ui_.ShowMessageBox(shown);
    // A retry waits for the terminal again.
    if (request.question == Question::RetryDownload && answer == MessageAnswer::Yes && !progressOpen_) ShowWaiting();
    return answer;
}

std::optional<std::string> TransferWindows::OpenFileDialog(const FileDialogRequest& request) {
    ShowHeld();
    return ui_.OpenFileDialog(request);
}

std::optional<std::string> TransferWindows::SaveFileDialog(const FileDialogRequest& request) {
    ShowHeld();
    return ui_.SaveFileDialog(request);
}

void TransferWindows::ProgressOpen(const std::string& caption, const std::string& text, int range) {
    ShowHeld();
    // The file name goes on its own line under the text; an empty name adds nothing.
    ui_.ProgressOpen(caption, fileName_.empty() ? text : text + "\n" + fileName_, range);
    progressOpen_ = true;
}

void TransferWindows::ProgressClose() {
    ui_.ProgressClose();
    progressOpen_ = false;
}

void TransferWindows::CounterShow(long count) {
    // The records are arriving: the counter takes over from the wait.
    if (progressOpen_) ProgressClose();
    ShowHeld();
    ui_.CounterShow(count);
}

void TransferWindows::OpenInViewer(const std::string& path) {
    ShowHeld();
    ui_.OpenInViewer(path);
}

LinkEnvironment SerialTerminalLink::Environment(PlatformServices& ui, LineSettings& line) {
    // Each transfer starts with the stop flag cleared, so an earlier Storno does not stop it.
    if (stop_) stop_->store(false);
    return LinkEnvironment{port_, clock_, ui, line, stop_};
}

void SerialTerminalLink::DownloadTemplate(const DownloadImage& image, const std::string& name,
                                          const LinkRequest& request, LineSettings& line) {
    // Declared before the guard, so on exit the port closes first; then the windows' destructor
    // closes progress and shows a held report.
    TransferWindows windows(ui_, name);
    LinkEnvironment env = Environment(windows, line);
    PortGuard guard{port_};
    zemlix::DownloadTemplate(image, request, env);
}

void SerialTerminalLink::DownloadLookupFile(const std::string& path, const LinkRequest& request,
                                            LineSettings& line) {
    TransferWindows windows(ui_, BaseName(path));
    LinkEnvironment env = Environment(windows, line);
    PortGuard guard{port_};
    zemlix::DownloadLookupFile(request, env, path);
}

void SerialTerminalLink::ReceiveData(const std::string& path, const LinkRequest& request, LineSettings& line) {
    TransferWindows windows(ui_, BaseName(path));
    LinkEnvironment env = Environment(windows, line);
    PortGuard guard{port_};
    zemlix::ReceiveData(request, env, path);
}

void SerialTerminalLink::DownloadTemplateToMany(const DownloadImage& image, const std::vector<std::string>& ports,
                                                const LinkRequest& request) {
    Station station(StationSetupFor(image, request), ports);
    if (stop_) stop_->store(false);
    station.Start();
    // Waits in slices of kStopCheckMs, so a set stop flag reaches every port through StopAll
    // within one slice.
    while (!station.WaitMs(kStopCheckMs))
        if (stop_ && stop_->load()) station.StopAll();
    std::string text;
    bool failed = false;
    for (size_t i = 0; i < station.Size(); ++i) {
        const StationOutcome outcome = station.Outcome(i);
        // A single port that did not end as Done turns the summary icon into a warning.
        failed = failed || outcome.status != StationStatus::Done;
        text += station.PortName(i) + ": " + StationResultText(outcome) + ", " +
                StationAmountText(StationJob::Template, outcome) + ", " + StationTimeText(outcome) + "\n";
    }
    // Drops the newline after the last port's line.
    if (!text.empty()) text.pop_back();
    ui_.ShowMessageBox({MessageText(12620), text, MessageButtons::Ok,
                        failed ? MessageIcon::Warning : MessageIcon::Information});
}

}  // namespace zemlix
