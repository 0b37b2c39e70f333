/*
 * Tests the terminal settings page, both alone through PageFixture and as page 4 of the editor
 * sheet. Opening the page takes a copy of store.tmpl.terminalSettings. Controls edit that copy,
 * the enabling rules follow the list choices, and text boxes are corrected as they are typed.
 * Apply writes the copy's page fields back, and the tests pin those writes to bytes 5 through 67.
 * Fields owned by other pages, such as separateDataFiles, largeFonts and startTarget, therefore
 * keep what those pages wrote. The second group drives several pages in one sheet: only pages that
 * were shown write, and Cancel drops every copy.
 */
#include "editor/SettingsPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "editor/LookupPage.h"
#include "editor/MenuPage.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

class SettingsPageTest : public testing::PageFixture {
protected:
    // Each call opens a new page in place of the previous one, so a loop can reopen it per case
    // with a fresh copy of the current settings.
    Dialog& OpenPage() { return Open<SettingsPage>(SettingsPageTemplate()); }
    TerminalSettings& Settings() { return store.tmpl.terminalSettings; }
};

TEST_F(SettingsPageTest, OpeningAndApplyingWithoutChangesKeepsEveryByte) {
    TerminalSettings& s = Settings();
    // Fills every byte with a pattern that wraps past 255. Any byte the page rewrites differently
    // then fails the memcmp, while the fields set next get values the page can show unchanged.
    for (size_t i = 0; i < sizeof s; ++i) reinterpret_cast<uint8_t*>(&s)[i] = static_cast<uint8_t>(i * 7 + 3);
    s.sendPort = 2;
    SetTextField(s.phoneNumber, sizeof s.phoneNumber, "+420 123 456 789");
    s.receivePort = 1;
    s.baudRate = 4;
    s.backlight = 1;
    s.backlightTimeout = 9;
    s.dataClearing = 1;
    s.recordDisplay = 2;
    s.recordDisplayTime = 0;
    for (int k = 0; k < 12; ++k) s.protect[k] = k % 2;
    SetTextField(s.password, sizeof s.password, "Heslo2024");
    const TerminalSettings before = s;
    Dialog& d = OpenPage();
    EXPECT_EQ(d.Value(kSettingsSendPort), 2);
    EXPECT_TRUE(d.Enabled(kSettingsPhone));
    EXPECT_EQ(d.Text(kSettingsPhone), "+420 123 456 789");
    EXPECT_EQ(d.Value(kSettingsBaudRate), 4);
    EXPECT_EQ(d.Text(kSettingsBacklightTimeout), "9");
    // A stored display time of 0 shows as the wait-for-key radio ticked and the time box disabled
    // with "0" in it.
    EXPECT_EQ(d.Value(kSettingsWaitForKey), 1);
    EXPECT_EQ(d.Text(kSettingsDisplayTime), "0");
    EXPECT_FALSE(d.Enabled(kSettingsDisplayTime));
    EXPECT_EQ(d.Text(kSettingsPassword), "Heslo2024");
    // Protection boxes are numbered from kSettingsProtect + 1: box +1 shows protect[0], which is
    // 0, and box +2 shows protect[1], which is 1.
    EXPECT_EQ(d.Value(kSettingsProtect + 1), 0);
    EXPECT_EQ(d.Value(kSettingsProtect + 2), 1);
    EXPECT_TRUE(ui.messages.empty());
    Apply();
    // Opening and applying with no edits must reproduce every byte, including the patterned bytes
    // outside the page's fields.
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
}

