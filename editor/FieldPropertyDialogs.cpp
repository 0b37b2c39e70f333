/*
 * Builds the templates of three modal dialogs and runs their event procedures, each editing one
 * FormRecord in place: the date/time stamp settings, and the field properties of one row in a
 * general and a lookup variant. Each procedure copies the whole form into a snapshot on open,
 * writes every accepted change straight into the form as the user acts, and copies the snapshot
 * back on Storno, so OK mostly just closes. Setting a box's text runs that box's text rule again,
 * and the rules store what they accept, so filling a box also stores its value back. The two row
 * procedures share a base that keeps the row's prefix and suffix in local buffers, which reach the
 * form only through Confirm on OK.
 */
#include "editor/FieldPropertyDialogs.h"

#include "model/TemplateFields.h"
#include "editor/DecimalText.h"
#include "editor/EditorSheet.h"
#include "editor/PageControls.h"
#include "base/Cp1250.h"
#include "model/TextField.h"

namespace zemlix {

namespace {

// Byte limit of the initialisation value, used both as the box's maxLength and as the cut in its
// text rule.
constexpr size_t kInitValueLength = 9;
// The lead code fills exactly this many bytes of its slot, so a six-character code has no
// terminator.
constexpr size_t kLeadCodeLength = 6;

// Any nonzero flag byte shows as a checked box, so a stored 2 still reads as checked.
void SetChecked(Dialog& dialog, int id, uint8_t field) { dialog.SetValue(id, field != 0 ? 1 : 0); }

// One character of Windows-1250 text as the box shows it.
std::string CharacterText(uint8_t byte) { return byte == 0 ? std::string() : Cp1250ToUtf8(&byte, 1); }

// The stamp's separator box and its field: one character, or none.
bool SeparatorRule(Dialog& dialog, int id, uint8_t (&field)[2]) {
    std::string bytes;
    if (!StorableBoxText(dialog, id, bytes)) return false;  // the rewrite ran the rule, which stored
    // Only the first byte is kept: the box is rewritten with it and the re-entered rule stores it,
    // so this call returns false and leaves the preview to that inner call.
    if (bytes.size() > 1) {
        dialog.SetText(id, Cp1250ToUtf8(bytes.substr(0, 1)));  // runs the rule again, which stores
        return false;
    }
    // Returns true only when this call stored, which tells the caller to refresh the preview; an
    // empty box stores an empty separator.
    SetTextField(field, sizeof field, bytes);
    return true;
}

}  // namespace

// The function-local static is built by the lambda on the first call only and returned by
// reference to every later caller.
const DialogTemplate& DateTimeStampTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "DATETIMESTAMPDLG";
        t.caption = "Nastavení ";
        t.width = 340;
        t.height = 190;
        t.Add(kNoId, ControlKind::Label, "Nastavení formátu časového údaje: ", {10, 12, 0, 0});
        t.Add(kStampPlacement, ControlKind::DropDownList, "", {155, 10, 160, 60}).itemTexts =
            ListTexts("forms.stampPlacement");
        t.Add(kStampSplit, ControlKind::CheckBox, "Rozdělit údaj o datumu a času do dvou polí.", {10, 30, 300, 10});
        // The two group boxes double as preview lines: the procedure rewrites their captions with
        // DatePreview and TimePreview.
        t.Add(kStampDateGroup, ControlKind::GroupBox, "Formát datumu: ", {7, 46, 326, 66});
        t.Add(kStampYear, ControlKind::CheckBox, "Rok", {16, 60, 40, 10});
        t.Add(kStampYearDigits, ControlKind::DropDownList, "", {60, 58, 90, 50}).itemTexts =
            ListTexts("forms.stampYearDigits");
        t.Add(kStampMonth, ControlKind::CheckBox, "Měsíc", {16, 76, 40, 10});
        t.Add(kStampDay, ControlKind::CheckBox, "Den", {16, 92, 40, 10});
        t.Add(kStampDateSepOn, ControlKind::CheckBox, "Oddělovač", {170, 60, 55, 10});
        // A separator box takes one Windows-1250 character; SeparatorRule cuts anything longer.
        t.Add(kStampDateSep, ControlKind::TextBox, "", {232, 58, 20, 12});
        t.Add(kNoId, ControlKind::Label, "Tvar datumu: ", {170, 78, 0, 0});
        t.Add(kStampDateOrder, ControlKind::DropDownList, "", {232, 76, 94, 50}).itemTexts =
            ListTexts("forms.stampDateOrder");
        t.Add(kStampTimeGroup, ControlKind::GroupBox, "Formát času: ", {7, 118, 326, 44});
        t.Add(kStampHour, ControlKind::CheckBox, "Hodina", {16, 132, 50, 10});
        t.Add(kStampMinute, ControlKind::CheckBox, "Minuta", {76, 132, 50, 10});
        t.Add(kStampSecond, ControlKind::CheckBox, "Sekunda", {136, 132, 50, 10});
        t.Add(kStampTimeSepOn, ControlKind::CheckBox, "Oddělovač", {16, 146, 55, 10});
        t.Add(kStampTimeSep, ControlKind::TextBox, "", {78, 144, 20, 12});
        t.Add(kOkId, ControlKind::DefaultButton, "OK", {214, 170, 55, 14});
        t.Add(kCancelId, ControlKind::Button, "Storno", {278, 170, 55, 14});
        return t;
    }();
    return dialog;
}

