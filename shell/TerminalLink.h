#pragma once
// The three transfers as the commands start them. SerialTerminalLink runs
// them on a serial port; the desktop may wrap it to run a transfer off its
// event loop, and tests replace it.
#include "link/Transfers.h"

namespace zemlix {

class TerminalLink {
public:
    virtual ~TerminalLink() = default;
    virtual void DownloadTemplate(TemplateStore& store, const LinkRequest& request, LineSettings& line) = 0;
    virtual void DownloadLookupFile(const LinkRequest& request, LineSettings& line) = 0;
    virtual void ReceiveData(const LinkRequest& request, LineSettings& line) = 0;
};

class SerialTerminalLink : public TerminalLink {
public:
    SerialTerminalLink(SerialPort& port, Clock& clock, PlatformServices& ui) : port_(port), clock_(clock), ui_(ui) {}
    void DownloadTemplate(TemplateStore& store, const LinkRequest& request, LineSettings& line) override;
    void DownloadLookupFile(const LinkRequest& request, LineSettings& line) override;
    void ReceiveData(const LinkRequest& request, LineSettings& line) override;

private:
    SerialPort& port_;
    Clock& clock_;
    PlatformServices& ui_;
};

}  // namespace zemlix
