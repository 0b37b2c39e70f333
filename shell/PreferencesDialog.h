#pragma once
// PREFERENCESDLG: the dialog in which the user edits the Preferences.
// Returns 1 after "&Použít" (the preferences stored and written), 0 after
// "&Storno", Esc or the close box (nothing changes).
#include <functional>
#include <string>

#include "base/Dialog.h"
#include "shell/Preferences.h"

namespace zemlix {

enum PreferencesControl : int {
    kPrefDownloadVia = 601,
    kPrefReceiveVia = 602,
    kPrefSpeed = 603,
    kPrefComPort = 501,
    kPrefComPortUpDown = 850,
    kPrefAutoOpenLast = 101,
    kPrefAlwaysOnTop = 102,
    kPrefPortDevice = 701,  // label: the device the chosen port number opens
};

const DialogTemplate& PreferencesDialogTemplate();

class PreferencesProcedure : public DialogProcedure {
public:
    // `preferencesPath` is ZEMLIX.ini; `deviceForPort` names the device that
    // port number n opens (shown beside the number; may be empty).
    PreferencesProcedure(Preferences& preferences, std::string preferencesPath,
                         std::function<std::string(long)> deviceForPort = {});

    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;

    // The working values while the dialog is open.
    const Preferences& Working() const { return working_; }

private:
    void ShowDevice(Dialog& dialog);

    Preferences& preferences_;
    std::string path_;
    std::function<std::string(long)> deviceForPort_;
    Preferences working_;
};

}  // namespace zemlix