// Same build-once pattern; the two empty number labels receive the form and row numbers when the
// dialog opens.
const DialogTemplate& AdvanceTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "ADVANCEDLG";
        t.caption = "Vlastnosti";
        t.width = 378;
        t.height = 178;
        t.Add(kNoId, ControlKind::Label, "Formulář   #", {10, 8, 0, 0});
        t.Add(kPropFormNumber, ControlKind::Label, "", {62, 8, 20, 10});
        t.Add(kNoId, ControlKind::Label, "Řádek   #", {90, 8, 0, 0});
        t.Add(kPropRowNumber, ControlKind::Label, "", {132, 8, 20, 10});
        t.Add(kNoId, ControlKind::GroupBox, "Datové pole", {7, 22, 192, 132});
        t.Add(kAdvFixedLenOn, ControlKind::CheckBox, "Fixní délka dat", {14, 34, 110, 10});
        t.Add(kAdvFixedLen, ControlKind::TextBox, "", {130, 32, 30, 12});
        t.Add(kAdvJustify, ControlKind::DropDownList, "", {14, 48, 178, 60}).itemTexts =
            ListTexts("forms.rows.justify");
        t.Add(kAdvInitOn, ControlKind::CheckBox, "Inicializační hodnota", {14, 66, 110, 10});
        t.Add(kAdvInitValue, ControlKind::TextBox, "", {130, 64, 60, 12}).maxLength = static_cast<int>(kInitValueLength);
        t.Add(kAdvPrefixOn, ControlKind::CheckBox, "Přidat prefix  ", {14, 81, 110, 10});
        t.Add(kAdvPrefix, ControlKind::TextBox, "", {14, 93, 178, 12});
        t.Add(kAdvSuffixOn, ControlKind::CheckBox, "Přidat suffix  ", {14, 109, 110, 10});
        t.Add(kAdvSuffix, ControlKind::TextBox, "", {14, 121, 178, 12});
        t.Add(kAdvInputMarkOn, ControlKind::CheckBox, "Ukázat vstupní značku", {14, 138, 120, 10});
        // One character only; its Windows-1250 byte is what the row stores as its mark.
        t.Add(kAdvInputMark, ControlKind::TextBox, "", {140, 136, 20, 12}).maxLength = 1;
        t.Add(kNoId, ControlKind::GroupBox, "Vstup čárového kódu", {205, 22, 166, 110});
        t.Add(kAdvPartialOn, ControlKind::CheckBox, "Číst částečný kód   ", {212, 34, 150, 10});
        t.Add(kNoId, ControlKind::Label, "Počáteční pozice", {212, 50, 0, 0});
        t.Add(kAdvPartialStart, ControlKind::TextBox, "", {324, 48, 30, 12});
        t.Add(kNoId, ControlKind::Label, "Maximální délka ", {212, 66, 0, 0});
        t.Add(kAdvPartialMax, ControlKind::TextBox, "", {324, 64, 30, 12});
        t.Add(kAdvLeadTestOn, ControlKind::CheckBox, "Testovat uvoz. kód", {212, 84, 106, 10});
        t.Add(kAdvLeadCode, ControlKind::TextBox, "", {324, 82, 40, 12});
        t.Add(kNoId, ControlKind::Label, "Auto-ENTER :", {212, 104, 0, 0});
        t.Add(kAdvAutoEnter, ControlKind::DropDownList, "", {270, 102, 94, 60}).itemTexts =
            ListTexts("forms.rows.autoEnter");
        t.Add(kOkId, ControlKind::DefaultButton, "OK", {252, 158, 55, 14});
        t.Add(kCancelId, ControlKind::Button, "Storno", {316, 158, 55, 14});
        return t;
    }();
    return dialog;
}

