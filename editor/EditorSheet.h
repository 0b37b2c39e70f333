#pragma once
// The editor sheet: one modal tabbed dialog with six pages, one per part of
// the Template. Each page is a dialog (template + procedure, base/Dialog.h)
// that takes its own working copy of the blocks it edits the first time it
// is shown and writes it back when the sheet's OK is applied; Cancel drops
// the copies.
//
// Contract for the view that runs the sheet (modally, OK and Cancel, no
// Apply button, no icon, caption Caption()):
//   - one tab per page in order, tab text = PageTemplate(i).caption, built
//     from PageDialog(i) by the generic dialog view;
//   - ShowPage(i) each time tab i becomes visible, ShowPage(0) at once;
//   - Ok() when the sheet's OK closes it; Cancel() when it is closed any
//     other way (Storno, Esc, the close box), and it stays open when
//     Cancel() returns false.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorContext.h"

namespace zemlix {

inline constexpr int kEditorPageCount = 6;

// A page's procedure with the sheet's apply and cancel notices. Each page
// is constructed with the EditorContext and what else it needs.
class EditorPage : public DialogProcedure {
public:
    // The sheet's OK, sent only to pages shown during this opening.
    virtual void Apply() = 0;
    // The sheet's Cancel: the working copy is dropped.
    virtual void Drop() {}
    // The working copy as bytes; the sheet compares it with what it was when
    // the page opened to tell whether the page holds a change.
    virtual std::string WorkingCopy() const = 0;
};

// What the form page's apply asks of the simulator: back to its main screen
// with the first entry selected, offering the lookup upload when the first
// lookup file is configured.
using FormsAppliedHook = std::function<void()>;

class FormPage;

// List texts the pages share.
enum : int {
    kTextDiscardChanges = 12400,  // "Zahodit provedené změny?"
    kTextNone = 11500,         // "nic"
    kTextNavMainMenu = 11501,  // "Hlavní"
    kTextNavMenu = 11502,      // "menu  " + number
    kTextNavForm = 11503,      // "formulář " + number
};

// "1".."10": the number texts the sheet builds each time it opens; the
// number lists of the pages are made of them.
std::vector<std::string> BuildNumberTexts();
// Text `textNumber` followed by each number text ("formulář 1".."formulář 10").
std::vector<std::string> NumberedItems(int textNumber, const std::vector<std::string>& numberTexts);
// The NavTarget list, codes 0..20: "Hlavní", forms 1..10, menus 1..10.
std::vector<std::string> NavTargetItems(const std::vector<std::string>& numberTexts);

// The tip of a marked box: text `textNumber` with `stored`, what the box's
// field holds, in place of its "%s".
std::string MarkTip(int textNumber, const std::string& stored);

class EditorSheet {
public:
    EditorSheet(EditorContext& context, FormsAppliedHook formsApplied);

    // "Aplikační generátor - [" + the file name, or "Nový" when there is
    // none (empty or the marker "Unknow") + "]".
    std::string Caption() const;

    int PageCount() const { return kEditorPageCount; }
    const DialogTemplate& PageTemplate(int index) const;
    Dialog& PageDialog(int index);
    bool PageShown(int index) const;

    // The number texts "1".."10" the form and menu pages list.
    const std::vector<std::string>& NumberTexts() const { return numberTexts_; }

    FormPage& Forms() { return *formPage_; }

    void ShowPage(int index);
    // Whether a shown page's working copy differs from what it was when the
    // page opened.
    bool HoldsChanges() const;
    // OK: the shown pages apply in page order, 1 to 6. The Template is marked
    // modified when its bytes differ from those before the sheet opened
    // (the reader page's immediate writes count).
    void Ok();
    // Closing other than by OK. When a page holds a change the user is asked
    // whether to discard the changes; No returns false and nothing happens.
    // Otherwise the pages drop their copies; what the reader page wrote at
    // once stays, and marks the Template modified as OK would.
    bool Cancel();

private:
    struct Page {
        DialogTemplate dialogTemplate;
        std::unique_ptr<EditorPage> procedure;
        std::unique_ptr<Dialog> dialog;
        bool shown = false;
        std::string copyAtOpen;  // WorkingCopy() right after the page opened
    };
    void MarkModifiedWhenChanged();

    EditorContext& context_;
    std::vector<std::string> numberTexts_;
    std::vector<Page> pages_;
    FormPage* formPage_ = nullptr;
    Template before_;  // the Template when the sheet opened
};

}  // namespace zemlix
