#pragma once
// STATIONPORTSDLG: the ports present with a check box each, for the download
// to several terminals. The port of the preferences starts ticked; "Nahrát"
// is enabled while at least one port is ticked. Returns 1 after "Nahrát",
// 0 after "Storno".
#include <string>
#include <vector>

#include "base/Dialog.h"
#include "link/PortDiscovery.h"

namespace zemlix {

inline constexpr int kStationPortsHint = 700;     // the label above the ports
inline constexpr int kStationFirstPort = 1000;    // check box of port i: 1000 + i

DialogTemplate StationPortsTemplate(const std::vector<SerialPortInfo>& ports);

class StationPortsProcedure : public DialogProcedure {
public:
    // `current`: the stable path or device of the preferences' port.
    StationPortsProcedure(std::vector<SerialPortInfo> ports, std::string current);

    void OnOpen(Dialog& dialog) override;
    void OnClick(Dialog& dialog, int id) override;

    // The stable paths of the ticked ports, in list order.
    std::vector<std::string> Chosen() const;

private:
    void EnableOk(Dialog& dialog) const;

    std::vector<SerialPortInfo> ports_;
    std::string current_;
    std::vector<bool> ticked_;
};

}  // namespace zemlix
