/*
 * Tests how menu records are readied. CountMenuItems counts the items that have a visible
 * character within the line width, and PrepareForSimulation only recounts. PrepareMenuForDownload
 * also pads or cuts every item, and the title when it is shown, to that width. ApplyPassOnRule
 * sets passOn, and whether it may be changed, from the storing options and the separate flag.
 */
#include "model/MenuRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "model/Template.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

std::string Text(const uint8_t (&field)[21]) { return TextFieldBytes(field, 21); }

TEST(MenuRecord, NewMenusGetTenBlankItemsAndNoCountBeforeADownload) {
    Template t{};
    ResetNewTemplate(t);
    PrepareForDownload(t);
    for (const MenuRecord& menu : t.menus) {
        // Blank items are not visible, so a new template downloads with a count of 0.
        EXPECT_EQ(menu.itemCount, 0);
        for (const auto& item : menu.itemName) EXPECT_EQ(Text(item), std::string(16, ' '));
        EXPECT_EQ(Text(menu.title), "");  // titleOn is off
    }
}

TEST(MenuRecord, PrepareForSimulationCountsWithoutPadding) {
    Template t{};
    ResetTemplate(t);
    SetTextField(t.menus[3].itemName[1], 21, "Vydej");
    t.menus[3].itemCount = 9;
    PrepareForSimulation(t);
    // Only item 1 is visible: the stale count of 9 is replaced, and the texts stay unpadded.
    EXPECT_EQ(t.menus[3].itemCount, 1);
    EXPECT_EQ(t.menus[0].itemCount, 0);
    EXPECT_EQ(Text(t.menus[3].itemName[1]), "Vydej");
    EXPECT_EQ(Text(t.menus[3].itemName[0]), "");
}

TEST(MenuRecord, ItemCountCountsVisibleItemsWhereverTheyStand) {
    MenuRecord menu{};
    ResetMenuRecord(menu);
    SetTextField(menu.itemName[0], 21, "Sklad");
    SetTextField(menu.itemName[2], 21, "Prijem");
    SetTextField(menu.itemName[4], 21, "   ");          // blanks do not count
    SetTextField(menu.itemName[5], 21, "\x01\x1F");      // nor control characters
    SetTextField(menu.itemName[6], 21, "\xE8");          // an accented letter does
    SetTextField(menu.itemName[8], 21, "                X");  // beyond 16 characters: does not
    // Items 0, 2 and 6 count, making 3.
    EXPECT_EQ(CountMenuItems(menu), 3);
    menu.fontSize = 1;
    // With the large font only the first 12 characters are looked at, so this item does not count.
    SetTextField(menu.itemName[9], 21, "            X");  // 13th character on a large menu
    EXPECT_EQ(CountMenuItems(menu), 3);
}

TEST(MenuRecord, PrepareForDownloadPadsAndCutsToTheLineWidth) {
    MenuRecord menu{};
    ResetMenuRecord(menu);
    SetTextField(menu.itemName[0], 21, "Jedna");
    SetTextField(menu.itemName[2], 21, "Tri");
    // Every item is padded with blanks to 16 characters; the count is 2, because the blank item 1
    // is not visible.
    PrepareMenuForDownload(menu);
    EXPECT_EQ(menu.itemCount, 2);
    EXPECT_EQ(Text(menu.itemName[0]), "Jedna           ");
    EXPECT_EQ(Text(menu.itemName[1]), std::string(16, ' '));
    EXPECT_EQ(Text(menu.itemName[2]), "Tri             ");

    MenuRecord large{};
    ResetMenuRecord(large);
    large.fontSize = 1;
    large.titleOn = 1;
    SetTextField(large.title, 21, "ABCDEFGHIJKLMNOP");
    SetTextField(large.itemName[0], 21, "123456789012345");
    PrepareMenuForDownload(large);
    // The large font cuts both the shown title and the items to 12 characters.
    EXPECT_EQ(Text(large.title), "ABCDEFGHIJKL");
    EXPECT_EQ(Text(large.itemName[0]), "123456789012");
    EXPECT_EQ(Text(large.itemName[1]), std::string(12, ' '));

    large.titleOn = 0;
    SetTextField(large.title, 21, "ABCDEFGHIJKLMNOP");
    PrepareMenuForDownload(large);
    // A title that is not shown is left as it was.
    EXPECT_EQ(Text(large.title), "ABCDEFGHIJKLMNOP");
}

TEST(MenuRecord, PassOnRule) {
    struct Case {
        bool separate;
        uint8_t storeName, storeSelection, passOnBefore;
        uint8_t passOnAfter;
        bool enabled;
    } const cases[] = {
        {true, 1, 0, 0, 1, false},  {true, 0, 0, 1, 0, false}, {true, 0, 1, 0, 1, false},
        {false, 0, 0, 1, 0, false}, {false, 1, 0, 1, 1, true}, {false, 0, 1, 0, 0, true},
    };
    // With separate set, passOn is forced to whether a name or a selection is stored, and it
    // cannot be changed. Otherwise, storing nothing clears passOn and disables it, while storing
    // something leaves passOn as it was and enables it.
    for (const Case& c : cases) {
        MenuRecord menu{};
        menu.storeName = c.storeName;
        menu.storeSelection = c.storeSelection;
        menu.passOn = c.passOnBefore;
        EXPECT_EQ(ApplyPassOnRule(menu, c.separate), c.enabled);
        EXPECT_EQ(menu.passOn, c.passOnAfter);
    }
}

}  // namespace
}  // namespace zemlix
