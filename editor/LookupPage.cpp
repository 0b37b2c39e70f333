/*
 * Builds the LOOKUPDLG layout once and runs the page's handlers on a working copy of the
 * Template's lookup records, which OnOpen takes and Apply writes back. current_ picks the shown
 * record and is set from the name list. ShowLookup pushes that record into every box, then
 * ShowMode and FieldEnableRule decide which boxes are editable from delimited_ and fieldCount.
 * Each text box has a rule, run from OnTextChanged, that either stores its number into the record
 * or rewrites the box. The two delimiter boxes keep each other in step through linking_.
 */
#include "editor/LookupPage.h"

#include "model/TemplateFields.h"
#include <cstring>

#include "editor/DecimalText.h"
#include "editor/PageControls.h"
#include "base/MessageText.h"

namespace zemlix {

namespace {

constexpr const char* kFixedHeading = "  Délka  ";
constexpr const char* kDelimitedHeading = "Max délka ";

}  // namespace

const DialogTemplate& LookupPageTemplate() {
    // Built on the first call and kept in a function-local static, so every caller gets the same
    // template.
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "LOOKUPDLG";
        t.caption = "Lookup";
        t.width = 420;
        t.height = 250;
        t.Add(kNoId, ControlKind::Label, "Jméno :", {21, 20, 35, 10});
        t.Add(kLookupChoice, ControlKind::DropDownList, "", {58, 18, 92, 100}).itemTexts = {11506, 11507, 11508};
        t.Add(kNoId, ControlKind::Label, "Délka řádku    ", {21, 52, 65, 10});
        t.Add(kLookupLineLength, ControlKind::TextBox, "", {88, 50, 62, 14});
        t.Add(kNoId, ControlKind::Label, "Počet polí        ", {21, 77, 65, 10});
        t.Add(kLookupFieldCount, ControlKind::DropDownList, "", {88, 75, 62, 100});
        t.Add(kNoId, ControlKind::GroupBox, "Vlastnosti pole", {21, 105, 142, 70});
        t.Add(kLookupFixed, ControlKind::RadioButton, "Pevná délka ", {31, 123, 70, 14});
        t.Add(kLookupDelimited, ControlKind::RadioButton, "Oddělovač ", {31, 148, 55, 14});
        t.Add(kLookupDelimiter, ControlKind::TextBox, "", {95, 148, 30, 14}).tip = "Kód oddělovače (ASCII)";
        t.Add(kLookupDelimiterChar, ControlKind::TextBox, "", {129, 148, 20, 14});
        t.Add(kLookupSendToPc, ControlKind::CheckBox, "Lookup data lze přenést do PC", {21, 193, 110, 14});
        t.Add(kNoId, ControlKind::Label, "Akce při nenalezení položky         ", {21, 225, 125, 10});
        t.Add(kLookupNotFound, ControlKind::DropDownList, "", {148, 223, 124, 100}).itemTexts =
            ListTexts("lookups.notFoundAction");
        t.Add(kNoId, ControlKind::Label, "Pole ", {200, 23, 28, 10});
        t.Add(kNoId, ControlKind::Label, "Ofset ", {232, 23, 40, 10});
        t.Add(kLookupLengthHeading, ControlKind::Label, kFixedHeading, {302, 23, 45, 10});
        t.Add(kNoId, ControlKind::Label, "Klíčové pole", {355, 23, 55, 10});
        for (int i = 1; i <= kLookupFields; ++i) {
            // Field rows are 22 units apart: field 1 sits at y 39, field 3 at 39 + 44 = 83. Each
            // row's controls take the id base + i, which the handlers map back to the zero-based
            // index i - 1.
            const int y = 39 + 22 * (i - 1);
            t.Add(kNoId, ControlKind::Label, "#" + std::to_string(i), {205, y + 2, 20, 10});
            t.Add(kLookupOffset + i, ControlKind::TextBox, "", {232, y, 40, 14});
            t.Add(kLookupLength + i, ControlKind::TextBox, "", {302, y, 40, 14});
            t.Add(kLookupKey + i, ControlKind::RadioButton, "", {372, y, 20, 14});
        }
        t.Add(kLookupReset, ControlKind::Button, "Reset", {355, 223, 50, 14});
        return t;
    }();
    return dialog;
}

LookupPage::LookupPage(EditorContext& context) : context_(context) {}

