/*
 * Runs the Form page: it edits a working copy of every form record, copied from the store on open,
 * and shows one form at a time in a fixed grid of row controls whose ids are a base plus the
 * one-based row number. Text rules store what the boxes accept into the working copy as they
 * change, lists store their index, and the row type and font decide which row controls are
 * enabled. The property buttons open the three field-property dialogs on the current working form,
 * which they edit in place. Apply is the only way back to the store: it prunes properties rows
 * cannot keep, copies the working copy in, normalises it and calls the hook.
 */
#include "editor/FormPage.h"

#include "model/TemplateFields.h"
#include <cstring>

#include "editor/DecimalText.h"
#include "editor/FieldPropertyDialogs.h"
#include "editor/Utf8Text.h"
#include "base/Cp1250.h"
#include "model/TextField.h"
#include "base/MessageText.h"
#include "editor/PageControls.h"

namespace zemlix {

namespace {

// Message numbers for the tips of marked length boxes and of the Lookup heading.
enum : int {
    kTipLengthLimit = 12300,
    kTipBinaryLength = 12301,
    kTipLookupColumn = 12403,
};

constexpr size_t kPromptCharacters = 20;  // the prompt field's 21 bytes less the terminator

// Rows are 21 units apart starting at 74, so row 3 sits at 137.
int RowY(int row) { return 74 + 21 * row; }  // row 0..7

}  // namespace

const DialogTemplate& FormPageTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "FORMDLG";
        t.caption = "Formulář";
        t.width = 440;
        t.height = 250;
        // Adds a drop-down list; items default to empty for lists filled at open, such as the form
        // and navigation lists.
        auto list = [&t](int id, DialogRect rect, std::vector<int> items = {}) {
            t.Add(id, ControlKind::DropDownList, "", rect).itemTexts = std::move(items);
        };
        // In reading order, which is also the order of the Tab key.
        t.Add(kNoId, ControlKind::Label, "Jméno :", {7, 15, 0, 0});
        list(kFormList, {41, 12, 62, 100});
        t.Add(kNoId, ControlKind::Label, "Esc  :", {107, 14, 0, 0});
        list(kFormEsc, {140, 12, 76, 200});
        t.Add(kNoId, ControlKind::Label, "Lookup :", {222, 14, 0, 0});
        list(kFormLookupFile, {262, 12, 80, 120}, ListTexts("forms.lookupFile"));
        t.Add(kFormStampButton, ControlKind::Button, "Časový údaj", {350, 12, 80, 14});
        t.Add(kNoId, ControlKind::Label, "Font :", {7, 36, 0, 0});
        list(kFormFont, {41, 34, 61, 100}, ListTexts("forms.fontSize"));
        t.Add(kNoId, ControlKind::Label, "Další :", {107, 36, 0, 0});
        list(kFormNext, {140, 34, 76, 200});
        t.Add(kNoId, ControlKind::Label, "Záznam :", {222, 35, 0, 0});
        list(kFormRecordAction, {262, 34, 80, 150}, ListTexts("forms.recordAction"));
        t.Add(kFormResetButton, ControlKind::Button, "Reset", {350, 34, 80, 14});
        const struct {
            const char* text;
            int x;
        } headings[] = {{"Řádek", 9},       {"Typ dat  ", 37},   {"Prompt", 121}, {"Vstup       ", 192},
                        {"Min. délka", 245}, {"Max. délka", 293}, {"Lookup", 343}, {"Vlastnosti", 393}};
        for (const auto& heading : headings) {
            ControlTemplate& label = t.Add(kNoId, ControlKind::Label, heading.text, {heading.x, 60, 0, 0});
            // Only the Lookup heading carries a tip.
            if (std::string(heading.text) == "Lookup") label.tip = MessageText(kTipLookupColumn);
        }
        const std::vector<int> types = ListTexts("forms.rows.type");
        // Ids are base + r with r from 1, so elsewhere on the page row index i uses base + i + 1.
        for (int r = 1; r <= kFormRows; ++r) {
            const int y = RowY(r - 1);
            t.Add(kNoId, ControlKind::Label, "#" + std::to_string(r), {10, y + 2, 0, 0});
            list(kRowTypeBase + r, {32, y, 55, 140}, types);
            t.Add(kRowPromptBase + r, ControlKind::TextBox, "", {96, y, 90, 12});
            list(kRowInputBase + r, {195, y, 45, 80}, ListTexts("forms.rows.input"));
            t.Add(kRowMinBase + r, ControlKind::TextBox, "", {249, y, 34, 12});
            t.Add(kRowMaxBase + r, ControlKind::TextBox, "", {297, y, 34, 12});
            list(kRowLookupBase + r, {343, y, 45, 220});
            t.Add(kRowMoreBase + r, ControlKind::Button, "více...", {397, y, 34, 12});
        }
        return t;
    }();
    return dialog;
}

