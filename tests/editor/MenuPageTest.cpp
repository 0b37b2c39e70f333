/*
 * Checks the menu page, which edits ten menus one at a time through shared boxes for font, Esc and
 * item targets, title, names and store flags. Values chosen or typed go to the page's copy and
 * reach store.tmpl only on Apply, which also writes the separate-data-files option into the
 * terminal settings. Item names are cut to 16 characters under a small font and to 12 under a
 * large one, and the title to 16. The limits follow the font the menu had when it was last shown.
 */
#include "editor/MenuPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "base/Cp1250.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

const std::vector<std::string> kNumbers{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

// Reads a stored 21-byte name or title as its raw Windows-1250 bytes, hence the Utf8ToCp1250
// comparisons.
std::string Stored(const uint8_t (&field)[21]) { return TextFieldBytes(field, 21); }

class MenuPageTest : public testing::PageFixture {
protected:
    Dialog& OpenPage() { return Open<MenuPage>(MenuPageTemplate(), kNumbers); }
    // n is 1-based, as in the menu list.
    const MenuRecord& Menu(int n) { return store.tmpl.menus[n - 1]; }
};

TEST_F(MenuPageTest, ShowsMenuOneWithItsListsAndValues) {
    MenuRecord& menu = store.tmpl.menus[0];
    menu.titleOn = 1;
    SetTextField(menu.title, 21, "Sklad");
    SetTextFieldUtf8(menu.itemName[2], 21, "Příjem");
    menu.itemTarget[2] = 3;   // form 3
    menu.escTarget = 12;      // menu 2
    menu.storeSelection = 1;
    store.tmpl.terminalSettings.separateDataFiles = 1;
    Dialog& d = OpenPage();

    const std::vector<std::string>& menus = d.State(kMenuChoice).items;
    ASSERT_EQ(menus.size(), 10u);
    EXPECT_EQ(menus.front(), "menu  1");
    EXPECT_EQ(menus.back(), "menu  10");
    const std::vector<std::string>& targets = d.State(kMenuEsc).items;
    ASSERT_EQ(targets.size(), 21u);
    EXPECT_EQ(targets[0], "Hlavní");
    EXPECT_EQ(targets[1], "formulář 1");
    EXPECT_EQ(targets[20], "menu  10");
    // Item target lists share the Esc list's 21 entries, and item box ids are 1-based, so + 10 is
    // the tenth item.
    EXPECT_EQ(d.State(kMenuItemTarget + 10).items, targets);
    EXPECT_EQ(d.State(kMenuFont).items, (std::vector<std::string>{"malý ", "velký"}));

    EXPECT_EQ(d.Value(kMenuChoice), 0);
    EXPECT_EQ(d.Value(kMenuFont), 0);
    EXPECT_EQ(d.Value(kMenuEsc), 12);
    EXPECT_EQ(d.Value(kMenuTitleOn), 1);
    EXPECT_TRUE(d.Enabled(kMenuTitle));
    EXPECT_EQ(d.Text(kMenuTitle), "Sklad");
    EXPECT_EQ(d.Text(kMenuItemName + 3), "Příjem");
    EXPECT_EQ(d.Value(kMenuItemTarget + 3), 3);
    EXPECT_EQ(d.Value(kMenuItemTarget + 4), 0);
    EXPECT_EQ(d.Value(kMenuSeparateFiles), 1);
    // The separate-files option makes "Poslat dál" follow the store flags.
    EXPECT_EQ(d.Value(kMenuPassOn), 1);
    // storeSelection is set and separate files is on, so the flag ticks it and keeps it disabled.
    EXPECT_FALSE(d.Enabled(kMenuPassOn));
}

// Menu 2 uses the large font, so showing it cuts names to 12 characters and the title to 16.
TEST_F(MenuPageTest, ShowingAMenuCutsLongNamesAndTitleAndStoresThemCut) {
    MenuRecord& menu = store.tmpl.menus[1];
    menu.fontSize = 1;
    SetTextField(menu.title, 21, "Dvacet znaku titulku");
    SetTextFieldUtf8(menu.itemName[0], 21, "Šestnáct znaků!!");
    Dialog& d = OpenPage();
    d.UserSelects(kMenuChoice, 1);
    EXPECT_EQ(d.Text(kMenuTitle), "Dvacet znaku tit");
    EXPECT_EQ(d.Text(kMenuItemName + 1), "Šestnáct zna");
    EXPECT_FALSE(d.Enabled(kMenuTitle));  // titleOn is off; the title is cut all the same
    Apply();
    EXPECT_EQ(Stored(Menu(2).title), "Dvacet znaku tit");
    EXPECT_EQ(Stored(Menu(2).itemName[0]), Utf8ToCp1250("Šestnáct zna"));
}

// On menu 1 with the small font, typed names and the title stop at 16 characters, and "✓" has no
// Windows-1250 code and becomes '?'.
TEST_F(MenuPageTest, TypedNamesAndTitleFallBackToTheirLimits) {
    Dialog& d = OpenPage();
    d.UserEditsText(kMenuItemName + 4, "Sedmnáct znaků!!!");
    d.UserEditsText(kMenuTitle, "Titulek o dvaceti zn");
    d.UserEditsText(kMenuItemName + 5, "Hotovo ✓");  // a character Windows-1250 lacks
    EXPECT_EQ(d.Text(kMenuItemName + 4), "Sedmnáct znaků!!");
    EXPECT_EQ(d.Text(kMenuItemName + 5), "Hotovo ?");
    EXPECT_EQ(d.Text(kMenuTitle), "Titulek o dvacet");
    Apply();
    EXPECT_EQ(Stored(Menu(1).itemName[3]), Utf8ToCp1250("Sedmnáct znaků!!"));
    EXPECT_EQ(Stored(Menu(1).title), "Titulek o dvacet");
    EXPECT_EQ(Stored(Menu(1).itemName[4]), "Hotovo ?");
}

// The name limit follows the font only when a menu is shown again.
TEST_F(MenuPageTest, NameLimitChangesOnlyWhenTheMenuIsShownAgain) {
    MenuRecord& large = store.tmpl.menus[1];
    large.fontSize = 1;
    MenuRecord& small = store.tmpl.menus[2];
    SetTextField(small.itemName[0], 21, "sixteen-chars-16");
    Dialog& d = OpenPage();

    // Choosing the large font for menu 1 leaves its limit at 16 until the menu is shown again.
    d.UserSelects(kMenuFont, 1);
    d.UserSelects(kMenuChoice, 0);  // the same menu: not shown again
    d.UserEditsText(kMenuItemName + 1, "fifteen-chars15");
    EXPECT_EQ(d.Text(kMenuItemName + 1), "fifteen-chars15");

    // From a large-font menu to a small-font one: 16 characters stay.
    d.UserSelects(kMenuChoice, 1);
    // Menu 3's 16-character name is shown in full under its small font.
    d.UserSelects(kMenuChoice, 2);
    EXPECT_EQ(d.Text(kMenuItemName + 1), "sixteen-chars-16");

    // Back on menu 1, now large: its name is cut to 12.
    d.UserSelects(kMenuChoice, 0);
    // Menu 1 kept its large-font choice, and showing it cuts "fifteen-chars15" to 12.
    EXPECT_EQ(d.Value(kMenuFont), 1);
    EXPECT_EQ(d.Text(kMenuItemName + 1), "fifteen-char");
    Apply();
    EXPECT_EQ(Menu(1).fontSize, 1);
    EXPECT_EQ(Stored(Menu(1).itemName[0]), "fifteen-char");
    EXPECT_EQ(Stored(Menu(3).itemName[0]), "sixteen-chars-16");
}

// All choices go to menu 5 only; titleOn enables the title box, and the title text stays when
// titleOn is switched off.
TEST_F(MenuPageTest, ListsAndTitleCheckBoxStoreIntoTheCurrentMenu) {
    Dialog& d = OpenPage();
    d.UserSelects(kMenuChoice, 4);
    d.UserSelects(kMenuEsc, 13);
    d.UserSelects(kMenuItemTarget + 2, 7);
    d.UserClicks(kMenuTitleOn);
    EXPECT_TRUE(d.Enabled(kMenuTitle));
    d.UserEditsText(kMenuTitle, "Výdej");
    d.UserClicks(kMenuTitleOn);
    EXPECT_FALSE(d.Enabled(kMenuTitle));
    EXPECT_EQ(Menu(5).escTarget, 0);  // nothing before OK
    Apply();
    EXPECT_EQ(Menu(5).escTarget, 13);
    EXPECT_EQ(Menu(5).itemTarget[1], 7);
    EXPECT_EQ(Menu(5).titleOn, 0);
    EXPECT_EQ(Stored(Menu(5).title), Utf8ToCp1250("Výdej"));  // the title stays either way
    EXPECT_EQ(Menu(1).escTarget, 0);
}

// "Poslat dál" is enabled only while a store flag is on; with separate files it is ticked and
// greyed instead. Each case clicks its steps in order on a fresh page.
TEST_F(MenuPageTest, PassOnFollowsTheStoreFlagsAndTheSeparateFilesOption) {
    struct Step {
        int click;
        int passOn;
        bool enabled;
    };
    const struct {
        const char* name;
        bool separateFiles;
        std::vector<Step> steps;
    } cases[] = {
        {"without flags it is off and disabled; a flag enables it unticked",
         false,
         {{kMenuStoreName, 0, true}, {kMenuPassOn, 1, true}, {kMenuStoreName, 0, false}}},
        {"with two flags it keeps its value until both are off",
         false,
         {{kMenuStoreSelection, 0, true},
          {kMenuPassOn, 1, true},
          {kMenuStoreName, 1, true},
          {kMenuStoreSelection, 1, true},
          {kMenuStoreName, 0, false}}},
        {"separate files: a flag ticks it and keeps it disabled",
         true,
         {{kMenuStoreName, 1, false}, {kMenuStoreName, 0, false}}},
        {"switching the option on and off",
         false,
         {{kMenuStoreName, 0, true}, {kMenuSeparateFiles, 1, false}, {kMenuSeparateFiles, 1, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.tmpl.terminalSettings.separateDataFiles = c.separateFiles;
        Dialog& d = OpenPage();
        // With no flags set it opens unticked and greyed, whichever the option.
        EXPECT_EQ(d.Value(kMenuPassOn), 0);
        EXPECT_FALSE(d.Enabled(kMenuPassOn));
        for (const Step& step : c.steps) {
            d.UserClicks(step.click);
            EXPECT_EQ(d.Value(kMenuPassOn), step.passOn) << step.click;
            EXPECT_EQ(d.Enabled(kMenuPassOn), step.enabled) << step.click;
        }
    }
}

// Reset empties all ten menus, clears the separate-files option and shows menu 1.
TEST_F(MenuPageTest, ResetEmptiesAllMenusAndTheOptionAndShowsMenuOne) {
    for (MenuRecord& menu : store.tmpl.menus) {
        menu.fontSize = 1;
        menu.storeName = 1;
        menu.passOn = 1;
        SetTextFieldUtf8(menu.itemName[0], 21, "Položka");
    }
    store.tmpl.terminalSettings.separateDataFiles = 1;
    Dialog& d = OpenPage();
    d.UserSelects(kMenuChoice, 6);
    d.UserClicks(kMenuReset);
    EXPECT_EQ(d.Value(kMenuChoice), 0);
    EXPECT_EQ(d.Value(kMenuFont), 0);
    EXPECT_EQ(d.Text(kMenuItemName + 1), "");
    EXPECT_EQ(d.Value(kMenuSeparateFiles), 0);
    EXPECT_EQ(d.Value(kMenuPassOn), 0);
    Apply();
    for (const MenuRecord& menu : store.tmpl.menus) {
        EXPECT_EQ(menu.fontSize, 0);
        EXPECT_EQ(menu.storeName, 0);
        EXPECT_EQ(menu.passOn, 0);
        EXPECT_EQ(Stored(menu.itemName[0]), "");
    }
    EXPECT_EQ(store.tmpl.terminalSettings.separateDataFiles, 0);
}

// Apply writes the option without flagging the store as modified.
TEST_F(MenuPageTest, ApplyWritesMenusAndOptionWithoutAPassOrModified) {
    SetTextField(store.tmpl.menus[0].itemName[0], 21, "Inventura");
    Dialog& d = OpenPage();
    d.UserClicks(kMenuSeparateFiles);
    Apply();
    EXPECT_EQ(store.tmpl.terminalSettings.separateDataFiles, 1);
    EXPECT_FALSE(store.modified);
    // No padding and no item count: that is the download's and simulator's.
    EXPECT_EQ(Stored(Menu(1).itemName[0]), "Inventura");
    EXPECT_EQ(Menu(1).itemCount, 0);
}

}  // namespace
}  // namespace zemlix
