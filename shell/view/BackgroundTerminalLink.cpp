#include "shell/view/BackgroundTerminalLink.h"

#include "shell/view/MainWindow.h"

namespace zemlix {

void BackgroundTerminalLink::DownloadTemplate(TemplateStore& store, const LinkRequest& request,
                                              LineSettings& line) {
    window_.RunOffEventLoop([&] { link_.DownloadTemplate(store, request, line); });
}

void BackgroundTerminalLink::DownloadLookupFile(const LinkRequest& request, LineSettings& line) {
    window_.RunOffEventLoop([&] { link_.DownloadLookupFile(request, line); });
}

void BackgroundTerminalLink::ReceiveData(const LinkRequest& request, LineSettings& line) {
    window_.RunOffEventLoop([&] { link_.ReceiveData(request, line); });
}

}  // namespace zemlix
