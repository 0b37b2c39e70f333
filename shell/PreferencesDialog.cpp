#include "shell/PreferencesDialog.h"

#include <climits>

#include "base/DecimalNumber.h"

namespace zemlix {

const DialogTemplate& PreferencesDialogTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "PREFERENCESDLG";
        t.caption = "Předvolby ZEMLIX";
        t.width = 220;
        t.height = 162;
        t.Add(kNoId, ControlKind::Label, "&Nahrát přes :", {10, 12, 80, 10});
        t.Add(kPrefDownloadVia, ControlKind::DropDownList, "", {95, 10, 80, 60}).itemTexts = {12100, 12101};
        t.Add(kNoId, ControlKind::Label, "P&oslat přes :  ", {10, 30, 80, 10});
        t.Add(kPrefReceiveVia, ControlKind::DropDownList, "", {95, 28, 80, 60}).itemTexts = {12100, 12101};
        t.Add(kNoId, ControlKind::Label, "&COM port (1~255) :", {10, 48, 80, 10});
        ControlTemplate& port = t.Add(kPrefComPort, ControlKind::TextBox, "", {95, 46, 40, 12});
        port.digitsOnly = true;
        ControlTemplate& upDown = t.Add(kPrefComPortUpDown, ControlKind::UpDown, "", {135, 46, 10, 12});
        upDown.buddy = kPrefComPort;
        upDown.minimum = 1;
        upDown.maximum = 255;
        // The device the number opens, on a line of its own under it.
        t.Add(kPrefPortDevice, ControlKind::Label, "", {95, 61, 120, 10}).elideMiddle = true;
        t.Add(kNoId, ControlKind::Label, "&Rychlost:   ", {10, 78, 80, 10});
        t.Add(kPrefSpeed, ControlKind::DropDownList, "", {95, 76, 80, 80}).itemTexts = {12110, 12111, 12112, 12113, 12114};
        t.Add(kPrefAutoOpenLast, ControlKind::CheckBox, "&Automaticky předotevřít poslední otevřený soubor.", {10, 98, 205, 10});
        t.Add(kPrefAlwaysOnTop, ControlKind::CheckBox, "&Vždy na vrchu.", {10, 114, 205, 10});
        t.Add(kOkId, ControlKind::DefaultButton, "&Použít", {50, 138, 55, 14});
        t.Add(kCancelId, ControlKind::Button, "&Storno", {115, 138, 55, 14});
        return t;
    }();
    return dialog;
}

PreferencesProcedure::PreferencesProcedure(Preferences& preferences, std::string preferencesPath,
                                           std::function<std::string(long)> deviceForPort)
    : preferences_(preferences), path_(std::move(preferencesPath)), deviceForPort_(std::move(deviceForPort)) {}

void PreferencesProcedure::OnOpen(Dialog& dialog) {
    ReadPreferences(path_, preferences_);
    working_ = preferences_;
    dialog.SetValue(kPrefDownloadVia, working_.downloadVia);
    dialog.SetValue(kPrefReceiveVia, working_.receiveVia);
    dialog.SetValue(kPrefSpeed, working_.speedIndex);
    dialog.SetText(kPrefComPort, std::to_string(working_.comPort));
    dialog.SetValue(kPrefAutoOpenLast, working_.autoOpenLast != 0);
    dialog.SetValue(kPrefAlwaysOnTop, working_.alwaysOnTop != 0);
}

void PreferencesProcedure::OnTextChanged(Dialog& dialog, int id) {
    if (id != kPrefComPort) return;
    const std::string& text = dialog.Text(id);
    size_t digits = 0;
    const long value = LeadingNumber(text, LONG_MAX, &digits);
    const bool isNumber = !text.empty() && digits == text.size();
    if (!isNumber || value == 0) {
        working_.comPort = 1;
        dialog.SetText(id, "1");
    } else if (value >= 256) {
        // A hand-edited file may have brought a number out of range; showing
        // it again would only run this rule again.
        if (working_.comPort < 1 || working_.comPort > 255) working_.comPort = 1;
        dialog.SetText(id, std::to_string(working_.comPort));
    } else if (text[0] == '0') {
        working_.comPort = value;
        dialog.SetText(id, std::to_string(value));
    } else {
        working_.comPort = value;
    }
    ShowDevice(dialog);
}

void PreferencesProcedure::OnListActivity(Dialog& dialog, int id) {
    const int selection = dialog.Value(id);
    if (id == kPrefDownloadVia) working_.downloadVia = selection;
    if (id == kPrefReceiveVia) working_.receiveVia = selection;
    if (id == kPrefSpeed) working_.speedIndex = selection;
}

void PreferencesProcedure::OnClick(Dialog& dialog, int id) {
    switch (id) {
    case kPrefAutoOpenLast:
        working_.autoOpenLast = working_.autoOpenLast ? 0 : 1;
        dialog.SetValue(id, working_.autoOpenLast);
        break;
    case kPrefAlwaysOnTop:
        working_.alwaysOnTop = working_.alwaysOnTop ? 0 : 1;
        dialog.SetValue(id, working_.alwaysOnTop);
        break;
    case kOkId:
        preferences_.downloadVia = working_.downloadVia;
        preferences_.receiveVia = working_.receiveVia;
        preferences_.comPort = working_.comPort;
        preferences_.speedIndex = working_.speedIndex;
        preferences_.autoOpenLast = working_.autoOpenLast;
        preferences_.alwaysOnTop = working_.alwaysOnTop;
        WritePreferences(path_, preferences_);
        dialog.End(1);
        break;
    case kCancelId:
        dialog.End(0);
        break;
    }
}

void PreferencesProcedure::ShowDevice(Dialog& dialog) {
    if (deviceForPort_) dialog.SetText(kPrefPortDevice, deviceForPort_(working_.comPort));
}

}  // namespace zemlix