void LookupPage::OnOpen(Dialog& dialog) {
    // The page edits its own copy; the Template's records change only in Apply.
    std::memcpy(lookups_, context_.store.tmpl.lookups, sizeof lookups_);
    std::vector<std::string> counts;
    // Items run from " 0" up to the row count, so a list index equals the number of fields it
    // names.
    for (int n = 0; n <= kLookupFields; ++n) counts.push_back(" " + std::to_string(n));
    dialog.SetItems(kLookupFieldCount, counts);
    current_ = 0;
    ShowLookup(dialog);
}

void LookupPage::ShowLookup(Dialog& dialog) {
    LookupRecord& lookup = Current();
    SelectCode(dialog, kLookupChoice, current_);
    // The mode is not stored in the record: a nonzero delimiter code means delimited and 0 means
    // fixed length.
    delimited_ = lookup.delimiter != 0;
    // Setting a box's text runs that box's rule, so the delimiter code also fills the character
    // box through OnTextChanged.
    dialog.SetText(kLookupDelimiter, std::to_string(lookup.delimiter));
    dialog.SetText(kLookupLineLength, std::to_string(lookup.lineLength));
    SelectCode(dialog, kLookupFieldCount, lookup.fieldCount);
    dialog.SetValue(kLookupSendToPc, lookup.sendToPc != 0);
    SelectCode(dialog, kLookupNotFound, lookup.notFoundAction);
    for (int i = 1; i <= kLookupFields; ++i) {
        dialog.SetText(kLookupOffset + i, std::to_string(lookup.fieldOffset[i - 1]));
        dialog.SetText(kLookupLength + i, std::to_string(lookup.fieldLength[i - 1]));
        // keyField is zero-based, so field i's radio is on when keyField is i - 1.
        dialog.SetValue(kLookupKey + i, lookup.keyField == i - 1);
    }
    ShowMode(dialog);
}

// The radio buttons, the column heading and the two boxes that belong to one
// mode, then the field enable rule.
void LookupPage::ShowMode(Dialog& dialog) {
    dialog.SetValue(kLookupFixed, !delimited_);
    dialog.SetValue(kLookupDelimited, delimited_);
    dialog.SetText(kLookupLengthHeading, delimited_ ? kDelimitedHeading : kFixedHeading);
    dialog.SetEnabled(kLookupLineLength, !delimited_);
    dialog.SetEnabled(kLookupDelimiter, delimited_);
    dialog.SetEnabled(kLookupDelimiterChar, delimited_);
    FieldEnableRule(dialog);
}

void LookupPage::FieldEnableRule(Dialog& dialog) {
    const LookupRecord& lookup = Current();
    // A count above the row count enables every row instead of reaching past them.
    const int n = lookup.fieldCount < kLookupFields ? lookup.fieldCount : kLookupFields;
    // Offsets are editable only in fixed mode with no delimiter code, while lengths and key radios
    // follow the count alone. For example, fieldCount 3 in delimited mode enables the lengths and
    // keys of fields 1 to 3 and no offset.
    const bool offsets = !delimited_ && lookup.delimiter == 0;
    for (int i = 1; i <= kLookupFields; ++i) {
        const bool used = i <= n;
        dialog.SetEnabled(kLookupOffset + i, used && offsets);
        dialog.SetEnabled(kLookupLength + i, used);
        dialog.SetEnabled(kLookupKey + i, used);
    }
}

// Not a number stores 0 (the box shows "0" unless it is empty). The boxes
// are filled from bytes, so only a typed number can pass 255: it is refused.
void LookupPage::NumberBoxRule(Dialog& dialog, int id, uint8_t& field) {
    const std::string& text = dialog.Text(id);
    long number = 0;
    const bool isNumber = ReadDecimal(text, number);
    // The rewrite to "0" runs this rule again, and that pass stores 0. An empty box stores 0 at
    // once and stays empty.
    if (!isNumber && !text.empty()) return dialog.SetText(id, "0");
    if (isNumber && number > kByteMaximum) {
        // A refused number leaves the field as it was, so typing 300 keeps the previous byte.
        RefuseNumberAbove(dialog, id, kByteMaximum);
        return;
    }
    field = isNumber ? static_cast<uint8_t>(number) : 0;
}