FormPage::FormPage(EditorContext& context, const std::vector<std::string>& numberTexts,
                   FormsAppliedHook formsApplied)
    : context_(context), numberTexts_(numberTexts), formsApplied_(std::move(formsApplied)) {}

void FormPage::OnOpen(Dialog& dialog) {
    // The whole forms array is copied, so edits stay in working_ until Apply.
    std::memcpy(working_, context_.store.tmpl.forms, sizeof working_);
    current_ = 0;
    // The form, navigation and lookup-field lists get their items here rather than in the
    // template.
    dialog.SetItems(kFormList, NumberedItems(kTextNavForm, numberTexts_));
    dialog.SetItems(kFormEsc, NavTargetItems(numberTexts_));
    dialog.SetItems(kFormNext, NavTargetItems(numberTexts_));
    for (int r = 1; r <= kFormRows; ++r) dialog.SetItems(kRowLookupBase + r, ListLabels("forms.rows.lookupField"));
    ShowForm(dialog);
}

void FormPage::ShowForm(Dialog& dialog) {
    FormRecord& form = Form();
    // Set before the prompts are filled, because filling them re-enters PromptRule, which cuts to
    // this limit.
    promptLimit_ = static_cast<size_t>(LineWidthOfFont(form.fontSize));
    dialog.SetValue(kFormList, current_);
    dialog.SetValue(kFormFont, form.fontSize);
    dialog.SetValue(kFormEsc, form.escTarget);
    dialog.SetValue(kFormNext, form.nextTarget);
    dialog.SetValue(kFormLookupFile, form.lookupFile);
    dialog.SetValue(kFormRecordAction, form.recordAction);
    for (int r = 0; r < kFormRows; ++r) {
        dialog.SetValue(kRowTypeBase + r + 1, form.rowType[r]);
        dialog.SetValue(kRowInputBase + r + 1, form.rowInput[r]);
        dialog.SetValue(kRowLookupBase + r + 1, form.rowLookupField[r]);
    }
    // Filling a box runs its rule, which stores the value back.
    for (int r = 0; r < kFormRows; ++r) {
        dialog.SetText(kRowPromptBase + r + 1, FieldToUtf8(form.rowPrompt[r], sizeof form.rowPrompt[r]));
        dialog.SetText(kRowMinBase + r + 1, std::to_string(form.rowMinLen[r]));
        dialog.SetText(kRowMaxBase + r + 1, std::to_string(form.rowMaxLen[r]));
    }
    // Enabling by type comes before FontRule, which then disables rows past the fourth on a large
    // font.
    for (int r = 0; r < kFormRows; ++r) EnableRow(dialog, r);
    FontRule(dialog);
}

void FormPage::EnableRow(Dialog& dialog, int r) {
    // Prompt works for types 1 to 11, the more button 1 to 8, lookup 1 to 7, input 1 to 6 and the
    // lengths 1 to 5; type 7 thus enables prompt, more and lookup only, and type 0 or above 11
    // leaves just the type list.
    const uint8_t t = Form().rowType[r];
    const int row = r + 1;
    dialog.SetEnabled(kRowTypeBase + row, true);
    dialog.SetEnabled(kRowPromptBase + row, t >= 1 && t <= 11);
    dialog.SetEnabled(kRowMoreBase + row, t >= 1 && t <= 8);
    dialog.SetEnabled(kRowInputBase + row, t >= 1 && t <= 6);
    dialog.SetEnabled(kRowLookupBase + row, t >= 1 && t <= 7);
    dialog.SetEnabled(kRowMinBase + row, t >= 1 && t <= 5);
    dialog.SetEnabled(kRowMaxBase + row, t >= 1 && t <= 5);
}