// The prefix and suffix boxes here share numbers 503 and 504 with those of ADVANCEDLG, which lets
// the shared base procedure serve both dialogs.
const DialogTemplate& LookupAdvanceTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "LOOKUPADVANCEDLG";
        t.caption = "Vlastnosti";
        t.width = 196;
        t.height = 181;
        t.Add(kNoId, ControlKind::Label, "Formulář #", {10, 8, 0, 0});
        t.Add(kPropFormNumber, ControlKind::Label, "", {58, 8, 20, 10});
        t.Add(kNoId, ControlKind::Label, "Řádek #", {86, 8, 0, 0});
        t.Add(kPropRowNumber, ControlKind::Label, "", {123, 8, 20, 10});
        t.Add(kNoId, ControlKind::GroupBox, "Datové pole", {7, 22, 182, 134});
        t.Add(kLookupStoreFields, ControlKind::CheckBox, "Uložit data z polí", {14, 34, 160, 10});
        t.Add(kLookupFixedLenOn, ControlKind::CheckBox, "Fixní délka dat", {14, 50, 100, 10});
        t.Add(kLookupFixedLen, ControlKind::TextBox, "", {120, 48, 30, 12});
        t.Add(kLookupJustify, ControlKind::DropDownList, "", {14, 64, 168, 60}).itemTexts =
            ListTexts("forms.rows.justify");
        t.Add(kLookupPrefixOn, ControlKind::CheckBox, "Přidat prefix  ", {14, 81, 110, 10});
        t.Add(kLookupPrefix, ControlKind::TextBox, "", {14, 93, 168, 12});
        t.Add(kLookupSuffixOn, ControlKind::CheckBox, "Přidat suffix  ", {14, 111, 110, 10});
        t.Add(kLookupSuffix, ControlKind::TextBox, "", {14, 123, 168, 12});
        t.Add(kOkId, ControlKind::DefaultButton, "OK", {66, 162, 55, 14});
        t.Add(kCancelId, ControlKind::Button, "Storno", {130, 162, 55, 14});
        return t;
    }();
    return dialog;
}

// Orders the three date parts by stampDateOrder: 0 is year-month-day, 1 month-day-year, 2
// day-month-year, and any other value falls back to 0.
std::string DatePreview(const FormRecord& form) {
    // Year digits code 1 means two digits; every other code shows four.
    const char* year = form.stampYearDigits == 1 ? "YY" : "YYYY";
    const struct {
        const char* text;
        uint8_t on;
    } year_{year, form.stampYear}, month{"MM", form.stampMonth}, day{"DD", form.stampDay};
    const decltype(year_) orders[3][3] = {{year_, month, day}, {month, day, year_}, {day, month, year_}};
    // With order 2, a two-digit year, separator "." and all parts on, the result is "Formát datumu
    // : DD.MM.YY".
    const auto& order = orders[form.stampDateOrder <= 2 ? form.stampDateOrder : 0];
    const std::string separator = form.stampDateSepOn ? FieldToUtf8(form.stampDateSep, 2) : "";
    std::string preview = "Formát datumu : ";
    bool first = true;
    // Parts switched off are skipped and the separator goes only between shown parts, so with only
    // the month on the text ends in "MM"; with none on only the heading is left.
    for (const auto& part : order) {
        if (!part.on) continue;
        if (!first) preview += separator;
        preview += part.text;
        first = false;
    }
    return preview;
}

// Same scheme with a fixed hour-minute-second order: with hour and second on and separator ":" the
// text ends in "HH:SS".
std::string TimePreview(const FormRecord& form) {
    const std::string separator = form.stampTimeSepOn ? FieldToUtf8(form.stampTimeSep, 2) : "";
    const struct {
        const char* text;
        uint8_t on;
    } parts[] = {{"HH", form.stampHour}, {"MM", form.stampMinute}, {"SS", form.stampSecond}};
    std::string preview = "Formát času : ";
    bool first = true;
    for (const auto& part : parts) {
        if (!part.on) continue;
        if (!first) preview += separator;
        preview += part.text;
        first = false;
    }
    return preview;
}

// --- DATETIMESTAMPDLG

