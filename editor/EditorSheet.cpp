/*
 * Builds the editor's six pages and runs them as one sheet. ShowPage opens a page the first time
 * it is seen and records its working copy, which HoldsChanges compares against. Ok applies only
 * the pages that were shown, and Cancel drops only those. Both then compare the Template's bytes
 * with the copy taken at construction to set the modified flag.
 */
#include "editor/EditorSheet.h"

#include <cstring>

#include "base/MessageText.h"
#include "model/TemplateName.h"
#include "editor/FormPage.h"
#include "editor/LookupPage.h"
#include "editor/MenuPage.h"
#include "editor/ReaderPage.h"
#include "editor/SettingsPage.h"
#include "editor/StartupPage.h"

namespace zemlix {

std::vector<std::string> BuildNumberTexts() {
    std::vector<std::string> texts;
    for (int k = 1; k <= 10; ++k) texts.push_back(std::to_string(k));
    return texts;
}

// Loads the text once and appends each number to it, so "1".."10" yield ten items such as
// "formulář 3".
std::vector<std::string> NumberedItems(int textNumber, const std::vector<std::string>& numberTexts) {
    TextBuffer buffers;
    const std::string text = *LoadText(buffers, textNumber, kListItemText);
    std::vector<std::string> items;
    for (const std::string& number : numberTexts) items.push_back(text + number);
    return items;
}

// The order fixes the codes: index 0 is the main menu, 1..10 are forms 1..10 and 11..20 are menus
// 1..10, so code 11 is menu 1.
std::vector<std::string> NavTargetItems(const std::vector<std::string>& numberTexts) {
    TextBuffer buffers;
    std::vector<std::string> items{*LoadText(buffers, kTextNavMainMenu, kListItemText)};
    for (int textNumber : {kTextNavForm, kTextNavMenu}) {
        const std::vector<std::string> numbered = NumberedItems(textNumber, numberTexts);
        items.insert(items.end(), numbered.begin(), numbered.end());
    }
    return items;
}

// Only the first "%s" is replaced; a text without one comes back unchanged.
std::string MarkTip(int textNumber, const std::string& stored) {
    TextBuffer buffers;
    std::string tip = *LoadText(buffers, textNumber, kMessageText);
    const size_t at = tip.find("%s");
    if (at != std::string::npos) tip.replace(at, 2, stored);
    return tip;
}

// before_ copies the whole Template here; it is the base that MarkModifiedWhenChanged compares
// with after OK or Cancel.
EditorSheet::EditorSheet(EditorContext& context, FormsAppliedHook formsApplied)
    : context_(context), numberTexts_(BuildNumberTexts()), before_(context.store.tmpl) {
    auto add = [this](DialogTemplate dialogTemplate, std::unique_ptr<EditorPage> procedure) {
        pages_.push_back(Page{std::move(dialogTemplate), std::move(procedure), nullptr, false, {}});
    };
    auto formPage = std::make_unique<FormPage>(context, numberTexts_, std::move(formsApplied));
    // The pointer stays valid after the move below, since pages_ owns the same FormPage object
    // through the unique_ptr.
    formPage_ = formPage.get();
    add(FormPageTemplate(), std::move(formPage));
    add(MenuPageTemplate(), std::make_unique<MenuPage>(context, numberTexts_));
    add(LookupPageTemplate(), std::make_unique<LookupPage>(context));
    add(ReaderPageTemplate(), std::make_unique<ReaderPage>(context));
    add(SettingsPageTemplate(), std::make_unique<SettingsPage>(context));
    add(StartupPageTemplate(), std::make_unique<StartupPage>(context));
    // Dialogs keep a reference to their template: create them once the
    // vector no longer moves.
    for (Page& page : pages_) page.dialog = std::make_unique<Dialog>(page.dialogTemplate, *page.procedure);
}

std::string EditorSheet::Caption() const {
    const std::string name = HasFileName(context_.store) ? context_.store.currentFileName
                                                         : std::string(MessageText(kTextNewTemplate));
    return "Aplikační generátor - [" + name + "]";
}

const DialogTemplate& EditorSheet::PageTemplate(int index) const { return pages_.at(index).dialogTemplate; }

Dialog& EditorSheet::PageDialog(int index) { return *pages_.at(index).dialog; }

bool EditorSheet::PageShown(int index) const { return pages_.at(index).shown; }

void EditorSheet::ShowPage(int index) {
    Page& page = pages_.at(index);
    // Later showings of the tab do nothing, so copyAtOpen is taken once, after Open, and reflects
    // what Open loaded.
    if (page.shown) return;
    page.shown = true;
    page.dialog->Open();
    page.copyAtOpen = page.procedure->WorkingCopy();
}

bool EditorSheet::HoldsChanges() const {
    for (const Page& page : pages_)
        if (page.shown && page.procedure->WorkingCopy() != page.copyAtOpen) return true;
    return false;
}

void EditorSheet::Ok() {
    for (Page& page : pages_)
        if (page.shown) page.procedure->Apply();
    MarkModifiedWhenChanged();
}

bool EditorSheet::Cancel() {
    if (HoldsChanges()) {
        TextBuffer buffers;
        const MessageAnswer answer = context_.ui.ShowMessageBox(
            {kProgramTitle, *LoadText(buffers, kTextDiscardChanges, kMessageText), MessageButtons::YesNo,
             MessageIcon::Question, kTextDiscardChanges});
        // Any answer other than Yes leaves every page's copy as it is and keeps the sheet open.
        if (answer != MessageAnswer::Yes) return false;
    }
    for (Page& page : pages_)
        if (page.shown) page.procedure->Drop();
    MarkModifiedWhenChanged();
    return true;
}

void EditorSheet::MarkModifiedWhenChanged() {
    // Only ever sets modified, never clears it. A change undone by hand before closing leaves the
    // bytes equal and the flag untouched.
    if (std::memcmp(&before_, &context_.store.tmpl, sizeof before_) != 0) context_.store.modified = true;
}

}  // namespace zemlix
