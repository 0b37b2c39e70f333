// ports: the serial ports present, a line each (PATH  DEVICE  DESCRIPTION),
// or a JSON array for scripts.
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/Commands.h"
#include "link/PortDiscovery.h"

namespace zemlix {

int PortsCommand(const CommandLine& line) {
    // With --json the ports are printed as one JSON array; otherwise each port gets one text line
    // with aligned columns.
    const bool json = line.Has("--json");
    PortDiscoveryOptions options;
    // --pty sets pseudoTerminals in the discovery options that are passed to ListSerialPorts.
    options.pseudoTerminals = line.Has("--pty");
    const std::vector<SerialPortInfo> ports = ListSerialPorts(options);
    if (json) {
        nlohmann::json list = nlohmann::json::array();
        for (const SerialPortInfo& p : ports) {
            // Each port becomes one object with nine keys. Its description comes from
            // PortDescription, the same text the plain listing prints last.
            list.push_back({{"path", p.path},
                            {"device", p.device},
                            {"description", PortDescription(p)},
                            {"driver", p.driver},
                            {"usb", p.usb},
                            {"manufacturer", p.manufacturer},
                            {"product", p.product},
                            {"serial", p.serial},
                            {"pseudoTerminal", p.pseudo}});
        }
        // What an adapter reports of itself need not be UTF-8.
        std::printf("%s\n", list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        // The JSON output ends here, so the column pass below never runs for it.
        return kExitOk;
    }
    // Each width is the longest path or device over all ports. For example, paths of 10 and 12
    // characters give a width of 12. With no ports both stay 0 and the loop prints nothing.
    size_t pathWidth = 0, deviceWidth = 0;
    for (const SerialPortInfo& p : ports) {
        pathWidth = std::max(pathWidth, p.path.size());
        deviceWidth = std::max(deviceWidth, p.device.size());
    }
    for (const SerialPortInfo& p : ports) {
        // %-*s left-aligns each value and pads it to the column width. The description is the last
        // column, so it is not padded.
        std::printf("%-*s  %-*s  %s\n", static_cast<int>(pathWidth), p.path.c_str(), static_cast<int>(deviceWidth),
                    p.device.c_str(), PortDescription(p).c_str());
    }
    return kExitOk;
}

}  // namespace zemlix