DateTimeStampProcedure::DateTimeStampProcedure(FormRecord& form) : form_(form) {}

// The snapshot is taken first, because setting the separator texts below runs SeparatorRule, which
// writes into form_.
void DateTimeStampProcedure::OnOpen(Dialog& dialog) {
    snapshot_ = form_;
    dialog.SetValue(kStampPlacement, form_.stampPlacement);
    dialog.SetValue(kStampYearDigits, form_.stampYearDigits);
    dialog.SetValue(kStampDateOrder, form_.stampDateOrder);
    // These two calls run SeparatorRule, which stores the separators back and, when it accepts the
    // text, puts the matching preview into its group caption.
    dialog.SetText(kStampDateSep, FieldToUtf8(form_.stampDateSep, 2));
    dialog.SetText(kStampTimeSep, FieldToUtf8(form_.stampTimeSep, 2));
    SetChecked(dialog, kStampSplit, form_.stampSplit);
    SetChecked(dialog, kStampYear, form_.stampYear);
    SetChecked(dialog, kStampMonth, form_.stampMonth);
    SetChecked(dialog, kStampDay, form_.stampDay);
    SetChecked(dialog, kStampDateSepOn, form_.stampDateSepOn);
    SetChecked(dialog, kStampHour, form_.stampHour);
    SetChecked(dialog, kStampMinute, form_.stampMinute);
    SetChecked(dialog, kStampSecond, form_.stampSecond);
    SetChecked(dialog, kStampTimeSepOn, form_.stampTimeSepOn);
}

// A preview is refreshed only when SeparatorRule stored in this call; for a rewritten box the
// re-entered call does it instead.
void DateTimeStampProcedure::OnTextChanged(Dialog& dialog, int id) {
    if (id == kStampDateSep && SeparatorRule(dialog, id, form_.stampDateSep))
        dialog.SetText(kStampDateGroup, DatePreview(form_));
    if (id == kStampTimeSep && SeparatorRule(dialog, id, form_.stampTimeSep))
        dialog.SetText(kStampTimeGroup, TimePreview(form_));
}

void DateTimeStampProcedure::OnListActivity(Dialog& dialog, int id) {
    // A negative value means no item is selected, and nothing is stored then.
    const int selection = dialog.Value(id);
    if (selection < 0) return;
    if (id == kStampPlacement) form_.stampPlacement = static_cast<uint8_t>(selection);
    if (id == kStampYearDigits) form_.stampYearDigits = static_cast<uint8_t>(selection);
    if (id == kStampDateOrder) form_.stampDateOrder = static_cast<uint8_t>(selection);
    // Placement does not appear in the preview while year digits and date order do, so each other
    // list rewrites the date preview.
    if (id != kStampPlacement) dialog.SetText(kStampDateGroup, DatePreview(form_));
}

void DateTimeStampProcedure::OnClick(Dialog& dialog, int id) {
    // A clicked box maps to its flag by its offset from the first id of its group: ids 101 to 105
    // give split, year, month, day and date separator, so 104 gives index 3, stampDay; ids 111 to
    // 114 give the four time flags.
    uint8_t* const dateFlags[] = {&form_.stampSplit, &form_.stampYear, &form_.stampMonth, &form_.stampDay,
                                  &form_.stampDateSepOn};
    uint8_t* const timeFlags[] = {&form_.stampHour, &form_.stampMinute, &form_.stampSecond, &form_.stampTimeSepOn};
    // The split box lies in the date range, so clicking it also rewrites the date preview, though
    // the text does not depend on it.
    if (id >= kStampSplit && id <= kStampDateSepOn) {
        uint8_t& field = *dateFlags[id - kStampSplit];
        // The flag becomes the opposite of what the box reads, and the box is then set to match
        // the flag.
        field = dialog.Value(id) ? 0 : 1;
        SetChecked(dialog, id, field);
        dialog.SetText(kStampDateGroup, DatePreview(form_));
    } else if (id >= kStampHour && id <= kStampTimeSepOn) {
        uint8_t& field = *timeFlags[id - kStampHour];
        field = dialog.Value(id) ? 0 : 1;
        SetChecked(dialog, id, field);
        dialog.SetText(kStampTimeGroup, TimePreview(form_));
    } else if (id == kOkId) {
        // OK keeps the edits already written into form_.
        dialog.End(kOkId);
    } else if (id == kCancelId) {
        // Restored before End, so the caller sees the form exactly as it was when the dialog
        // opened.
        form_ = snapshot_;
        dialog.End(kCancelId);
    }
}

