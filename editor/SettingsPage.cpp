/*
 * Edits the terminal's device settings on a copy of TerminalSettings taken when the page opens.
 * The list, box, radio and check-box handlers correct what the user enters and store it in the
 * copy. EnablingRules then disables the controls that the current choices make meaningless. The
 * box rules rely on SetText running OnTextChanged again, so a corrected text is stored by the run
 * the correction starts. Apply copies one byte range of the copy back into the Template, and
 * WorkingCopy gives the sheet the copy's bytes to compare.
 */
#include "editor/SettingsPage.h"

#include "model/TemplateFields.h"
#include <cstring>

#include "editor/DecimalText.h"
#include "editor/PageControls.h"
#include "base/Cp1250.h"
#include "model/TextField.h"
#include "base/MessageText.h"

namespace zemlix {

namespace {

// The page's bytes of TerminalSettings: sendPort up to largeFonts.
constexpr size_t kFirstByte = offsetof(TerminalSettings, sendPort);
// Apply writes only the bytes from sendPort up to, but not including, largeFonts, so a page field
// outside that range would not be saved.
constexpr size_t kEndByte = offsetof(TerminalSettings, largeFonts);

// Also serves as the phone box's maxLength and as the byte count stored from that box.
constexpr size_t kPhoneLimit = 20;
// The send-port list index for which the phone box is enabled.
constexpr int kModem = 2;

// Every warning of the page goes through ShowNumberedMessage with 11001, an OK button and a
// warning icon; only the text number changes.
void Warn(PlatformServices& ui, int textNumber) {
    ShowNumberedMessage(ui, 11001, textNumber, MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace

const DialogTemplate& SettingsPageTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "SETTINGSDLG";
        t.caption = "Nastavení";
        t.width = 420;
        t.height = 250;
        t.Add(kNoId, ControlKind::GroupBox, "Inicializační nastavení systému", {7, 5, 250, 238});
        t.Add(kNoId, ControlKind::Label, "1.  Port - posílání", {15, 22, 92, 10});
        t.Add(kSettingsSendPort, ControlKind::DropDownList, "", {110, 20, 90, 60}).itemTexts =
            ListTexts("terminalSettings.sendPort");
        t.Add(kNoId, ControlKind::Label, "Telefonní číslo", {27, 40, 80, 10});
        t.Add(kSettingsPhone, ControlKind::TextBox, "", {110, 38, 100, 14}).maxLength = kPhoneLimit;
        t.Add(kNoId, ControlKind::Label, "2.  Port - příjem", {15, 58, 92, 10});
        t.Add(kSettingsReceivePort, ControlKind::DropDownList, "", {110, 56, 90, 60}).itemTexts =
            ListTexts("terminalSettings.receivePort");
        t.Add(kNoId, ControlKind::Label, "3.  Přenosová rychlost", {15, 76, 92, 10});
        t.Add(kSettingsBaudRate, ControlKind::DropDownList, "", {110, 74, 90, 80}).itemTexts =
            ListTexts("terminalSettings.baudRate");
        t.Add(kNoId, ControlKind::Label, "4.  Podsvícení", {15, 94, 92, 10});
        t.Add(kSettingsBacklight, ControlKind::DropDownList, "", {110, 92, 90, 40}).itemTexts =
            ListTexts("terminalSettings.backlight");
        t.Add(kNoId, ControlKind::Label, "Vypnout podsvícení při nečinosti delší než", {27, 112, 170, 10});
        t.Add(kSettingsBacklightTimeout, ControlKind::TextBox, "", {110, 124, 20, 14});
        t.Add(kNoId, ControlKind::Label, "(1 ~ 9) x 10 sec", {135, 126, 70, 10});
        t.Add(kNoId, ControlKind::Label, "5.  Rušení dat", {15, 148, 92, 10});
        t.Add(kSettingsDataClearing, ControlKind::DropDownList, "", {110, 146, 90, 40}).itemTexts =
            ListTexts("terminalSettings.dataClearing");
        t.Add(kNoId, ControlKind::Label, "6.  Vlastnosti záznamu", {15, 166, 92, 10});
        t.Add(kSettingsRecordDisplay, ControlKind::DropDownList, "", {110, 164, 90, 60}).itemTexts =
            ListTexts("terminalSettings.recordDisplay");
        t.Add(kSettingsKeepShown, ControlKind::RadioButton, "Zůstane zobrazený", {27, 184, 80, 12});
        t.Add(kSettingsDisplayTime, ControlKind::TextBox, "", {125, 183, 24, 14});
        t.Add(kNoId, ControlKind::Label, "(1 ~ 99) x 100 ms", {153, 185, 70, 10});
        t.Add(kSettingsWaitForKey, ControlKind::RadioButton, "Stiskněte klávesu pro pokračování", {27, 204, 150, 12});
        t.Add(kNoId, ControlKind::GroupBox, "Bezpečnost", {265, 5, 148, 220});
        t.Add(kNoId, ControlKind::Label, "Heslo (10 znaků) :", {273, 20, 70, 10});
        t.Add(kSettingsPassword, ControlKind::TextBox, "", {273, 32, 80, 14}).secret = true;
        // Check box k has id kSettingsProtect + k and shows protect byte k - 1, so k = 1 is id 101
        // and protect[0].
        for (int k = 1; k <= 12; ++k)
            t.Add(kSettingsProtect + k, ControlKind::CheckBox, ProtectedFunctionNames()[k - 1].label, {273, 40 + 14 * k, 130, 12});
        t.Add(kSettingsReset, ControlKind::Button, "Reset", {353, 230, 50, 14});
        return t;
    }();
    return dialog;
}

SettingsPage::SettingsPage(EditorContext& context) : context_(context) {}

void SettingsPage::OnOpen(Dialog& dialog) {
    // The whole record is copied, so the bytes outside the page's range keep the Template's
    // values.
    copy_ = context_.store.tmpl.terminalSettings;
    ShowAll(dialog);
}

void SettingsPage::ShowAll(Dialog& dialog) {
    SelectCode(dialog, kSettingsSendPort, copy_.sendPort);
    SelectCode(dialog, kSettingsReceivePort, copy_.receivePort);
    SelectCode(dialog, kSettingsBaudRate, copy_.baudRate);
    SelectCode(dialog, kSettingsBacklight, copy_.backlight);
    SelectCode(dialog, kSettingsDataClearing, copy_.dataClearing);
    SelectCode(dialog, kSettingsRecordDisplay, copy_.recordDisplay);
    dialog.SetText(kSettingsPhone, FieldToUtf8(copy_.phoneNumber, sizeof copy_.phoneNumber));
    dialog.SetText(kSettingsPassword, FieldToUtf8(copy_.password, sizeof copy_.password));
    dialog.SetText(kSettingsBacklightTimeout, std::to_string(copy_.backlightTimeout));
    // A display time of 0 is how the wait-for-key choice is stored; any other value selects
    // keep-shown.
    keepShown_ = copy_.recordDisplayTime != 0;
    dialog.SetValue(kSettingsKeepShown, keepShown_);
    dialog.SetValue(kSettingsWaitForKey, !keepShown_);
    dialog.SetText(kSettingsDisplayTime, std::to_string(copy_.recordDisplayTime));
    // Only a byte of exactly 1 shows as checked; OnClick stores only 1 or 0.
    for (int k = 1; k <= 12; ++k) dialog.SetValue(kSettingsProtect + k, copy_.protect[k - 1] == 1);
    EnablingRules(dialog);
}

void SettingsPage::EnablingRules(Dialog& dialog) {
    // The phone box needs the modem send port. The radios need a nonzero record display, and the
    // time box needs that and keep-shown as well.
    const bool display = copy_.recordDisplay != 0;
    dialog.SetEnabled(kSettingsPhone, copy_.sendPort == kModem);
    dialog.SetEnabled(kSettingsKeepShown, display);
    dialog.SetEnabled(kSettingsWaitForKey, display);
    dialog.SetEnabled(kSettingsDisplayTime, display && keepShown_);
}

void SettingsPage::ChooseDisplayTime(Dialog& dialog, bool keepShown) {
    keepShown_ = keepShown;
    dialog.SetValue(kSettingsKeepShown, keepShown_);
    dialog.SetValue(kSettingsWaitForKey, !keepShown_);
    // Choosing wait-for-key stores a time of 0. Choosing keep-shown keeps the stored time; if that
    // time is 0, the text set below runs DisplayTimeRule, which turns it into 1.
    if (!keepShown_) copy_.recordDisplayTime = 0;
    // With 302 chosen the box's rule is suspended, so "0" stays as shown.
    dialog.SetText(kSettingsDisplayTime, std::to_string(copy_.recordDisplayTime));
    EnablingRules(dialog);
}

void SettingsPage::OnTextChanged(Dialog& dialog, int id) {
    switch (id) {
        case kSettingsPhone: {
            std::string phone;
            // False means characters were replaced and the box was rewritten; the run that rewrite
            // starts stores the text. The cut keeps at most 20 bytes.
            if (StorableBoxText(dialog, id, phone))
                SetTextField(copy_.phoneNumber, sizeof copy_.phoneNumber, phone.substr(0, kPhoneLimit));
            break;
        }
        case kSettingsBacklightTimeout:
            TimeoutRule(dialog);
            break;
        case kSettingsDisplayTime:
            if (keepShown_) DisplayTimeRule(dialog);
            break;
        case kSettingsPassword:
            PasswordRule(dialog);
            break;
    }
}

// The box holds one digit, 1 to 9. Anything that is not a number, or is below 1, becomes 1, and
// the value is stored at once. The box is rewritten only when its text differs, so the run that
// rewrite starts finds the two equal and changes nothing.
void SettingsPage::TimeoutRule(Dialog& dialog) {
    const std::string text = dialog.Text(kSettingsBacklightTimeout);
    const long current = copy_.backlightTimeout;
    long number = 0;
    long value;
    if (!ReadDecimal(text, number) || number < 1) {
        value = 1;
    } else if (number > 9) {
        // A digit typed beside the shown one replaces it. A longer number
        // settles on its leading digit, where rewriting the box and running
        // this rule again on each shorter number would lead.
        const long q = number / 10;
        // With 3 stored: "34" gives 4, "43" gives 4, "345" gives 3 from its first nonzero digit,
        // and "30" gives 0, which becomes 1. A number above 9 always has a nonzero digit for
        // find_first_not_of to find.
        if (q == current)
            value = number % 10;
        else if (q <= 9)
            value = q;
        else
            value = text[text.find_first_not_of('0')] - '0';
        if (value == 0) value = 1;
    } else if (text[0] == '0') {
        // A text such as "05" falls back to the stored value instead of becoming 5.
        value = current;
    } else {
        value = number;
    }
    copy_.backlightTimeout = static_cast<uint8_t>(value);
    const std::string shown = std::to_string(value);
    if (text != shown) dialog.SetText(kSettingsBacklightTimeout, shown);
}

// The box holds 1 to 99, and this rule runs only while keep-shown is chosen. Text that is not a
// number, or is below 1, stores 1. Above 99 the box keeps its first two characters, so "123"
// becomes "12". Leading zeros go, so "05" becomes "5". Each of these rewrites is stored by the run
// it starts.
void SettingsPage::DisplayTimeRule(Dialog& dialog) {
    const std::string text = dialog.Text(kSettingsDisplayTime);
    long number = 0;
    if (!ReadDecimal(text, number) || number < 1) {
        copy_.recordDisplayTime = 1;
        if (text != "1") dialog.SetText(kSettingsDisplayTime, "1");
    } else if (number > 99) {
        dialog.SetText(kSettingsDisplayTime, text.substr(0, 2));  // runs this rule on the shorter number
    } else if (text.size() > 1 && text[0] == '0') {
        dialog.SetText(kSettingsDisplayTime, std::to_string(number));
    } else {
        copy_.recordDisplayTime = static_cast<uint8_t>(number);
    }
}

// Each correction puts the text back into the box, which runs this rule
// again on it; that run stores the result, so a rewritten text is never
// stored by the run that rewrote it.
void SettingsPage::PasswordRule(Dialog& dialog) {
    // The text is converted first so that the length limit counts stored bytes rather than UTF-8
    // bytes.
    std::string text = Utf8ToCp1250(dialog.Text(kSettingsPassword));
    if (text.size() > kPasswordLength) {
        Warn(context_.ui, 11200);
        dialog.SetText(kSettingsPassword, Cp1250ToUtf8(text.substr(0, kPasswordLength)));
        return;
    }
    std::string clean;
    for (char c : text)
        if (PasswordCharacter(c)) clean += c;
    // Characters that PasswordCharacter refuses are removed with warning 11201; the rewrite starts
    // the run that stores the text.
    if (clean != text) {
        Warn(context_.ui, 11201);
        dialog.SetText(kSettingsPassword, clean);
        return;
    }
    SetTextField(copy_.password, sizeof copy_.password, text);
}

void SettingsPage::OnListActivity(Dialog& dialog, int id) {
    const int selection = dialog.Value(id);
    // No selection leaves the copy unchanged.
    if (selection < 0) return;
    const uint8_t code = static_cast<uint8_t>(selection);
    switch (id) {
        case kSettingsSendPort: copy_.sendPort = code; break;
        case kSettingsReceivePort: copy_.receivePort = code; break;
        case kSettingsBaudRate: copy_.baudRate = code; break;
        case kSettingsBacklight: copy_.backlight = code; break;
        case kSettingsDataClearing: copy_.dataClearing = code; break;
        case kSettingsRecordDisplay: copy_.recordDisplay = code; break;
        default: return;
    }
    EnablingRules(dialog);
}

void SettingsPage::OnClick(Dialog& dialog, int id) {
    if (id > kSettingsProtect && id <= kSettingsProtect + 12) {
        // The box's value before this click decides: unchecked (0) becomes checked with protect
        // byte 1, and anything else becomes 0.
        const bool on = dialog.Value(id) == 0;
        copy_.protect[id - kSettingsProtect - 1] = on ? 1 : 0;
        dialog.SetValue(id, on);
        return;
    }
    switch (id) {
        case kSettingsKeepShown:
            ChooseDisplayTime(dialog, true);
            break;
        case kSettingsWaitForKey:
            ChooseDisplayTime(dialog, false);
            break;
        case kSettingsReset:
            // Only the copy is reset; the Template changes only through Apply.
            ResetDeviceSettings(copy_);
            ShowAll(dialog);
            break;
    }
}

void SettingsPage::Apply() {
    // Copies kEndByte - kFirstByte bytes at the same offset in both records, so every byte of that
    // range is overwritten, whether edited or not.
    auto* target = reinterpret_cast<uint8_t*>(&context_.store.tmpl.terminalSettings);
    const auto* source = reinterpret_cast<const uint8_t*>(&copy_);
    std::memcpy(target + kFirstByte, source + kFirstByte, kEndByte - kFirstByte);
}

// Returns the copy's whole bytes, so the sheet sees any change made to the copy, including one
// made by Reset.
std::string SettingsPage::WorkingCopy() const { return RecordBytes(copy_); }

}  // namespace zemlix
