/*
 * Wraps another TerminalLink so that each single-port transfer runs through
 * MainWindow::RunOffEventLoop, which returns only after the worker thread has joined. An exception
 * becomes a failure text reported here. The multi-port download skips the wrapped link and shows
 * the Station in a modal StationWindow.
 */
#include "shell/view/BackgroundTerminalLink.h"

#include "base/MessageText.h"
#include "shell/view/MainWindow.h"
#include "shell/view/StationWindow.h"

namespace zemlix {

void BackgroundTerminalLink::Run(const std::function<void()>& transfer) {
    const std::optional<std::string> failure = window_.RunOffEventLoop(transfer);
    if (!failure) return;
    // The transfer's own windows may still be open after the exception.
    ui_.ProgressClose();
    ui_.CounterRemove();
    ui_.ShowMessageBox({MessageText(11000), TextWithValue(kTextTransferFailed, *failure), MessageButtons::Ok, MessageIcon::Warning});
}

void BackgroundTerminalLink::DownloadTemplate(const DownloadImage& image, const std::string& name,
                                              const LinkRequest& request, LineSettings& line) {
    // Capturing by reference holds because Run returns only after the worker has joined.
    Run([&] { link_.DownloadTemplate(image, name, request, line); });
}

void BackgroundTerminalLink::DownloadLookupFile(const std::string& path, const LinkRequest& request,
                                                LineSettings& line) {
    Run([&] { link_.DownloadLookupFile(path, request, line); });
}

void BackgroundTerminalLink::ReceiveData(const std::string& path, const LinkRequest& request, LineSettings& line) {
    Run([&] { link_.ReceiveData(path, request, line); });
}

void BackgroundTerminalLink::DownloadTemplateToMany(const DownloadImage& image, const std::vector<std::string>& ports,
                                                    const LinkRequest& request) {
    // Declared before the view, so the station outlives the window that shows it.
    Station station(StationSetupFor(image, request), ports);
    station.Start();
    StationWindow view(station, StationJob::Template, &window_);
    view.exec();
}

}  // namespace zemlix