// A large-font form has four rows; the prompt limit follows the font.
void FormPage::FontRule(Dialog& dialog) {
    // Any nonzero font code counts as large.
    const bool large = Form().fontSize != 0;
    promptLimit_ = static_cast<size_t>(LineWidthOfFont(Form().fontSize));
    for (int r = 4; r < kFormRows; ++r) {
        // Back on a small font, rows from the fifth on are enabled again by their type.
        if (!large) {
            EnableRow(dialog, r);
            continue;
        }
        for (int base : {kRowTypeBase, kRowPromptBase, kRowInputBase, kRowMinBase, kRowMaxBase, kRowLookupBase,
                         kRowMoreBase})
            dialog.SetEnabled(base + r + 1, false);
    }
}

void FormPage::OnTextChanged(Dialog& dialog, int id) {
    // The row comes from the last digit of the id, so an id ending in 3 gives row 2; the base
    // checks below keep only the box of that row.
    const int row = id % 10 - 1;
    if (row < 0 || row >= kFormRows) return;
    if (id - row - 1 == kRowPromptBase) PromptRule(dialog, row);
    if (id - row - 1 == kRowMinBase) LengthRule(dialog, id, row, Form().rowMinLen[row]);
    if (id - row - 1 == kRowMaxBase) LengthRule(dialog, id, row, Form().rowMaxLen[row]);
}

void FormPage::PromptRule(Dialog& dialog, int r) {
    const int id = kRowPromptBase + r + 1;
    std::string bytes;
    if (!StorableBoxText(dialog, id, bytes)) return;  // the box now shows what is stored
    // At most kPromptCharacters characters are taken from the box; a text still longer than the
    // font's limit is cut back in the box.
    const std::string text = Utf8Prefix(dialog.Text(id), kPromptCharacters);
    if (Utf8Characters(text).size() > promptLimit_) {
        dialog.SetText(id, Utf8Prefix(text, promptLimit_));  // runs the rule again, which stores
        return;
    }
    SetTextFieldUtf8(Form().rowPrompt[r], sizeof Form().rowPrompt[r], text);
}

void FormPage::LengthRule(Dialog& dialog, int id, int r, uint8_t& field) {
    const std::string& text = dialog.Text(id);
    long value = 0;
    // Empty reads as 0 and is stored; a non-number is replaced by "0".
    if (!text.empty() && !ReadDecimal(text, value)) {
        dialog.SetText(id, "0");  // runs the rule again, which stores
        return;
    }
    if (value > kMaxEntryLength) {
        // A number over the limit goes to RefuseNumberAbove; when it returns false the field keeps
        // its value and the box is marked, its tip giving that value.
        if (RefuseNumberAbove(dialog, id, kMaxEntryLength)) return;
        // A length from the file: not stored, the box shows it marked until
        // it holds a length again.
        dialog.SetMarked(id, true, MarkTip(kTipLengthLimit, std::to_string(field)));
        return;
    }
    const bool binary = Form().rowType[r] == kRowTypeBinary;
    // A binary row always stores 1: typing 5 stores 1 and marks the box, while a value stored as
    // typed clears the mark.
    field = binary ? 1 : static_cast<uint8_t>(value);
    dialog.SetMarked(id, field != value, MarkTip(kTipBinaryLength, std::to_string(field)));
}

