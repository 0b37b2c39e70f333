#pragma once
// SETTINGSDLG, page 5 of the editor sheet: the terminal's device settings,
// bytes 5..67 of TerminalSettings, edited on a working copy that the sheet's
// OK writes back. The other bytes belong to the menu and start-up pages.
#include "editor/EditorContext.h"
#include "editor/EditorSheet.h"

namespace zemlix {

enum SettingsPageControl : int {
    kSettingsSendPort = 601,
    kSettingsPhone = 501,
    kSettingsReceivePort = 602,
    kSettingsBaudRate = 603,
    kSettingsBacklight = 604,
    kSettingsBacklightTimeout = 504,
    kSettingsDataClearing = 605,
    kSettingsRecordDisplay = 606,
    kSettingsKeepShown = 301,
    kSettingsWaitForKey = 302,
    kSettingsDisplayTime = 506,
    kSettingsPassword = 507,
    kSettingsProtect = 100,  // + protect byte 1..12
    kSettingsReset = 201,
};

const DialogTemplate& SettingsPageTemplate();

class SettingsPage : public EditorPage {
public:
    explicit SettingsPage(EditorContext& context);

    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;
    // Bytes 5..67 of the copy replace the Template's; nothing else is touched.
    void Apply() override;
    std::string WorkingCopy() const override;

private:
    void ShowAll(Dialog& dialog);
    void EnablingRules(Dialog& dialog);
    void ChooseDisplayTime(Dialog& dialog, bool keepShown);
    void TimeoutRule(Dialog& dialog);
    void DisplayTimeRule(Dialog& dialog);
    void PasswordRule(Dialog& dialog);

    EditorContext& context_;
    TerminalSettings copy_{};  // only bytes 5..67 are this page's
    bool keepShown_ = true;    // radio 301 chosen, else 302
};

}  // namespace zemlix
