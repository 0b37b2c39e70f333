/*
 * Shows the reader settings of the Template on a working copy. OnOpen and ShowSettings load the
 * copy into the lists, the delay box and the symbology check boxes, and each handler writes its
 * change back into the copy. Apply copies the page's own fields into the Template, and WorkingCopy
 * tells the sheet which of them differ. Reset and the symbology dialogs bypass the copy and write
 * the Template directly; ShowSettings then reloads the copy from it.
 */
#include "editor/ReaderPage.h"

#include <vector>

#include "model/TemplateFields.h"
#include "editor/DecimalText.h"
#include "editor/SymbologyDialogs.h"

namespace zemlix {

// This table drives both the layout and the handlers. Its order sets each box's place on the grid,
// and FindBox and PageFields walk it, so the ids need not be consecutive. A moreButton of 0 leaves
// a box without a "Více..." button.
const SymbologyBox kSymbologyBoxes[25] = {
    {101, "Code 39", "code39", 201},
    {102, "Italian  Pharmacode", "italianPharmacode", 202},
    {103, "French  Pharmacode", "frenchPharmacode", 203},
    {104, "Industrial 25", "industrial25", 204},
    {105, "Interleave 25", "interleave25", 205},
    {106, "Matrix 25", "matrix25", 206},
    {107, "Codabar", "codabar", 207},
    {108, "MSI", "msi", 208},
    {109, "Plessey", "plessey", 209},
    {110, "Code 93", "code93", 0},
    {111, "Code 128", "code128", 0},
    {113, "UPCE", "upce", 213},
    {114, "UPCE  Addon 2", "upceAddon2", 0},
    {115, "UPCE  Addon 5", "upceAddon5", 0},
    {116, "EAN8", "ean8", 216},
    {117, "EAN8  Addon 2", "ean8Addon2", 0},
    {118, "EAN8  Addon 5", "ean8Addon5", 0},
    {119, "EAN13  &&  UPCA", "ean13Upca", 219},
    {120, "EAN13  Addon 2", "ean13Addon2", 0},
    {121, "EAN13  Addon 5", "ean13Addon5", 0},
    {122, "Negativní čárové kódy", "negativeBarcodes", 0},
    {123, "Telepen", "telepen", 223},
    {124, "RSS14", "rss14", 225},
    {125, "RSS14 Limited", "rss14Limited", 226},
    {126, "RSS14 Expanded", "rss14Expanded", 227},
};

namespace {

// The delay box's range; both ends fit the one-byte readDelay field.
constexpr int kMinDelay = 1, kMaxDelay = 255;

// The fields the page's own controls edit: the lists, the delay and the check boxes.
std::vector<const char*> PageFields() {
    // This order fixes which character of WorkingCopy stands for which field: the 3 settings
    // first, then the 25 boxes, 28 in all.
    std::vector<const char*> fields{"scanMode", "readRedundancy", "readDelay"};
    for (const SymbologyBox& box : kSymbologyBoxes) fields.push_back(box.field);
    return fields;
}

// A linear search that returns null for an id outside the table, such as a "Více..." button, which
// OnClick then hands to RunSymbologyDialog.
const SymbologyBox* FindBox(int id) {
    for (const SymbologyBox& box : kSymbologyBoxes)
        if (box.id == id) return &box;
    return nullptr;
}

}  // namespace

const DialogTemplate& ReaderPageTemplate() {
    static const DialogTemplate page = [] {
        DialogTemplate t;
        t.name = "BARCODESETTINGDLG";
        t.caption = "Čárový kód";
        t.width = 496;
        t.height = 262;
        t.Add(kNoId, ControlKind::GroupBox, "Nastavení čtečky", {7, 4, 482, 34});
        t.Add(kNoId, ControlKind::Label, "Sken mód : ", {14, 19, 42, 10});
        t.Add(kReaderScanMode, ControlKind::DropDownList, "", {64, 17, 80, 100}).itemTexts =
            ListTexts("readerSettings.scanMode");
        t.Add(kNoId, ControlKind::Label, "Redundance čtení :", {155, 19, 76, 10});
        t.Add(kReaderRedundancy, ControlKind::DropDownList, "", {236, 17, 64, 60}).itemTexts =
            ListTexts("readerSettings.readRedundancy");
        t.Add(kNoId, ControlKind::Label, "Prodleva :", {312, 19, 38, 10});
        t.Add(kReaderDelay, ControlKind::TextBox, "", {356, 17, 30, 12});
        t.Add(kNoId, ControlKind::Label, "sek.", {390, 19, 20, 10});
        t.Add(kNoId, ControlKind::GroupBox, "Čárové kódy && Parametry", {7, 42, 482, 196});
        // Three columns of check boxes, each with its "Více..." button.
        constexpr int kRows = 9, kColumnWidth = 158, kRowHeight = 20;
        for (int i = 0; i < 25; ++i) {
            const SymbologyBox& box = kSymbologyBoxes[i];
            // Each column holds nine rows. Box 10 (Code 128) lands in column 1, row 1, so x = 14 +
            // 158 = 172 and y = 57 + 20 = 77.
            const int x = 14 + (i / kRows) * kColumnWidth, y = 57 + (i % kRows) * kRowHeight;
            t.Add(box.id, ControlKind::CheckBox, box.label, {x, y + 1, 98, 10});
            if (box.moreButton != 0) t.Add(box.moreButton, ControlKind::Button, "Více...", {x + 102, y, 48, 13});
        }
        t.Add(kReaderReset, ControlKind::Button, "Reset", {439, 243, 50, 14});
        return t;
    }();
    return page;
}

ReaderPage::ReaderPage(EditorContext& context) : store_(context.store), runner_(context.runner) {}

void ReaderPage::OnOpen(Dialog& dialog) { ShowSettings(dialog); }

void ReaderPage::ShowSettings(Dialog& dialog) {
    // Reloading from the Template drops any choice not yet applied; after Reset, this reload is
    // what shows the defaults.
    working_ = store_.tmpl.readerSettings;
    dialog.SetValue(kReaderScanMode, GetReaderField(working_, "scanMode"));
    dialog.SetValue(kReaderRedundancy, GetReaderField(working_, "readRedundancy"));
    dialog.SetText(kReaderDelay, std::to_string(GetReaderField(working_, "readDelay")));
    for (const SymbologyBox& box : kSymbologyBoxes) dialog.SetValue(box.id, GetReaderField(working_, box.field));
}

// Text that is not a number, or is below 1, becomes "1"; above 255 it becomes "255"; leading zeros
// are dropped, so "07" becomes "7". Each rewrite runs this rule again on the new text, and only
// that run stores it: "300" is shown as "255" and then stored as 255.
void ReaderPage::OnTextChanged(Dialog& dialog, int id) {
    if (id != kReaderDelay) return;
    const std::string& text = dialog.Text(id);
    long delay = 0;
    if (!ReadDecimal(text, delay) || delay < kMinDelay) return dialog.SetText(id, std::to_string(kMinDelay));
    if (delay > kMaxDelay) return dialog.SetText(id, std::to_string(kMaxDelay));
    if (text.size() >= 2 && text[0] == '0') return dialog.SetText(id, std::to_string(delay));
    SetReaderField(working_, "readDelay", static_cast<uint8_t>(delay));
}

void ReaderPage::OnListActivity(Dialog& dialog, int id) {
    const int index = dialog.Value(id);
    // A negative value means nothing is selected, and the copy is left as it is.
    if (index < 0) return;
    if (id == kReaderScanMode) SetReaderField(working_, "scanMode", static_cast<uint8_t>(index));
    if (id == kReaderRedundancy) SetReaderField(working_, "readRedundancy", static_cast<uint8_t>(index));
}

void ReaderPage::OnClick(Dialog& dialog, int id) {
    if (id == kReaderReset) {
        // Written at once, so it survives the sheet's Cancel; the sheet marks
        // the Template modified when its bytes changed.
        ResetReaderSettings(store_.tmpl.readerSettings);
        return ShowSettings(dialog);
    }
    if (const SymbologyBox* box = FindBox(id)) {
        // Any nonzero value counts as on, so a stored 2 toggles to 0.
        const uint8_t value = GetReaderField(working_, box->field) ? 0 : 1;
        SetReaderField(working_, box->field, value);
        return dialog.SetValue(id, value);
    }
    RunSymbologyDialog(id, store_.tmpl.readerSettings, runner_);
}

void ReaderPage::Apply() {
    // Only the page's own fields are written, so whatever the symbology dialogs wrote to the
    // Template's other reader fields stays.
    for (const char* field : PageFields()) SetReaderField(store_.tmpl.readerSettings, field, GetReaderField(working_, field));
}

// Which of the page's fields differ from the Template. Reset and the
// symbology dialogs write the Template at once and the page shows what they
// wrote, so only the page's own choices count.
std::string ReaderPage::WorkingCopy() const {
    // There is one character per PageFields entry, '1' where the copy differs; a changed scan mode
    // alone gives "1" followed by 27 zeros.
    std::string differs;
    for (const char* field : PageFields())
        differs += GetReaderField(working_, field) == GetReaderField(store_.tmpl.readerSettings, field) ? '0' : '1';
    return differs;
}

}  // namespace zemlix