TEST_F(SettingsPageTest, ApplyWritesBytesFiveToSixtySevenOnly) {
    Dialog& d = OpenPage();
    d.UserSelects(kSettingsBaudRate, 3);
    // Box +12 is the last one and maps to protect[11].
    d.UserClicks(kSettingsProtect + 12);
    // What another page wrote meanwhile stays.
    Settings().separateDataFiles = 1;
    Settings().largeFonts = 1;
    Settings().startTarget = 1;
    Apply();
    EXPECT_EQ(Settings().baudRate, 3);
    EXPECT_EQ(Settings().protect[11], 1);
    EXPECT_EQ(Settings().separateDataFiles, 1);
    EXPECT_EQ(Settings().largeFonts, 1);
    EXPECT_EQ(Settings().startTarget, 1);
}

TEST_F(SettingsPageTest, ListsStoreTheirCodeAndDriveTheEnablingRules) {
    Dialog& d = OpenPage();
    EXPECT_EQ(d.State(kSettingsSendPort).items, (std::vector<std::string>{"Cradle-IR", "IrDA", "Modem"}));
    EXPECT_EQ(d.State(kSettingsRecordDisplay).items.front(), "Bez promptu");
    EXPECT_FALSE(d.Enabled(kSettingsPhone));
    d.UserSelects(kSettingsSendPort, 2);
    EXPECT_TRUE(d.Enabled(kSettingsPhone));
    // The box takes all 24 characters while the page is open. Only Apply cuts the text to the
    // 21-byte field.
    d.UserEditsText(kSettingsPhone, "123456789012345678901234");
    d.UserSelects(kSettingsSendPort, 1);
    EXPECT_FALSE(d.Enabled(kSettingsPhone));
    // Disabling the phone box keeps its text, so switching back to the modem does not lose it.
    EXPECT_EQ(d.Text(kSettingsPhone), "123456789012345678901234");

    d.UserSelects(kSettingsRecordDisplay, 0);
    EXPECT_FALSE(d.Enabled(kSettingsKeepShown));
    EXPECT_FALSE(d.Enabled(kSettingsWaitForKey));
    EXPECT_FALSE(d.Enabled(kSettingsDisplayTime));
    d.UserSelects(kSettingsRecordDisplay, 2);
    EXPECT_TRUE(d.Enabled(kSettingsKeepShown));
    EXPECT_TRUE(d.Enabled(kSettingsWaitForKey));
    EXPECT_TRUE(d.Enabled(kSettingsDisplayTime));
    Apply();
    EXPECT_EQ(Settings().sendPort, 1);
    // 20 characters plus the terminator fill the 21-byte field, so the last four typed characters
    // are not stored.
    EXPECT_EQ(TextFieldBytes(Settings().phoneNumber, 21), "12345678901234567890");
    EXPECT_EQ(Settings().recordDisplay, 2);
}

TEST_F(SettingsPageTest, BacklightTimeoutKeepsOneDigit) {
    const struct {
        int current;
        const char* typed;
        int value;
    } cases[] = {
        {2, "25", 5},   // a digit typed after the shown one replaces it
        {2, "20", 1},   // ... and a 0 becomes 1
        {2, "52", 5},   // typed before it: the first digit
        {2, "7", 7},
        {2, "", 1},
        {2, "0", 1},
        {2, "x", 1},
        {2, "05", 2},   // a leading 0 keeps the current timeout
        {2, "012", 1},
        {1, "123", 1},  // longer numbers settle on their leading digit
        {9, "456", 4},
        {3, "99999999999999999999999", 9},
    };
    // Every case starts from a stored timeout of 2. A different current value is typed first, so
    // the second edit is judged against it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " then " + c.typed);
        Settings().backlightTimeout = 2;
        Dialog& d = OpenPage();
        if (c.current != 2) d.UserEditsText(kSettingsBacklightTimeout, std::to_string(c.current));
        d.UserEditsText(kSettingsBacklightTimeout, c.typed);
        // The box shows the corrected digit, and Apply stores that digit as the byte value.
        EXPECT_EQ(d.Text(kSettingsBacklightTimeout), std::to_string(c.value));
        Apply();
        EXPECT_EQ(Settings().backlightTimeout, c.value);
    }
}