// --- what both row dialogs share

RowPropertyProcedure::RowPropertyProcedure(EditorContext& context, FormRecord& form, int formIndex)
    : context_(context), form_(form), formIndex_(formIndex), row_(context.memory.dialogRow) {}

// Takes the snapshot, shows one-based form and row numbers, and copies the row's prefix and suffix
// into the local buffers the character picker edits; the form's own arrays stay untouched until
// Confirm.
void RowPropertyProcedure::OnOpen(Dialog& dialog) {
    snapshot_ = form_;
    dialog.SetText(kPropFormNumber, std::to_string(formIndex_ + 1));
    dialog.SetText(kPropRowNumber, std::to_string(row_ + 1));
    std::copy(std::begin(form_.rowPrefix[row_]), std::end(form_.rowPrefix[row_]), prefix_);
    std::copy(std::begin(form_.rowSuffix[row_]), std::end(form_.rowSuffix[row_]), suffix_);
    std::string names;
    // kAdvPrefix and kAdvSuffix equal kLookupPrefix and kLookupSuffix, so this fills the boxes of
    // either dialog.
    BytesToNames(prefix_, kPickLimit, names);
    dialog.SetText(kAdvPrefix, names);
    names.clear();
    BytesToNames(suffix_, kPickLimit, names);
    dialog.SetText(kAdvSuffix, names);
}

void RowPropertyProcedure::OnTextChanged(Dialog& dialog, int id) {
    // The prefix and suffix boxes always show their buffers: only the
    // picker changes them.
    if (id != kAdvPrefix && id != kAdvSuffix) return;
    std::string names;
    BytesToNames(id == kAdvPrefix ? prefix_ : suffix_, kPickLimit, names);
    // Only a difference is written back, so the OnTextChanged that SetText raises finds the texts
    // equal and stops instead of looping.
    if (dialog.Text(id) != names) dialog.SetText(id, names);
}

void RowPropertyProcedure::OnClick(Dialog& dialog, int id) {
    switch (id) {
    // Clicking a prefix or suffix box opens the picker on the local buffer; the form changes only
    // if OK later runs Confirm.
    case kAdvPrefix:
        RunCharPicker(context_, dialog, id, prefix_);
        break;
    case kAdvSuffix:
        RunCharPicker(context_, dialog, id, suffix_);
        break;
    case kCancelId:
        // Restoring the snapshot and dropping the buffers undoes every change, picker edits
        // included.
        form_ = snapshot_;
        dialog.End(kCancelId);
        break;
    }
}

// Empty stores 0, a text that does not read as a decimal number is replaced by fallback, and a
// number above kByteMaximum goes to RefuseNumberAbove without being stored.
void RowPropertyProcedure::NumberRule(Dialog& dialog, int id, uint8_t& field, const char* fallback) {
    const std::string& text = dialog.Text(id);
    long value = 0;
    if (text.empty()) {
        field = 0;
    } else if (!ReadDecimal(text, value)) {
        dialog.SetText(id, fallback);  // runs the rule again, which stores
        return;
    } else if (value > kByteMaximum) {
        // The boxes are filled from bytes: only a typed number gets here.
        RefuseNumberAbove(dialog, id, kByteMaximum);
    } else {
        // Only a value that reads and fits reaches here; a refused one such as 300 leaves field at
        // its earlier value.
        field = static_cast<uint8_t>(value);
    }
}

void RowPropertyProcedure::Confirm(Dialog& dialog) {
    // Up to the first zero byte; the rest of the slot is zeros.
    auto store = [](const uint8_t (&buffer)[kPickLimit], uint8_t (&slot)[kPickLimit]) {
        // Once a zero byte is seen every later slot byte is zero: buffer A, B, 0, C stores as A,
        // B, 0, 0.
        bool ended = false;
        for (int i = 0; i < kPickLimit; ++i) {
            ended = ended || buffer[i] == 0;
            slot[i] = ended ? 0 : buffer[i];
        }
    };
    store(prefix_, form_.rowPrefix[row_]);
    store(suffix_, form_.rowSuffix[row_]);
    // The dialog ends only after both buffers have reached the row.
    dialog.End(kOkId);
}

