#include "editor/FormPage.h"

#include <cstring>

namespace zemlix {

FormPage::FormPage(EditorContext& context, const std::vector<std::string>& numberTexts,
                   FormsAppliedHook formsApplied)
    : context_(context), numberTexts_(numberTexts), formsApplied_(std::move(formsApplied)) {}

void FormPage::OnOpen(Dialog&) { std::memcpy(working_, context_.store.tmpl.forms, sizeof working_); }

void FormPage::Apply() {
    PruneRowProperties(working_);
    ApplyForms(context_.store, working_, formsApplied_);
}

void ApplyForms(TemplateStore& store, const FormRecord (&workingForms)[kFormCount],
                const FormsAppliedHook& formsApplied) {
    std::memcpy(store.tmpl.forms, workingForms, sizeof store.tmpl.forms);
    store.modified = true;
    NormaliseForms(store.tmpl.forms);
    LayoutExtensionRows(store.tmpl.forms);
    if (formsApplied) formsApplied();
}

}  // namespace zemlix