TEST_F(SettingsPageTest, TimeoutOutOfRangeInTheTemplateIsCorrectedWhenShown) {
    // A stored timeout outside 1..9 is shown as its leading digit, or as 1 when it is 0: 45 shows
    // 4 and 200 shows 2. Apply then writes the shown value back.
    for (int stored : {0, 45, 200}) {
        Settings().backlightTimeout = static_cast<uint8_t>(stored);
        Dialog& d = OpenPage();
        const int expected = stored == 0 ? 1 : std::to_string(stored)[0] - '0';
        EXPECT_EQ(d.Text(kSettingsBacklightTimeout), std::to_string(expected)) << stored;
        Apply();
        EXPECT_EQ(Settings().backlightTimeout, expected) << stored;
    }
}

// The cases pin how the time box is corrected: "150" shows "15" and "1000" shows "10". Empty, zero
// or non-numeric text shows "1", and "0150" also shows "1".
TEST_F(SettingsPageTest, DisplayTimeIsOneToNinetyNine) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"150", "15"}, {"007", "7"}, {"", "1"},     {"0", "1"},
        {"99", "99"},  {"1000", "10"}, {"abc", "1"}, {"0150", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Dialog& d = OpenPage();
        d.UserEditsText(kSettingsDisplayTime, c.typed);
        EXPECT_EQ(d.Text(kSettingsDisplayTime), c.shown);
        Apply();
        // The stored recordDisplayTime is the number the box shows.
        EXPECT_EQ(std::to_string(Settings().recordDisplayTime), c.shown);
    }
}

TEST_F(SettingsPageTest, RadiosChooseBetweenATimeAndWaitingForAKey) {
    Settings().recordDisplayTime = 0;
    Dialog& d = OpenPage();
    // Switching from wait-for-key to a time enables the box and puts 1 in place of the stored 0.
    d.UserClicks(kSettingsKeepShown);
    EXPECT_EQ(d.Value(kSettingsKeepShown), 1);
    EXPECT_EQ(d.Value(kSettingsWaitForKey), 0);
    EXPECT_TRUE(d.Enabled(kSettingsDisplayTime));
    EXPECT_EQ(d.Text(kSettingsDisplayTime), "1");
    d.UserEditsText(kSettingsDisplayTime, "35");
    // Choosing wait-for-key overwrites the typed 35 with 0 and disables the box.
    d.UserClicks(kSettingsWaitForKey);
    EXPECT_EQ(d.Text(kSettingsDisplayTime), "0");
    EXPECT_FALSE(d.Enabled(kSettingsDisplayTime));
    Apply();
    EXPECT_EQ(Settings().recordDisplayTime, 0);
    // The 35 is not restored: ticking keep-shown again gives 1, which Apply stores.
    d.UserClicks(kSettingsKeepShown);
    Apply();
    EXPECT_EQ(Settings().recordDisplayTime, 1);
}