// Returns the new state so callers can enable the controls that depend on the box.
bool RowPropertyProcedure::Toggle(Dialog& dialog, int id, uint8_t& field) {
    // The box is read before the field changes: a box reading checked turns the field to 0.
    field = dialog.Value(id) ? 0 : 1;
    SetChecked(dialog, id, field);
    return field != 0;
}

// --- ADVANCEDLG

void AdvanceProcedure::OnOpen(Dialog& dialog) {
    // The base runs first so the snapshot precedes every write below, including the clamps and the
    // stores made by re-entered text rules.
    RowPropertyProcedure::OnOpen(dialog);
    const int r = row_;
    const bool fixedData = form_.rowType[r] == kRowTypeFixedData;
    // The input mark switch lives in editor memory per form and row, outside FormRecord, so the
    // snapshot does not cover it; it opens as on whenever the row holds a mark byte.
    InputMarkOn() = form_.rowInputMark[r] != 0;
    SetChecked(dialog, kAdvFixedLenOn, form_.rowFixedLenOn[r]);
    // Setting the number texts runs NumberRule, which stores them back into the row.
    dialog.SetText(kAdvFixedLen, std::to_string(form_.rowFixedLen[r]));
    dialog.SetValue(kAdvJustify, form_.rowJustify[r]);
    dialog.SetEnabled(kAdvFixedLen, form_.rowFixedLenOn[r] != 0);
    dialog.SetEnabled(kAdvJustify, form_.rowFixedLenOn[r] != 0);
    // Fixed-data rows get neither an initial value nor an input mark: those controls are disabled
    // and left unfilled.
    if (fixedData) {
        dialog.SetEnabled(kAdvInitOn, false);
        dialog.SetEnabled(kAdvInitValue, false);
    } else {
        SetChecked(dialog, kAdvInitOn, form_.rowInitOn[r]);
        dialog.SetText(kAdvInitValue, FieldToUtf8(form_.rowInitValue[r], sizeof form_.rowInitValue[r]));
        dialog.SetEnabled(kAdvInitValue, form_.rowInitOn[r] != 0);
    }
    SetChecked(dialog, kAdvPrefixOn, form_.rowPrefixOn[r]);
    dialog.SetEnabled(kAdvPrefix, form_.rowPrefixOn[r] != 0);
    SetChecked(dialog, kAdvSuffixOn, form_.rowSuffixOn[r]);
    dialog.SetEnabled(kAdvSuffix, form_.rowSuffixOn[r] != 0);
    if (fixedData) {
        dialog.SetEnabled(kAdvInputMarkOn, false);
        dialog.SetEnabled(kAdvInputMark, false);
    } else {
        dialog.SetValue(kAdvInputMarkOn, InputMarkOn() ? 1 : 0);
        dialog.SetText(kAdvInputMark, CharacterText(form_.rowInputMark[r]));
        dialog.SetEnabled(kAdvInputMark, InputMarkOn());
    }
    // Start 0 becomes 1, and a maximum of 0 or above kMaxEntryLength becomes kMaxEntryLength,
    // before the boxes show them; these writes follow the snapshot, so Storno undoes them too.
    if (form_.rowPartialStart[r] == 0) form_.rowPartialStart[r] = 1;
    if (form_.rowPartialMax[r] == 0 || form_.rowPartialMax[r] > kMaxEntryLength) form_.rowPartialMax[r] = kMaxEntryLength;
    SetChecked(dialog, kAdvPartialOn, form_.rowPartialOn[r]);
    dialog.SetText(kAdvPartialStart, std::to_string(form_.rowPartialStart[r]));
    dialog.SetText(kAdvPartialMax, std::to_string(form_.rowPartialMax[r]));
    dialog.SetEnabled(kAdvPartialStart, form_.rowPartialOn[r] != 0);
    dialog.SetEnabled(kAdvPartialMax, form_.rowPartialOn[r] != 0);
    SetChecked(dialog, kAdvLeadTestOn, form_.rowLeadTestOn[r]);
    // Exactly kLeadCodeLength bytes are read, since a full code has no terminator.
    dialog.SetText(kAdvLeadCode, FieldToUtf8(form_.rowLeadCode[r], kLeadCodeLength));
    dialog.SetEnabled(kAdvLeadCode, form_.rowLeadTestOn[r] != 0);
    dialog.SetValue(kAdvAutoEnter, form_.rowAutoEnter[r]);
}

