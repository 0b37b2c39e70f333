/*
 * Builds and runs a dialog of one check box per serial port, sized to the number of ports, in
 * which the user ticks the ports to use. The template gives port i the id kStationFirstPort + i,
 * and the procedure maps clicks back by the same index. Both must therefore get the same ports in
 * the same order. OK is enabled only while some port is ticked, and Chosen returns the ticked
 * paths in list order.
 */
#include "shell/StationPortsDialog.h"

#include <algorithm>

#include "base/MessageText.h"

namespace zemlix {

namespace {

constexpr int kRowHeight = 14;

}  // namespace

DialogTemplate StationPortsTemplate(const std::vector<SerialPortInfo>& ports) {
    DialogTemplate t;
    t.name = "STATIONPORTSDLG";
    t.caption = MessageText(12620);
    t.width = 300;
    const int rows = static_cast<int>(ports.size());
    // Example: three ports give height 94, check boxes at 22, 36 and 50, and buttons at 70.
    t.height = 52 + kRowHeight * rows;
    t.Add(kStationPortsHint, ControlKind::Label, MessageText(12621), {10, 8, 280, 10});
    for (int i = 0; i < rows; ++i) {
        const SerialPortInfo& port = ports[static_cast<size_t>(i)];
        t.Add(kStationFirstPort + i, ControlKind::CheckBox, PortDescription(port) + "  " + port.path,
              {10, 22 + kRowHeight * i, 280, 10});
    }
    const int buttons = 28 + kRowHeight * rows;
    t.Add(kOkId, ControlKind::DefaultButton, MessageText(12622), {175, buttons, 55, 14});
    t.Add(kCancelId, ControlKind::Button, "&Storno", {235, buttons, 55, 14});
    return t;
}

StationPortsProcedure::StationPortsProcedure(std::vector<SerialPortInfo> ports, std::string current)
    : ports_(std::move(ports)), current_(std::move(current)), ticked_(ports_.size(), false) {}

void StationPortsProcedure::OnOpen(Dialog& dialog) {
    // The current port starts ticked when FindPort finds it among ports_; its index is its offset
    // from ports_.data().
    if (const SerialPortInfo* port = FindPort(ports_, current_))
        ticked_[static_cast<size_t>(port - ports_.data())] = true;
    for (size_t i = 0; i < ports_.size(); ++i) dialog.SetValue(kStationFirstPort + static_cast<int>(i), ticked_[i]);
    EnableOk(dialog);
}

void StationPortsProcedure::EnableOk(Dialog& dialog) const {
    dialog.SetEnabled(kOkId, std::find(ticked_.begin(), ticked_.end(), true) != ticked_.end());
}

void StationPortsProcedure::OnClick(Dialog& dialog, int id) {
    // A click on a disabled OK does not end the dialog.
    if (id == kOkId && dialog.Enabled(kOkId)) dialog.End(1);
    if (id == kCancelId) dialog.End(0);
    const int i = id - kStationFirstPort;
    if (i < 0 || i >= static_cast<int>(ports_.size())) return;
    ticked_[static_cast<size_t>(i)] = !ticked_[static_cast<size_t>(i)];
    dialog.SetValue(id, ticked_[static_cast<size_t>(i)]);
    EnableOk(dialog);
}

std::vector<std::string> StationPortsProcedure::Chosen() const {
    std::vector<std::string> chosen;
    for (size_t i = 0; i < ports_.size(); ++i)
        if (ticked_[i]) chosen.push_back(ports_[i].path);
    return chosen;
}

}  // namespace zemlix
