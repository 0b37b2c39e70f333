#include "shell/TerminalLink.h"

#include "link/SerialLink.h"

namespace zemlix {

namespace {

// A transfer closes its port on every path it knows; this closes it also
// when an exception leaves the transfer.
struct PortGuard {
    SerialPort& port;
    ~PortGuard() { CloseSerialPort(port, false); }
};

}  // namespace

LinkEnvironment SerialTerminalLink::Environment(LineSettings& line) {
    if (stop_) stop_->store(false);
    return LinkEnvironment{port_, clock_, ui_, line, stop_};
}

void SerialTerminalLink::DownloadTemplate(const DownloadImage& image, const LinkRequest& request,
                                          LineSettings& line) {
    LinkEnvironment env = Environment(line);
    PortGuard guard{port_};
    zemlix::DownloadTemplate(image, request, env);
}

void SerialTerminalLink::DownloadLookupFile(const std::string& path, const LinkRequest& request,
                                            LineSettings& line) {
    LinkEnvironment env = Environment(line);
    PortGuard guard{port_};
    zemlix::DownloadLookupFile(request, env, path);
}

void SerialTerminalLink::ReceiveData(const std::string& path, const LinkRequest& request, LineSettings& line) {
    LinkEnvironment env = Environment(line);
    PortGuard guard{port_};
    zemlix::ReceiveData(request, env, path);
}

}  // namespace zemlix