void AdvanceProcedure::OnTextChanged(Dialog& dialog, int id) {
    const int r = row_;
    switch (id) {
    case kAdvFixedLen:
        // Fixed length and partial start fall back to 1 on a non-number, the partial maximum to 0,
        // which OK then turns into kMaxEntryLength.
        NumberRule(dialog, id, form_.rowFixedLen[r], "1");
        break;
    case kAdvPartialStart:
        NumberRule(dialog, id, form_.rowPartialStart[r], "1");
        break;
    case kAdvPartialMax:
        NumberRule(dialog, id, form_.rowPartialMax[r], "0");
        break;
    case kAdvInitValue: {
        std::string bytes;
        if (!StorableBoxText(dialog, id, bytes)) break;  // the box now shows what is stored
        // A text over nine bytes stops here when RefuseTextLongerThan returns true; otherwise only
        // its first nine bytes are stored.
        if (bytes.size() > kInitValueLength && RefuseTextLongerThan(dialog, id, kInitValueLength)) break;
        SetTextField(form_.rowInitValue[r], sizeof form_.rowInitValue[r], bytes.substr(0, kInitValueLength));
        break;
    }
    case kAdvInputMark: {
        std::string bytes;
        if (!StorableBoxText(dialog, id, bytes)) break;
        if (bytes.size() > 1 && RefuseTextLongerThan(dialog, id, 1)) break;
        // An empty box clears the mark byte to 0; otherwise the single Windows-1250 byte is
        // stored.
        form_.rowInputMark[r] = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
        break;
    }
    case kAdvLeadCode: {
        std::string bytes;
        if (!StorableBoxText(dialog, id, bytes)) break;
        // A longer code is cut in the box and stored by the re-entered call; a short one is
        // zero-padded, so "AB" stores A, B and four zeros.
        if (bytes.size() > kLeadCodeLength) {
            dialog.SetText(id, Cp1250ToUtf8(bytes.substr(0, kLeadCodeLength)));  // runs the rule again, which stores
            break;
        }
        // Six characters fill the slot without a terminator.
        for (size_t i = 0; i < kLeadCodeLength; ++i)
            form_.rowLeadCode[r][i] = i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
        break;
    }
    default:
        // The shared rule handles the prefix and suffix boxes and ignores every other id.
        RowPropertyProcedure::OnTextChanged(dialog, id);
        break;
    }
}

void AdvanceProcedure::OnListActivity(Dialog& dialog, int id) {
    const int selection = dialog.Value(id);
    if (selection < 0) return;
    // Justification and auto-enter store the selected index itself as their code.
    if (id == kAdvJustify) form_.rowJustify[row_] = static_cast<uint8_t>(selection);
    if (id == kAdvAutoEnter) form_.rowAutoEnter[row_] = static_cast<uint8_t>(selection);
}

void AdvanceProcedure::OnClick(Dialog& dialog, int id) {
    const int r = row_;
    switch (id) {
    // Fixed length governs both the length box and the justification list.
    case kAdvFixedLenOn: {
        const bool on = Toggle(dialog, id, form_.rowFixedLenOn[r]);
        dialog.SetEnabled(kAdvFixedLen, on);
        dialog.SetEnabled(kAdvJustify, on);
        break;
    }
    case kAdvInitOn:
        dialog.SetEnabled(kAdvInitValue, Toggle(dialog, id, form_.rowInitOn[r]));
        break;
    case kAdvPrefixOn:
        dialog.SetEnabled(kAdvPrefix, Toggle(dialog, id, form_.rowPrefixOn[r]));
        break;
    case kAdvSuffixOn:
        dialog.SetEnabled(kAdvSuffix, Toggle(dialog, id, form_.rowSuffixOn[r]));
        break;
    case kAdvInputMarkOn:
        // The switch becomes the opposite of what the box reads and is kept only in editor memory;
        // the mark byte itself is cleared on OK when the switch is off.
        InputMarkOn() = dialog.Value(id) == 0;
        dialog.SetValue(id, InputMarkOn() ? 1 : 0);
        dialog.SetEnabled(kAdvInputMark, InputMarkOn());
        break;
    case kAdvPartialOn: {
        const bool on = Toggle(dialog, id, form_.rowPartialOn[r]);
        dialog.SetEnabled(kAdvPartialStart, on);
        dialog.SetEnabled(kAdvPartialMax, on);
        break;
    }
    case kAdvLeadTestOn:
        dialog.SetEnabled(kAdvLeadCode, Toggle(dialog, id, form_.rowLeadTestOn[r]));
        break;
    case kOkId:
        // The clamps repeat those of OnOpen because the boxes may since hold 0, from an empty or
        // non-number entry, or a value above kMaxEntryLength.
        if (!InputMarkOn()) form_.rowInputMark[r] = 0;
        if (form_.rowPartialStart[r] == 0) form_.rowPartialStart[r] = 1;
        if (form_.rowPartialMax[r] == 0 || form_.rowPartialMax[r] > kMaxEntryLength) form_.rowPartialMax[r] = kMaxEntryLength;
        // Confirm copies the buffers and ends the dialog, so it comes after all the stores above.
        Confirm(dialog);
        break;
    default:
        // Prefix, suffix and Storno clicks go to the shared handler.
        RowPropertyProcedure::OnClick(dialog, id);
        break;
    }
}

