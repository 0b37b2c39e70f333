#pragma once
// FORMDLG, page 1 of the editor sheet: the ten forms of the Template, one
// at a time, their header and their eight rows. Works on a working copy
// that replaces the Template's forms when the sheet's OK applies the page.
#include <string>
#include <vector>

#include "editor/EditorSheet.h"

namespace zemlix {

enum FormPageControl : int {
    kFormList = 690,
    kFormFont = 691,
    kFormEsc = 692,
    kFormNext = 693,
    kFormLookupFile = 694,
    kFormRecordAction = 695,
    kFormStampButton = 210,  // "Časový údaj"
    kFormResetButton = 211,  // "Reset"
    // Row r (1..8) adds r to these.
    kRowTypeBase = 600,
    kRowPromptBase = 500,
    kRowInputBase = 610,
    kRowMinBase = 510,
    kRowMaxBase = 520,
    kRowLookupBase = 620,
    kRowMoreBase = 200,  // "více..."
};

const DialogTemplate& FormPageTemplate();

class FormPage : public EditorPage {
public:
    FormPage(EditorContext& context, const std::vector<std::string>& numberTexts, FormsAppliedHook formsApplied);
    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;
    // PruneRowProperties on the copy, then ApplyForms.
    void Apply() override;
    std::string WorkingCopy() const override;

    FormRecord (&Forms())[kFormCount] { return working_; }
    int CurrentForm() const { return current_; }

private:
    FormRecord& Form() { return working_[current_]; }
    void ShowForm(Dialog& dialog);
    void EnableRow(Dialog& dialog, int row);
    void FontRule(Dialog& dialog);
    void PromptRule(Dialog& dialog, int row);
    void LengthRule(Dialog& dialog, int id, int row, uint8_t& field);
    void TypeChanged(Dialog& dialog, int row);
    void Reset(Dialog& dialog);

    EditorContext& context_;
    const std::vector<std::string>& numberTexts_;
    FormsAppliedHook formsApplied_;
    FormRecord working_[kFormCount]{};
    int current_ = 0;
    size_t promptLimit_ = 16;
};

// The form page's apply steps on the Template, after its working copy of the
// ten forms was pruned (PruneRowProperties) and written back:
// NormaliseForms and LayoutExtensionRows run, then the hook sends the
// simulator back to its main screen. The sheet decides `modified`.
void ApplyForms(TemplateStore& store, const FormRecord (&workingForms)[kFormCount],
                const FormsAppliedHook& formsApplied);

}  // namespace zemlix
