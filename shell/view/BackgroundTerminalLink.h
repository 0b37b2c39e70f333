#pragma once
// Runs each transfer of another TerminalLink on a worker thread while the
// main window keeps its event loop: the window stays painted and the boxes
// and windows the transfer asks for (through QtPlatformServices) are shown,
// and the main window takes no command until the transfer has ended. An
// exception from a transfer is reported as its failure.
#include <functional>

#include "shell/TerminalLink.h"

namespace zemlix {

class MainWindow;

class BackgroundTerminalLink : public TerminalLink {
public:
    BackgroundTerminalLink(TerminalLink& link, MainWindow& window, PlatformServices& ui)
        : link_(link), window_(window), ui_(ui) {}

    void DownloadTemplate(const DownloadImage& image, const std::string& name, const LinkRequest& request,
                          LineSettings& line) override;
    void DownloadLookupFile(const std::string& path, const LinkRequest& request, LineSettings& line) override;
    void ReceiveData(const std::string& path, const LinkRequest& request, LineSettings& line) override;
    // The station has threads of its own: the window shows each port's
    // progress with its own Storno, then the results.
    void DownloadTemplateToMany(const DownloadImage& image, const std::vector<std::string>& ports,
                                const LinkRequest& request) override;

private:
    void Run(const std::function<void()>& transfer);

    TerminalLink& link_;
    MainWindow& window_;
    PlatformServices& ui_;
};

}  // namespace zemlix