// Unlike NumberBoxRule, this box never refuses. Non-numbers become "0", numbers above kByteMaximum
// are clamped to it, and a leading zero is dropped. Each rewrite runs the rule again, so "007"
// becomes "7" and the second pass stores 7, while the first pass stores nothing.
void LookupPage::LineLengthRule(Dialog& dialog) {
    const std::string& text = dialog.Text(kLookupLineLength);
    long number = 0;
    uint8_t& lineLength = Current().lineLength;
    if (!ReadDecimal(text, number)) {
        lineLength = 0;
        if (text != "0") dialog.SetText(kLookupLineLength, "0");
    } else if (number > kByteMaximum) {
        lineLength = kByteMaximum;
        dialog.SetText(kLookupLineLength, std::to_string(kByteMaximum));
    } else if (text.size() > 1 && text[0] == '0') {
        dialog.SetText(kLookupLineLength, std::to_string(number));
    } else {
        lineLength = static_cast<uint8_t>(number);
    }
}

void LookupPage::OnTextChanged(Dialog& dialog, int id) {
    LookupRecord& lookup = Current();
    if (id == kLookupLineLength) {
        LineLengthRule(dialog);
    } else if (id == kLookupDelimiter && !linking_) {
        NumberBoxRule(dialog, id, lookup.delimiter);
        linking_ = true;
        dialog.SetText(kLookupDelimiterChar, DelimiterCharacter(lookup.delimiter));
        linking_ = false;
    } else if (id == kLookupDelimiterChar && !linking_) {
        // A false result means the character box was rewritten, because it held several characters
        // or one outside the code page. That rewrite runs this branch again, so the code box is
        // updated only on the pass that stores.
        if (!DelimiterCharRule(dialog, id, lookup.delimiter)) return;
        linking_ = true;
        dialog.SetText(kLookupDelimiter, std::to_string(lookup.delimiter));
        linking_ = false;
    } else if (id > kLookupOffset && id <= kLookupOffset + kLookupFields) {
        // Ids map to zero-based indices: id 503 (kLookupOffset + 3) writes fieldOffset[2].
        NumberBoxRule(dialog, id, lookup.fieldOffset[id - kLookupOffset - 1]);
    } else if (id > kLookupLength && id <= kLookupLength + kLookupFields) {
        NumberBoxRule(dialog, id, lookup.fieldLength[id - kLookupLength - 1]);
    }
}

void LookupPage::OnListActivity(Dialog& dialog, int id) {
    const int selection = dialog.Value(id);
    // A negative value means no item is selected, and nothing is stored then.
    if (selection < 0) return;
    if (id == kLookupChoice) {
        // The list index is the lookup index. The whole page is redrawn from that record, even
        // when the same lookup is picked again.
        current_ = selection;
        ShowLookup(dialog);
    } else if (id == kLookupFieldCount) {
        Current().fieldCount = static_cast<uint8_t>(selection);
        // The count decides which field rows are enabled, so the enable rule runs again at once.
        FieldEnableRule(dialog);
    } else if (id == kLookupNotFound) {
        Current().notFoundAction = static_cast<uint8_t>(selection);
    }
}

void LookupPage::OnClick(Dialog& dialog, int id) {
    LookupRecord& lookup = Current();
    if (id > kLookupKey && id <= kLookupKey + kLookupFields) {
        // Only the clicked key radio is left on, and the record stores its zero-based field index.
        lookup.keyField = static_cast<uint8_t>(id - kLookupKey - 1);
        for (int i = 1; i <= kLookupFields; ++i) dialog.SetValue(kLookupKey + i, kLookupKey + i == id);
        return;
    }
    switch (id) {
        case kLookupSendToPc:
            lookup.sendToPc = lookup.sendToPc ? 0 : 1;
            dialog.SetValue(id, lookup.sendToPc);
            break;
        case kLookupFixed:
            // Clearing the code is what makes the record fixed-length. The code box keeps its
            // text.
            lookup.delimiter = 0;
            delimited_ = false;
            ShowMode(dialog);
            break;
        case kLookupDelimited:
            // The code box is read as its own rule reads it; it keeps the
            // last code shown, so an earlier delimiter comes back.
            NumberBoxRule(dialog, kLookupDelimiter, lookup.delimiter);
            delimited_ = true;
            ShowMode(dialog);
            break;
        case kLookupReset:
            // Reset clears every record in the copy, not only the shown one, and then shows the
            // first lookup.
            for (LookupRecord& l : lookups_) ResetLookupRecord(l);
            current_ = 0;
            ShowLookup(dialog);
            break;
    }
}

void LookupPage::Apply() {
    for (LookupRecord& l : lookups_) ComputeDelimitedLayout(l);
    std::memcpy(context_.store.tmpl.lookups, lookups_, sizeof lookups_);
}

std::string LookupPage::WorkingCopy() const { return RecordBytes(lookups_); }

}  // namespace zemlix