void FormPage::OnListActivity(Dialog& dialog, int id) {
    const int selection = dialog.Value(id);
    if (selection < 0) return;
    const auto code = static_cast<uint8_t>(selection);
    FormRecord& form = Form();
    switch (id) {
    case kFormList:
        // Reselecting the shown form does nothing; switching needs no save, since every edit is
        // already in working_.
        if (selection != current_) {
            current_ = selection;
            ShowForm(dialog);
        }
        return;
    case kFormFont:
        // The font changes the prompt limit and which rows are usable, so FontRule runs at once.
        form.fontSize = code;
        FontRule(dialog);
        return;
    case kFormEsc: form.escTarget = code; return;
    case kFormNext: form.nextTarget = code; return;
    case kFormLookupFile: form.lookupFile = code; return;
    case kFormRecordAction: form.recordAction = code; return;
    }
    // Row lists are decoded as in OnTextChanged.
    const int row = id % 10 - 1;
    if (row < 0 || row >= kFormRows) return;
    if (id - row - 1 == kRowInputBase) form.rowInput[row] = code;
    if (id - row - 1 == kRowLookupBase) form.rowLookupField[row] = code;
    if (id - row - 1 == kRowTypeBase) {
        // When ChangeRowType returns true the row's input mark switch in editor memory is cleared
        // too.
        if (ChangeRowType(form, row, code)) context_.memory.inputMarkOn[current_][row] = false;
        EnableRow(dialog, row);
    }
}

void FormPage::OnClick(Dialog& dialog, int id) {
    if (id > kRowMoreBase && id <= kRowMoreBase + kFormRows) {
        // dialogRow must be set before the procedure is built, because RowPropertyProcedure reads
        // it in its constructor.
        context_.memory.dialogRow = id - kRowMoreBase - 1;
        // A lookup row gets the lookup variant; every other type gets ADVANCEDLG.
        if (Form().rowType[context_.memory.dialogRow] == kRowTypeLookup) {
            LookupAdvanceProcedure procedure(context_, Form(), current_);
            Dialog properties(LookupAdvanceTemplate(), procedure);
            context_.runner.RunDialog(properties);
        } else {
            AdvanceProcedure procedure(context_, Form(), current_);
            Dialog properties(AdvanceTemplate(), procedure);
            context_.runner.RunDialog(properties);
        }
    } else if (id == kFormStampButton) {
        // The stamp dialog edits the current working form in place and restores it itself on
        // Storno.
        DateTimeStampProcedure procedure(Form());
        Dialog stamp(DateTimeStampTemplate(), procedure);
        context_.runner.RunDialog(stamp);
    } else if (id == kFormResetButton) {
        Reset(dialog);
    }
}

// Every form gets its defaults, except that each leads to form 1 next.
void FormPage::Reset(Dialog& dialog) {
    for (int n = 0; n < kFormCount; ++n) {
        // ResetFormRecord receives the one-based form number.
        ResetFormRecord(working_[n], n + 1);
        working_[n].nextTarget = NavTargetOfForm(1);
    }
    // Form 1 is shown again after a reset.
    current_ = 0;
    ShowForm(dialog);
}

void FormPage::Apply() {
    // Input mark switches of rows that will lose their field properties are cleared before
    // PruneRowProperties removes those properties.
    for (int n = 0; n < kFormCount; ++n)
        for (int r = 0; r < kFormRows; ++r)
            if (!RowKeepsFieldProperties(working_[n], r)) context_.memory.inputMarkOn[n][r] = false;
    PruneRowProperties(working_);
    ApplyForms(context_.store, working_, formsApplied_);
}

void ApplyForms(TemplateStore& store, const FormRecord (&workingForms)[kFormCount],
                const FormsAppliedHook& formsApplied) {
    // The store's forms are overwritten whole, then normalised and laid out before the hook runs;
    // an empty hook is skipped.
    std::memcpy(store.tmpl.forms, workingForms, sizeof store.tmpl.forms);
    NormaliseForms(store.tmpl.forms);
    LayoutExtensionRows(store.tmpl.forms);
    if (formsApplied) formsApplied();
}

// Serialises the working copy, so unapplied edits are included.
std::string FormPage::WorkingCopy() const { return RecordBytes(working_); }

}  // namespace zemlix
