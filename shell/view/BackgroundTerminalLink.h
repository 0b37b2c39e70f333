#pragma once
// Runs each transfer of another TerminalLink on a worker thread while the
// main window keeps its event loop: the window stays painted and the boxes
// and windows the transfer asks for (through QtPlatformServices) are shown,
// and the main window takes no command until the transfer has ended.
#include "shell/TerminalLink.h"

namespace zemlix {

class MainWindow;

class BackgroundTerminalLink : public TerminalLink {
public:
    BackgroundTerminalLink(TerminalLink& link, MainWindow& window) : link_(link), window_(window) {}

    void DownloadTemplate(TemplateStore& store, const LinkRequest& request, LineSettings& line) override;
    void DownloadLookupFile(const LinkRequest& request, LineSettings& line) override;
    void ReceiveData(const LinkRequest& request, LineSettings& line) override;

private:
    TerminalLink& link_;
    MainWindow& window_;
};

}  // namespace zemlix
