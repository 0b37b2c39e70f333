/*
 * Resets menus, counts the items that show visible text, and pads the title and item names to the
 * menu's line width before a download. ApplyPassOnRule ties passOn to the store flags and the
 * separate-files option.
 */
#include "model/MenuRecord.h"

#include "model/FormRecord.h"
#include "model/TextField.h"

namespace zemlix {

namespace {

// Appends blanks up to width characters and ends the text there.
void PadToWidth(uint8_t (&field)[21], int width) {
    // Padding starts at the text's length within width. A longer text is cut by the zero at width,
    // which is at most 16, so it always stays inside the 21-byte field.
    for (size_t i = TextFieldLength(field, width); i < static_cast<size_t>(width); ++i) field[i] = ' ';
    field[width] = 0;
}

}  // namespace

int MenuLineWidth(const MenuRecord& menu) { return LineWidthOfFont(menu.fontSize); }

void ResetMenuRecord(MenuRecord& menu) {
    menu.fontSize = 0;
    menu.titleOn = 0;
    ClearTextField(menu.title);
    for (auto& item : menu.itemName) ClearTextField(item);
    menu.escTarget = 0;
    for (auto& target : menu.itemTarget) target = 0;
    menu.storeName = 0;
    menu.storeSelection = 0;
    menu.passOn = 0;
    menu.itemCount = 0;
    menu.cursorItem = 0;
    menu.runtime = 0;
}

bool MenuItemShowsText(const MenuRecord& menu, int item) {
    const uint8_t* name = menu.itemName[item];
    for (int i = 0; i < MenuLineWidth(menu) && name[i] != 0; ++i) {
        // Blanks and control codes count as empty, and the scan stops at the first zero.
        if (name[i] > 32) return true;
    }
    return false;
}

uint8_t CountMenuItems(const MenuRecord& menu) {
    uint8_t count = 0;
    for (int item = 0; item < kMenuItems; ++item) count += MenuItemShowsText(menu, item) ? 1 : 0;
    return count;
}

void PrepareMenuForDownload(MenuRecord& menu) {
    const int width = MenuLineWidth(menu);
    if (menu.titleOn != 0) PadToWidth(menu.title, width);
    menu.itemCount = CountMenuItems(menu);
    for (auto& item : menu.itemName) PadToWidth(item, width);
}

// With separate files, passOn simply follows the store flags. Without them, passOn is forced to 0
// only when nothing is stored; otherwise the user's choice is kept and true is returned.
bool ApplyPassOnRule(MenuRecord& menu, bool separateDataFiles) {
    const bool stores = menu.storeName != 0 || menu.storeSelection != 0;
    if (separateDataFiles) {
        menu.passOn = stores ? 1 : 0;
        return false;
    }
    if (!stores) {
        menu.passOn = 0;
        return false;
    }
    return true;
}

}  // namespace zemlix
