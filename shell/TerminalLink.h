#pragma once
// The three transfers as the commands start them, each given all it works
// on (the image, a file name) so that it touches nothing else of the
// program. SerialTerminalLink runs them on a serial port; the desktop wraps
// it to run a transfer off its event loop, and tests replace it.
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "link/Transfers.h"

namespace zemlix {

class TerminalLink {
public:
    virtual ~TerminalLink() = default;
    // `name` is what the progress window calls the template.
    virtual void DownloadTemplate(const DownloadImage& image, const std::string& name, const LinkRequest& request,
                                  LineSettings& line) = 0;
    virtual void DownloadLookupFile(const std::string& path, const LinkRequest& request, LineSettings& line) = 0;
    virtual void ReceiveData(const std::string& path, const LinkRequest& request, LineSettings& line) = 0;
    // The image to the terminals at `ports` at once (the station), with the
    // speed and port type of `request`; the results are shown at the end.
    virtual void DownloadTemplateToMany(const DownloadImage& image, const std::vector<std::string>& ports,
                                        const LinkRequest& request) = 0;
};

// What the user sees of a transfer beyond what the link itself shows: a
// progress window from the first moment (the wait for the terminal, with
// Storno) that names the file, kept open through a retry; and an error
// report that is followed at once by another box shown in that box, above
// its text, rather than as a box of its own.
class TransferWindows : public PlatformServices {
public:
    TransferWindows(PlatformServices& ui, std::string fileName);
    ~TransferWindows() override;  // closes what is still open, shows a report still held

    MessageAnswer ShowMessageBox(const MessageRequest& request) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
    void ProgressOpen(const std::string& caption, const std::string& text, int range) override;
    void ProgressSet(int position) override { ui_.ProgressSet(position); }
    void ProgressClose() override;
    void CounterShow(long count) override;
    void CounterRemove() override { ui_.CounterRemove(); }
    void OpenInViewer(const std::string& path) override;

private:
    void ShowWaiting();
    void ShowHeld();

    PlatformServices& ui_;
    std::string fileName_;
    bool progressOpen_ = false;
    std::optional<MessageRequest> held_;
};

class SerialTerminalLink : public TerminalLink {
public:
    // `stop`, when given, stops a running transfer once set; it is cleared
    // at the start of each.
    SerialTerminalLink(SerialPort& port, Clock& clock, PlatformServices& ui, std::atomic<bool>* stop = nullptr)
        : port_(port), clock_(clock), ui_(ui), stop_(stop) {}
    void DownloadTemplate(const DownloadImage& image, const std::string& name, const LinkRequest& request,
                          LineSettings& line) override;
    void DownloadLookupFile(const std::string& path, const LinkRequest& request, LineSettings& line) override;
    void ReceiveData(const std::string& path, const LinkRequest& request, LineSettings& line) override;
    // Without a window for each port's progress: the results in one message.
    void DownloadTemplateToMany(const DownloadImage& image, const std::vector<std::string>& ports,
                                const LinkRequest& request) override;

private:
    LinkEnvironment Environment(PlatformServices& ui, LineSettings& line);

    SerialPort& port_;
    Clock& clock_;
    PlatformServices& ui_;
    std::atomic<bool>* stop_;
};

}  // namespace zemlix