// --- LOOKUPADVANCEDLG

void LookupAdvanceProcedure::OnOpen(Dialog& dialog) {
    RowPropertyProcedure::OnOpen(dialog);
    const int r = row_;
    // rowInitOn serves here as the flag of the "Uložit data z polí" box.
    SetChecked(dialog, kLookupStoreFields, form_.rowInitOn[r]);
    SetChecked(dialog, kLookupFixedLenOn, form_.rowFixedLenOn[r]);
    SetChecked(dialog, kLookupPrefixOn, form_.rowPrefixOn[r]);
    SetChecked(dialog, kLookupSuffixOn, form_.rowSuffixOn[r]);
    dialog.SetText(kLookupFixedLen, std::to_string(form_.rowFixedLen[r]));
    dialog.SetValue(kLookupJustify, form_.rowJustify[r]);
    // Enable reads the check boxes rather than the form, so it must run after they are set.
    Enable(dialog);
}

void LookupAdvanceProcedure::OnTextChanged(Dialog& dialog, int id) {
    // A non-number falls back to 1; every other id, the prefix and suffix boxes included, goes to
    // the shared rule.
    if (id == kLookupFixedLen) NumberRule(dialog, id, form_.rowFixedLen[row_], "1");
    else RowPropertyProcedure::OnTextChanged(dialog, id);
}

void LookupAdvanceProcedure::OnListActivity(Dialog& dialog, int id) {
    const int selection = dialog.Value(id);
    if (id == kLookupJustify && selection >= 0) form_.rowJustify[row_] = static_cast<uint8_t>(selection);
}

void LookupAdvanceProcedure::OnClick(Dialog& dialog, int id) {
    const int r = row_;
    switch (id) {
    case kLookupStoreFields:
        // Each toggle is followed by Enable, because the master box also governs the other check
        // boxes and their controls.
        Toggle(dialog, id, form_.rowInitOn[r]);
        Enable(dialog);
        break;
    case kLookupFixedLenOn:
        Toggle(dialog, id, form_.rowFixedLenOn[r]);
        Enable(dialog);
        break;
    case kLookupPrefixOn:
        Toggle(dialog, id, form_.rowPrefixOn[r]);
        Enable(dialog);
        break;
    case kLookupSuffixOn:
        Toggle(dialog, id, form_.rowSuffixOn[r]);
        Enable(dialog);
        break;
    case kOkId:
        // A lookup row keeps no input mark, so its byte is cleared on every OK.
        form_.rowInputMark[r] = 0;
        Confirm(dialog);
        break;
    default:
        RowPropertyProcedure::OnClick(dialog, id);
        break;
    }
}

// Everything but "Uložit data z polí" waits for it; then each box follows its check box.
void LookupAdvanceProcedure::Enable(Dialog& dialog) {
    // With the master flag off, all three check boxes and the four dependent controls are
    // disabled; with it on and fixed length checked but prefix not, the length box and
    // justification list are enabled and the prefix box is not.
    const bool on = form_.rowInitOn[row_] != 0;
    dialog.SetEnabled(kLookupFixedLenOn, on);
    dialog.SetEnabled(kLookupPrefixOn, on);
    dialog.SetEnabled(kLookupSuffixOn, on);
    dialog.SetEnabled(kLookupFixedLen, on && dialog.Value(kLookupFixedLenOn));
    dialog.SetEnabled(kLookupJustify, on && dialog.Value(kLookupFixedLenOn));
    dialog.SetEnabled(kLookupPrefix, on && dialog.Value(kLookupPrefixOn));
    dialog.SetEnabled(kLookupSuffix, on && dialog.Value(kLookupSuffixOn));
}

}  // namespace zemlix
