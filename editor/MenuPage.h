#pragma once
// MENUDLG, page 2 of the editor sheet: the ten menus and the separate-files
// option of the terminal settings, edited on a working copy that the sheet's
// OK writes back.
#include <string>
#include <vector>

#include "editor/EditorContext.h"
#include "editor/EditorSheet.h"

namespace zemlix {

enum MenuPageControl : int {
    kMenuChoice = 690,
    kMenuFont = 691,
    kMenuEsc = 692,
    kMenuTitleOn = 101,
    kMenuTitle = 591,
    kMenuStoreName = 102,
    kMenuStoreSelection = 103,
    kMenuPassOn = 104,
    kMenuSeparateFiles = 105,
    kMenuItemName = 500,    // + item 1..10
    kMenuItemTarget = 600,  // + item 1..10
    kMenuReset = 201,
};

const DialogTemplate& MenuPageTemplate();

class MenuPage : public EditorPage {
public:
    // `numberTexts` are the sheet's "1".."10", used in the menu and target lists.
    MenuPage(EditorContext& context, const std::vector<std::string>& numberTexts);

    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;
    // The menus and separateDataFiles replace the Template's; no pass runs
    // and the Template is not marked modified (the form page does that).
    void Apply() override;
    std::string WorkingCopy() const override;

private:
    void ShowMenu(Dialog& dialog);
    void PassOnRule(Dialog& dialog);
    MenuRecord& Current() { return menus_[current_]; }

    EditorContext& context_;
    const std::vector<std::string>& numberTexts_;
    MenuRecord menus_[kMenuCount]{};
    uint8_t separateDataFiles_ = 0;  // as read; a click makes it 0 or 1
    int current_ = 0;
    size_t nameLimit_ = 16;  // follows the font only when a menu is shown
};

}  // namespace zemlix
