#pragma once
// The three transfers as the commands start them, each given all it works
// on (the image, a file name) so that it touches nothing else of the
// program. SerialTerminalLink runs them on a serial port; the desktop wraps
// it to run a transfer off its event loop, and tests replace it.
#include <atomic>
#include <string>

#include "link/Transfers.h"

namespace zemlix {

class TerminalLink {
public:
    virtual ~TerminalLink() = default;
    virtual void DownloadTemplate(const DownloadImage& image, const LinkRequest& request, LineSettings& line) = 0;
    virtual void DownloadLookupFile(const std::string& path, const LinkRequest& request, LineSettings& line) = 0;
    virtual void ReceiveData(const std::string& path, const LinkRequest& request, LineSettings& line) = 0;
};

class SerialTerminalLink : public TerminalLink {
public:
    // `stop`, when given, stops a running transfer once set; it is cleared
    // at the start of each.
    SerialTerminalLink(SerialPort& port, Clock& clock, PlatformServices& ui, std::atomic<bool>* stop = nullptr)
        : port_(port), clock_(clock), ui_(ui), stop_(stop) {}
    void DownloadTemplate(const DownloadImage& image, const LinkRequest& request, LineSettings& line) override;
    void DownloadLookupFile(const std::string& path, const LinkRequest& request, LineSettings& line) override;
    void ReceiveData(const std::string& path, const LinkRequest& request, LineSettings& line) override;

private:
    LinkEnvironment Environment(LineSettings& line);

    SerialPort& port_;
    Clock& clock_;
    PlatformServices& ui_;
    std::atomic<bool>* stop_;
};

}  // namespace zemlix
