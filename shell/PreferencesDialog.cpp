/*
 * Describes the preferences dialog's controls and handles its events on a working copy of the
 * settings. OnOpen rereads the file into the caller's Preferences and copies it to working_. Text,
 * list and click events change only working_, and OK copies the edited fields back and writes the
 * file. The port can be typed as a path or a COM number, or picked from a list that listPorts
 * fills. CurrentIndex matches the working choice to a list row, by path or by device, to order
 * that row first and select it.
 */
#include "shell/PreferencesDialog.h"

#include <climits>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/DecimalNumber.h"
#include "base/MessageText.h"

namespace zemlix {

const DialogTemplate& PreferencesDialogTemplate() {
    // Built once, on the first call, and shared by every later call.
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "PREFERENCESDLG";
        t.caption = "Předvolby ZEMLIX";
        t.width = 265;
        t.height = 232;
        t.Add(kNoId, ControlKind::Label, "&Nahrát přes :", {10, 12, 80, 10});
        t.Add(kPrefDownloadVia, ControlKind::DropDownList, "", {104, 10, 80, 60}).itemTexts = {12100, 12101};
        t.Add(kNoId, ControlKind::Label, "P&oslat přes :  ", {10, 30, 80, 10});
        t.Add(kPrefReceiveVia, ControlKind::DropDownList, "", {104, 28, 80, 60}).itemTexts = {12100, 12101};
        t.Add(kNoId, ControlKind::Label, "&Port :", {10, 48, 80, 10});
        // A path, or a number n for COMn as in older settings.
        t.Add(kPrefComPort, ControlKind::TextBox, "", {104, 46, 141, 12});
        // The up-down is tied to the port box and stays within 1..255, the range comPort keeps.
        ControlTemplate& upDown = t.Add(kPrefComPortUpDown, ControlKind::UpDown, "", {245, 46, 10, 12});
        upDown.buddy = kPrefComPort;
        upDown.minimum = 1;
        upDown.maximum = 255;
        // The device the port opens, on a line of its own under it.
        t.Add(kPrefPortDevice, ControlKind::Label, "", {104, 61, 151, 10}).elideMiddle = true;
        t.Add(kPrefPortList, ControlKind::ListBox, "", {10, 74, 200, 48});
        t.Add(kPrefRefresh, ControlKind::Button, MessageText(12600), {215, 74, 40, 14});
        t.Add(kNoId, ControlKind::Label, "&Rychlost:   ", {10, 132, 80, 10});
        t.Add(kPrefSpeed, ControlKind::DropDownList, "", {104, 130, 80, 80}).itemTexts = {12110, 12111, 12112, 12113, 12114};
        t.Add(kNoId, ControlKind::Label, MessageText(12714), {10, 150, 80, 10});
        t.Add(kPrefReceivedEncoding, ControlKind::DropDownList, "", {104, 148, 80, 40}).itemTexts = {12715, 12716};
        t.Add(kPrefAutoOpenLast, ControlKind::CheckBox, "&Automaticky předotevřít poslední otevřený soubor.", {10, 170, 245, 10});
        t.Add(kPrefAlwaysOnTop, ControlKind::CheckBox, "&Vždy na vrchu.", {10, 186, 245, 10});
        t.Add(kOkId, ControlKind::DefaultButton, "&Použít", {70, 210, 55, 14});
        t.Add(kCancelId, ControlKind::Button, "&Storno", {135, 210, 55, 14});
        return t;
    }();
    return dialog;
}

// Only a reference to preferences is kept, so the caller's object must outlive the procedure.
PreferencesProcedure::PreferencesProcedure(Preferences& preferences, std::string preferencesPath,
                                           std::function<std::string(const std::string&)> deviceForPort,
                                           std::function<std::vector<SerialPortInfo>()> listPorts)
    : preferences_(preferences),
      path_(std::move(preferencesPath)),
      deviceForPort_(std::move(deviceForPort)),
      listPorts_(std::move(listPorts)) {}

void PreferencesProcedure::OnOpen(Dialog& dialog) {
    // The file is read again on open, so the dialog starts from what is stored rather than from
    // changes held only in memory.
    ReadPreferences(path_, preferences_);
    working_ = preferences_;
    dialog.SetValue(kPrefDownloadVia, working_.downloadVia);
    dialog.SetValue(kPrefReceiveVia, working_.receiveVia);
    dialog.SetValue(kPrefSpeed, working_.speedIndex);
    // The list is filled after working_ is set, because the working choice decides the list's
    // order and selection.
    FillPortList(dialog);
    dialog.SetText(kPrefComPort, working_.portPath.empty() ? std::to_string(working_.comPort) : working_.portPath);
    dialog.SetValue(kPrefReceivedEncoding, working_.receivedEncoding);
    dialog.SetValue(kPrefAutoOpenLast, working_.autoOpenLast != 0);
    dialog.SetValue(kPrefAlwaysOnTop, working_.alwaysOnTop != 0);
}

