/*
 * Builds the MENUDLG layout once and edits a working copy of the Template's menu records plus the
 * separate-files flag; OnOpen takes them and Apply writes them back. current_ picks the shown
 * menu. ShowMenu pushes its fields into the boxes, and each handler writes back into the same
 * record. Text boxes store CP1250 bytes cut to a limit. The pass-on box is set by PassOnRule
 * whenever storeName, storeSelection or the separate-files flag changes.
 */
#include "editor/MenuPage.h"

#include "model/TemplateFields.h"
#include <cstring>

#include "editor/PageControls.h"
#include "base/Cp1250.h"
#include "model/TextField.h"

namespace zemlix {

namespace {

constexpr size_t kTitleLimit = 16;

}  // namespace

const DialogTemplate& MenuPageTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "MENUDLG";
        t.caption = "Menu";
        t.width = 420;
        t.height = 250;
        t.Add(kNoId, ControlKind::Label, "Jméno :", {20, 12, 38, 10});
        t.Add(kMenuChoice, ControlKind::DropDownList, "", {61, 10, 67, 100});
        t.Add(kNoId, ControlKind::Label, "Font :", {20, 42, 38, 10});
        t.Add(kMenuFont, ControlKind::DropDownList, "", {61, 40, 68, 40}).itemTexts = ListTexts("menus.fontSize");
        t.Add(kNoId, ControlKind::Label, "Esc :", {20, 62, 38, 10});
        t.Add(kMenuEsc, ControlKind::DropDownList, "", {61, 60, 68, 200});
        t.Add(kMenuTitleOn, ControlKind::CheckBox, "Titulek menu :", {20, 87, 80, 14});
        t.Add(kMenuTitle, ControlKind::TextBox, "", {20, 105, 108, 14});
        t.Add(kNoId, ControlKind::GroupBox, "Data", {20, 135, 134, 82});
        t.Add(kMenuStoreName, ControlKind::CheckBox, "Uložit název", {28, 151, 120, 14});
        t.Add(kMenuStoreSelection, ControlKind::CheckBox, "Uložit vybranou položku", {28, 171, 120, 14});
        t.Add(kMenuPassOn, ControlKind::CheckBox, "Poslat dál", {28, 191, 120, 14});
        t.Add(kMenuSeparateFiles, ControlKind::CheckBox,
            "Uložit data z každého formuláře do samostatných dat. souborů.", {20, 227, 288, 14});
        t.Add(kNoId, ControlKind::Label, "Č. položky", {150, 12, 44, 10});
        t.Add(kNoId, ControlKind::Label, "Jméno položky", {197, 12, 110, 10});
        t.Add(kNoId, ControlKind::Label, "Další :", {335, 12, 60, 10});
        for (int i = 1; i <= kMenuItems; ++i) {
            // Item rows are 20 units apart: item 1 sits at y 27 and item 10 at 27 + 180 = 207.
            const int y = 27 + 20 * (i - 1);
            t.Add(kNoId, ControlKind::Label, "#" + std::to_string(i), {160, y + 2, 24, 10});
            t.Add(kMenuItemName + i, ControlKind::TextBox, "", {197, y, 110, 14});
            t.Add(kMenuItemTarget + i, ControlKind::DropDownList, "", {335, y, 60, 200});
        }
        t.Add(kMenuReset, ControlKind::Button, "Reset", {335, 227, 60, 14});
        return t;
    }();
    return dialog;
}

MenuPage::MenuPage(EditorContext& context, const std::vector<std::string>& numberTexts)
    : context_(context), numberTexts_(numberTexts) {}

void MenuPage::OnOpen(Dialog& dialog) {
    const Template& t = context_.store.tmpl;
    std::memcpy(menus_, t.menus, sizeof menus_);
    separateDataFiles_ = t.terminalSettings.separateDataFiles;
    dialog.SetItems(kMenuChoice, NumberedItems(kTextNavMenu, numberTexts_));
    // One target list serves the Esc box and every item's target box, so a target code means the
    // same in each.
    const std::vector<std::string> targets = NavTargetItems(numberTexts_);
    dialog.SetItems(kMenuEsc, targets);
    for (int i = 1; i <= kMenuItems; ++i) dialog.SetItems(kMenuItemTarget + i, targets);
    current_ = 0;
    ShowMenu(dialog);
}

void MenuPage::ShowMenu(Dialog& dialog) {
    const MenuRecord& menu = Current();
    // The limit is set before the boxes are filled, because filling a box runs its text rule. A
    // 16-character item name shown with fontSize 1 is therefore cut to 12 characters and stored
    // cut.
    nameLimit_ = menu.fontSize == 1 ? 12 : 16;
    SelectCode(dialog, kMenuChoice, current_);
    SelectCode(dialog, kMenuFont, menu.fontSize);
    SelectCode(dialog, kMenuEsc, menu.escTarget);
    dialog.SetText(kMenuTitle, FieldToUtf8(menu.title, sizeof menu.title));
    dialog.SetValue(kMenuTitleOn, menu.titleOn != 0);
    // The title box is editable only while the title is switched on.
    dialog.SetEnabled(kMenuTitle, menu.titleOn != 0);
    dialog.SetValue(kMenuStoreName, menu.storeName != 0);
    dialog.SetValue(kMenuStoreSelection, menu.storeSelection != 0);
    dialog.SetValue(kMenuSeparateFiles, separateDataFiles_ != 0);
    for (int i = 1; i <= kMenuItems; ++i) {
        dialog.SetText(kMenuItemName + i, FieldToUtf8(menu.itemName[i - 1], sizeof menu.itemName[i - 1]));
        SelectCode(dialog, kMenuItemTarget + i, menu.itemTarget[i - 1]);
    }
    PassOnRule(dialog);
}

