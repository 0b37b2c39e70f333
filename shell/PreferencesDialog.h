#pragma once
// PREFERENCESDLG: the dialog in which the user edits the Preferences.
// Returns 1 after "&Použít" (the preferences stored and written), 0 after
// "&Storno", Esc or the close box (nothing changes).
#include <functional>
#include <string>
#include <vector>

#include "base/Dialog.h"
#include "link/PortDiscovery.h"
#include "shell/Preferences.h"

namespace zemlix {

enum PreferencesControl : int {
    kPrefDownloadVia = 601,
    kPrefReceiveVia = 602,
    kPrefSpeed = 603,
    kPrefComPort = 501,     // the port: a path, or a number n for COMn
    kPrefComPortUpDown = 850,
    kPrefAutoOpenLast = 101,
    kPrefAlwaysOnTop = 102,
    kPrefPortDevice = 701,  // label: the device the chosen port opens
    kPrefPortList = 604,    // the ports present, the current choice first
    kPrefRefresh = 605,     // "Obnovit": look for the ports again
    kPrefReceivedEncoding = 606,  // how received data is written
};

const DialogTemplate& PreferencesDialogTemplate();

class PreferencesProcedure : public DialogProcedure {
public:
    // `preferencesPath` is ZEMLIX.ini; `deviceForPort` names the device a
    // port name (a path or "COMn") opens, shown under it; `listPorts` gives
    // the ports present. Either may be empty.
    PreferencesProcedure(Preferences& preferences, std::string preferencesPath,
                         std::function<std::string(const std::string&)> deviceForPort = {},
                         std::function<std::vector<SerialPortInfo>()> listPorts = {});

    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;

    // The working values while the dialog is open.
    const Preferences& Working() const { return working_; }

private:
    void ShowDevice(Dialog& dialog);
    void FillPortList(Dialog& dialog);
    int CurrentIndex() const;

    Preferences& preferences_;
    std::string path_;
    std::function<std::string(const std::string&)> deviceForPort_;
    std::function<std::vector<SerialPortInfo>()> listPorts_;
    std::vector<SerialPortInfo> listed_;  // the list's entries in order
    Preferences working_;
};

}  // namespace zemlix