void PreferencesProcedure::OnTextChanged(Dialog& dialog, int id) {
    if (id != kPrefComPort) return;
    const std::string& text = dialog.Text(id);
    size_t digits = 0;
    const long value = LeadingNumber(text, LONG_MAX, &digits);
    // A number only when LeadingNumber's digit count covers the whole text: "12" counts, "12a" and
    // "/dev/x" do not.
    const bool isNumber = !text.empty() && digits == text.size();
    dialog.SetMarked(id, false);
    if (!isNumber) {
        // A path is the choice as typed; an empty box keeps the last one, and
        // any other text is not a port (the tip says what is kept).
        if (text[0] == '/' && text.size() <= kMaxPortPath) {
            working_.portPath = text;
        } else if (!text.empty()) {
            dialog.SetMarked(id, true, TextWithValue(kTextNotStored, PreferredPort(working_)));
        }
    } else if (value == 0) {
        working_.portPath.clear();
        working_.comPort = 1;
        dialog.SetText(id, "1");
    } else if (value >= 256) {
        working_.portPath.clear();
        // A hand-edited file may have brought a number out of range; showing
        // it again would only run this rule again.
        if (working_.comPort < 1 || working_.comPort > 255) working_.comPort = 1;
        dialog.SetText(id, std::to_string(working_.comPort));
    } else if (text[0] == '0') {
        working_.portPath.clear();
        working_.comPort = value;
        dialog.SetText(id, std::to_string(value));
    } else {
        working_.portPath.clear();
        working_.comPort = value;
    }
    // Every branch, marked text included, refreshes the device label and selects the matching row,
    // or -1 for none.
    ShowDevice(dialog);
    dialog.SetValue(kPrefPortList, CurrentIndex());
}

void PreferencesProcedure::OnListActivity(Dialog& dialog, int id) {
    const int selection = dialog.Value(id);
    if (id == kPrefDownloadVia) working_.downloadVia = selection;
    if (id == kPrefReceiveVia) working_.receiveVia = selection;
    if (id == kPrefSpeed) working_.speedIndex = selection;
    if (id == kPrefReceivedEncoding) working_.receivedEncoding = selection;
    // Picking a listed port only puts its path in the port box; working_ is not changed here.
    if (id == kPrefPortList && selection >= 0 && selection < static_cast<int>(listed_.size()))
        dialog.SetText(kPrefComPort, listed_[static_cast<size_t>(selection)].path);
}

void PreferencesProcedure::OnClick(Dialog& dialog, int id) {
    switch (id) {
    case kPrefAutoOpenLast:
        // The check boxes toggle working_ and set the box from it, so a file value of 2 counts as
        // ticked and becomes 0 on the first click.
        working_.autoOpenLast = working_.autoOpenLast ? 0 : 1;
        dialog.SetValue(id, working_.autoOpenLast);
        break;
    case kPrefAlwaysOnTop:
        working_.alwaysOnTop = working_.alwaysOnTop ? 0 : 1;
        dialog.SetValue(id, working_.alwaysOnTop);
        break;
    case kPrefRefresh:
        FillPortList(dialog);
        break;
    case kOkId:
        // Fields are copied one by one, so lastFile and recentFiles in preferences_ stay as they
        // are. The write result is not checked, and the dialog ends with 1 either way.
        preferences_.downloadVia = working_.downloadVia;
        preferences_.receiveVia = working_.receiveVia;
        preferences_.comPort = working_.comPort;
        preferences_.portPath = working_.portPath;
        preferences_.speedIndex = working_.speedIndex;
        preferences_.autoOpenLast = working_.autoOpenLast;
        preferences_.alwaysOnTop = working_.alwaysOnTop;
        preferences_.receivedEncoding = working_.receivedEncoding;
        WritePreferences(path_, preferences_);
        dialog.End(1);
        break;
    case kCancelId:
        // Cancel leaves preferences_ as OnOpen read it, and working_ is dropped.
        dialog.End(0);
        break;
    }
}

void PreferencesProcedure::ShowDevice(Dialog& dialog) {
    if (deviceForPort_) dialog.SetText(kPrefPortDevice, deviceForPort_(PreferredPort(working_)));
}

// The ports present, the current choice first; a chosen port that is not
// present is not listed (the box still shows it).
void PreferencesProcedure::FillPortList(Dialog& dialog) {
    listed_ = listPorts_ ? listPorts_() : std::vector<SerialPortInfo>();
    const int current = CurrentIndex();
    // Rotating [begin, current] moves the current port first and shifts the ports before it down
    // by one: with current 2, [A, B, C, D] becomes [C, A, B, D].
    if (current > 0) std::rotate(listed_.begin(), listed_.begin() + current, listed_.begin() + current + 1);
    std::vector<std::string> items;
    for (const SerialPortInfo& port : listed_) items.push_back(PortDescription(port) + "  " + port.path);
    dialog.SetItems(kPrefPortList, items);
    // CurrentIndex is asked again because the rotation moved the choice, to row 0 when it was
    // found.
    dialog.SetValue(kPrefPortList, CurrentIndex());
}

// The listed port the working choice opens: by its stable path, or by the
// device behind the name (a COMn entry links to it); -1 for none.
int PreferencesProcedure::CurrentIndex() const {
    std::string device;
    if (deviceForPort_) {
        std::error_code ec;
        // weakly_canonical resolves links, so a by-id path and a COMn name that lead to the same
        // device compare equal. On error the result is empty, and only portPath can match.
        device = std::filesystem::weakly_canonical(deviceForPort_(PreferredPort(working_)), ec).string();
    }
    for (size_t i = 0; i < listed_.size(); ++i) {
        if (listed_[i].path == working_.portPath || (!device.empty() && listed_[i].device == device))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace zemlix