// The password keeps letters and digits, at most ten; each warning is shown
// once for a change, also when its correction runs the rule again.
TEST_F(SettingsPageTest, PasswordRule) {
    const std::string tooLong = "Heslo je příliš dlouhé!!!";
    const std::string badCharacter = "Chybný znak!!!";
    const struct {
        const char* pasted;
        const char* kept;
        std::vector<std::string> warnings;
    } cases[] = {
        {"Abc123XYZ0", "Abc123XYZ0", {}},
        {"ab-c", "abc", {badCharacter}},
        {"a-b.c", "abc", {badCharacter}},
        {"čaj", "aj", {badCharacter}},
        {"ABCDEFGHIJKL", "ABCDEFGHIJ", {tooLong}},
        {"ABC-EFGHIJKL", "ABCEFGHIJ", {tooLong, badCharacter}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        // Cleared per case so each case sees only its own warnings.
        ui.messages.clear();
        Dialog& d = OpenPage();
        d.UserEditsText(kSettingsPassword, c.pasted);
        EXPECT_EQ(d.Text(kSettingsPassword), c.kept);
        // When both warnings apply, the length warning comes first. "ABC-EFGHIJKL" is cut to
        // "ABC-EFGHIJ" and then loses the "-", which leaves nine characters. "čaj" loses its
        // non-ASCII letter.
        EXPECT_EQ(ui.MessageTexts(), c.warnings);
        for (const testing::ShownMessage& m : ui.messages) {
            EXPECT_EQ(m.caption, "Warning");
            EXPECT_EQ(m.icon, MessageIcon::Warning);
        }
        Apply();
        // The password field is 12 bytes wide, and the kept text is read back through all of them.
        EXPECT_EQ(TextFieldBytes(Settings().password, 12), c.kept);
    }
    // Ten characters fill bytes 46..55 and the terminator is byte 56.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&Settings());
    EXPECT_EQ(bytes[55], 0);  // the last case emptied it
    Dialog& d = OpenPage();
    d.UserEditsText(kSettingsPassword, "0123456789");
    Apply();
    EXPECT_EQ(bytes[46], '0');
    EXPECT_EQ(bytes[55], '9');
    EXPECT_EQ(bytes[56], 0);
}

TEST_F(SettingsPageTest, TypingABadCharacterWarnsOnce) {
    Dialog& d = OpenPage();
    // Each edit reruns the rule on the whole text. "ab#" drops the "#" and warns once, and the
    // correction back to "ab" does not warn again.
    for (const char* text : {"a", "ab", "ab#"}) d.UserEditsText(kSettingsPassword, text);
    EXPECT_EQ(d.Text(kSettingsPassword), "ab");
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Chybný znak!!!"});
}

TEST_F(SettingsPageTest, ProtectionCheckBoxesFlipTheirByte) {
    Settings().protect[4] = 7;  // not 1: shown unticked
    Dialog& d = OpenPage();
    EXPECT_EQ(d.Value(kSettingsProtect + 5), 0);
    EXPECT_EQ(d.Text(kSettingsProtect + 5), "Nahrát šablonu");
    d.UserClicks(kSettingsProtect + 5);
    // Two clicks on box +3 leave it unticked, so Apply writes 0 into protect[2].
    d.UserClicks(kSettingsProtect + 3);
    d.UserClicks(kSettingsProtect + 3);
    EXPECT_EQ(d.Value(kSettingsProtect + 5), 1);
    Apply();
    EXPECT_EQ(Settings().protect[4], 1);
    EXPECT_EQ(Settings().protect[2], 0);
}

TEST_F(SettingsPageTest, ResetRestoresTheDefaultsOfTheCopyOnly) {
    TerminalSettings& s = Settings();
    s.sendPort = 2;
    SetTextField(s.phoneNumber, 21, "555");
    s.baudRate = 3;
    s.backlightTimeout = 5;
    s.recordDisplay = 0;
    s.recordDisplayTime = 0;
    s.protect[0] = 1;
    SetTextField(s.password, 12, "tajne");
    // reserved is filled with 0xAA so the assertions after Apply show which reserved bytes the
    // reset zeroes.
    std::memset(s.reserved, 0xAA, sizeof s.reserved);
    Dialog& d = OpenPage();
    // Reset fills the page's copy with defaults: send port 0 with the phone box disabled and
    // emptied, timeout 2, record display 1 with a time of 6, every box unticked and an empty
    // password.
    d.UserClicks(kSettingsReset);
    EXPECT_EQ(d.Value(kSettingsSendPort), 0);
    EXPECT_FALSE(d.Enabled(kSettingsPhone));
    EXPECT_EQ(d.Text(kSettingsPhone), "");
    EXPECT_EQ(d.Text(kSettingsBacklightTimeout), "2");
    EXPECT_EQ(d.Value(kSettingsRecordDisplay), 1);
    EXPECT_EQ(d.Value(kSettingsKeepShown), 1);
    EXPECT_TRUE(d.Enabled(kSettingsDisplayTime));
    EXPECT_EQ(d.Text(kSettingsDisplayTime), "6");
    EXPECT_EQ(d.Value(kSettingsProtect + 1), 0);
    EXPECT_EQ(d.Text(kSettingsPassword), "");
    EXPECT_EQ(s.baudRate, 3);  // nothing before OK
    Apply();
    EXPECT_EQ(s.baudRate, 0);
    EXPECT_EQ(s.backlightTimeout, 2);
    EXPECT_EQ(s.recordDisplayTime, 6);
    EXPECT_EQ(s.protect[0], 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s.password[i], 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s.reserved[i], 0);
    EXPECT_EQ(s.reserved[8], 0xAA);  // bytes 66 and 67 are not the reset's
    EXPECT_EQ(s.reserved[9], 0xAA);
}

}  // namespace
}  // namespace zemlix