void MenuPage::PassOnRule(Dialog& dialog) {
    // ApplyPassOnRule gets the record itself, and passOn is read only after the call, so the check
    // box shows passOn as the rule left it.
    const bool enabled = ApplyPassOnRule(Current(), separateDataFiles_ != 0);
    dialog.SetValue(kMenuPassOn, Current().passOn != 0);
    dialog.SetEnabled(kMenuPassOn, enabled);
}

// A text longer than its limit is cut and put back into the box, which runs
// the rule again and stores it.
void MenuPage::OnTextChanged(Dialog& dialog, int id) {
    MenuRecord& menu = Current();
    const int item = id - kMenuItemName;
    // Title and item names share one pointer type because each is a 21-byte array.
    uint8_t(*field)[21];
    size_t limit;
    if (id == kMenuTitle) {
        field = &menu.title;
        limit = kTitleLimit;
    } else if (item >= 1 && item <= kMenuItems) {
        field = &menu.itemName[item - 1];
        limit = nameLimit_;
    } else {
        return;
    }
    std::string text;
    // A text that does not fit the code page has already been rewritten in the box. That rewrite
    // runs this handler again, and that pass stores it.
    if (!StorableBoxText(dialog, id, text)) return;
    // The limit counts CP1250 bytes, one per character. With nameLimit_ 12, a 14-character name is
    // cut to its first 12 and put back, and the rerun stores those 12.
    if (text.size() > limit) return dialog.SetText(id, Cp1250ToUtf8(text.substr(0, limit)));
    SetTextField(*field, sizeof *field, text);
}

void MenuPage::OnListActivity(Dialog& dialog, int id) {
    const int selection = dialog.Value(id);
    if (selection < 0) return;
    MenuRecord& menu = Current();
    if (id == kMenuChoice) {
        // Picking the shown menu again does nothing, so its boxes are not refilled and their rules
        // do not run again.
        if (selection == current_) return;
        current_ = selection;
        ShowMenu(dialog);
    } else if (id == kMenuFont) {
        menu.fontSize = static_cast<uint8_t>(selection);
    } else if (id == kMenuEsc) {
        menu.escTarget = static_cast<uint8_t>(selection);
    } else if (id > kMenuItemTarget && id <= kMenuItemTarget + kMenuItems) {
        menu.itemTarget[id - kMenuItemTarget - 1] = static_cast<uint8_t>(selection);
    }
}

void MenuPage::OnClick(Dialog& dialog, int id) {
    MenuRecord& menu = Current();
    switch (id) {
        case kMenuTitleOn:
            menu.titleOn = menu.titleOn ? 0 : 1;
            dialog.SetValue(id, menu.titleOn);
            dialog.SetEnabled(kMenuTitle, menu.titleOn != 0);
            break;
        case kMenuStoreName:
            // storeName and storeSelection feed the pass-on rule, so the rule runs after each
            // toggle.
            menu.storeName = menu.storeName ? 0 : 1;
            dialog.SetValue(id, menu.storeName);
            PassOnRule(dialog);
            break;
        case kMenuStoreSelection:
            menu.storeSelection = menu.storeSelection ? 0 : 1;
            dialog.SetValue(id, menu.storeSelection);
            PassOnRule(dialog);
            break;
        case kMenuPassOn:
            // The pass-on toggle does not rerun PassOnRule; the box can be clicked only while that
            // rule leaves it enabled.
            menu.passOn = menu.passOn ? 0 : 1;
            dialog.SetValue(id, menu.passOn);
            break;
        case kMenuSeparateFiles:
            // The flag lives outside the menu records but still feeds PassOnRule for the shown
            // menu.
            separateDataFiles_ = separateDataFiles_ ? 0 : 1;
            dialog.SetValue(id, separateDataFiles_);
            PassOnRule(dialog);
            break;
        case kMenuReset:
            // Reset clears every menu and the flag, then shows the first menu.
            for (MenuRecord& m : menus_) ResetMenuRecord(m);
            separateDataFiles_ = 0;
            current_ = 0;
            ShowMenu(dialog);
            break;
    }
}

void MenuPage::Apply() {
    Template& t = context_.store.tmpl;
    std::memcpy(t.menus, menus_, sizeof t.menus);
    t.terminalSettings.separateDataFiles = separateDataFiles_;
}

// The menus' bytes followed by the flag's byte, the two parts that Apply writes back.
std::string MenuPage::WorkingCopy() const { return RecordBytes(menus_) + RecordBytes(separateDataFiles_); }

}  // namespace zemlix
