#pragma once
// FORMDLG, page 1 of the editor sheet: the ten forms of the Template.
#include <string>
#include <vector>

#include "editor/EditorSheet.h"

namespace zemlix {

class FormPage : public EditorPage {
public:
    FormPage(EditorContext& context, const std::vector<std::string>& numberTexts, FormsAppliedHook formsApplied);
    void OnOpen(Dialog& dialog) override;
    // PruneRowProperties on the copy, then ApplyForms.
    void Apply() override;
    FormRecord (&Forms())[kFormCount] { return working_; }

private:
    EditorContext& context_;
    const std::vector<std::string>& numberTexts_;
    FormsAppliedHook formsApplied_;
    FormRecord working_[kFormCount]{};
};

// The form page's apply steps on the Template, after its working copy of the
// ten forms was pruned (PruneRowProperties) and written back: modified is
// set, NormaliseForms and LayoutExtensionRows run, then the hook sends the
// simulator back to its main screen.
void ApplyForms(TemplateStore& store, const FormRecord (&workingForms)[kFormCount],
                const FormsAppliedHook& formsApplied);

}  // namespace zemlix