namespace zemlix {
namespace {

// The three pages inside the sheet: only shown pages write, in page order.
class SheetPagesTest : public testing::EditorFixture {
protected:
    // The empty callback passed in is never relied on here. Pages are created and take their
    // copies when they are first shown.
    EditorSheet sheet{context, [] {}};
    // Showing a page before returning its Dialog makes sure the page exists and has taken its
    // copy.
    Dialog& Page(int index) {
        sheet.ShowPage(index);
        return sheet.PageDialog(index);
    }
};

TEST_F(SheetPagesTest, SettingsPageKeepsTheSeparateFilesOptionTheMenuPageWrote) {
    Dialog& settings = Page(4);  // its copy is taken while the option is still off
    settings.UserSelects(kSettingsBaudRate, 2);
    Page(1).UserClicks(kMenuSeparateFiles);
    // Ok applies the menu page before the settings page. The settings page's stale copy does not
    // undo separateDataFiles because its Apply leaves that field alone.
    sheet.Ok();
    EXPECT_EQ(store.tmpl.terminalSettings.separateDataFiles, 1);
    EXPECT_EQ(store.tmpl.terminalSettings.baudRate, 2);
}

TEST_F(SheetPagesTest, PagesNeverShownWriteNothing) {
    // Values that showing or applying these pages would change.
    SetTextField(store.tmpl.menus[0].title, 21, "a title of twenty ch");
    store.tmpl.lookups[0].delimiter = 44;
    store.tmpl.lookups[0].fieldCount = 2;
    store.tmpl.terminalSettings.backlightTimeout = 0;
    const Template before = store.tmpl;
    // Only page 0 is shown, so Ok must leave the menu, lookup and terminal settings data byte for
    // byte as set.
    sheet.ShowPage(0);
    sheet.Ok();
    EXPECT_EQ(std::memcmp(before.menus, store.tmpl.menus, sizeof before.menus), 0);
    EXPECT_EQ(std::memcmp(before.lookups, store.tmpl.lookups, sizeof before.lookups), 0);
    EXPECT_EQ(std::memcmp(&before.terminalSettings, &store.tmpl.terminalSettings, sizeof before.terminalSettings),
              0);
}

TEST_F(SheetPagesTest, CancelDropsTheCopies) {
    const Template before = store.tmpl;
    Page(1).UserEditsText(kMenuItemName + 1, "Příjem");
    Page(1).UserClicks(kMenuSeparateFiles);
    Page(2).UserSelects(kLookupFieldCount, 3);
    Page(4).UserEditsText(kSettingsPassword, "tajne");
    // There are unconfirmed edits on three pages, so Cancel asks, and the queued Yes confirms the
    // discard.
    ui.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(sheet.Cancel());
    // The whole template is compared, so no shown page may have written anything.
    EXPECT_EQ(std::memcmp(&before, &store.tmpl, sizeof before), 0);
}

}  // namespace
}  // namespace zemlix
