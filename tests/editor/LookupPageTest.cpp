/*
 * Checks the lookup-file page, which edits three lookup records one at a time through a shared set
 * of boxes in fixed or delimited mode. Each test seeds store.tmpl.lookups, opens the page through
 * the fixture's Open, acts on the Dialog and calls Apply to see what reaches the store. Choosing a
 * lookup shows it from its record, and the mode, count, key and number boxes work on the lookup
 * shown. For a delimited lookup, Apply also works out the line length and offsets from the field
 * lengths.
 */
#include "editor/LookupPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageFixture.h"

namespace zemlix {
namespace {

class LookupPageTest : public testing::PageFixture {
protected:
    Dialog& OpenPage() { return Open<LookupPage>(LookupPageTemplate()); }
    // n is 1-based, as in the page's lookup list, so it must be 1 to 3.
    const LookupRecord& Lookup(int n) { return store.tmpl.lookups[n - 1]; }

    // Lookup n delimited by `delimiter` with the given field lengths.
    void Delimited(int n, uint8_t delimiter, std::vector<uint8_t> lengths) {
        LookupRecord& l = store.tmpl.lookups[n - 1];
        l.delimiter = delimiter;
        l.fieldCount = static_cast<uint8_t>(lengths.size());
        for (size_t k = 0; k < lengths.size(); ++k) l.fieldLength[k] = lengths[k];
    }
};

// Enabled state of boxes first + 1 to first + kLookupFields, since per-field box ids are 1-based.
std::vector<bool> Enabled(const Dialog& d, int first) {
    std::vector<bool> enabled;
    for (int i = 1; i <= kLookupFields; ++i) enabled.push_back(d.Enabled(first + i));
    return enabled;
}

// A zero delimiter opens in fixed mode: line length and offsets are editable, the delimiter box is
// not, and only the first fieldCount rows of boxes are enabled.
TEST_F(LookupPageTest, ShowsTheListsAndAFixedLookup) {
    LookupRecord& l = store.tmpl.lookups[0];
    l.lineLength = 40;
    l.fieldCount = 2;
    // keyField is zero-based, so 1 ticks the second key box.
    l.keyField = 1;
    // fieldOffset[1] belongs to field 2 and is shown in box kLookupOffset + 2.
    l.fieldOffset[1] = 21;
    l.fieldLength[0] = 20;
    l.notFoundAction = 3;
    Dialog& d = OpenPage();
    EXPECT_EQ(d.State(kLookupChoice).items,
              (std::vector<std::string>{"1.lookup soubor", "2.lookup soubor", "3.lookup soubor"}));
    const std::vector<std::string>& counts = d.State(kLookupFieldCount).items;
    ASSERT_EQ(counts.size(), 9u);
    // The count list runs " 0" to " 8", so its index is the field count.
    EXPECT_EQ(counts.front(), " 0");
    EXPECT_EQ(counts.back(), " 8");
    EXPECT_EQ(d.State(kLookupNotFound).items.back(), "Zobrazit chyby a vložit      ");

    EXPECT_EQ(d.Value(kLookupChoice), 0);
    EXPECT_EQ(d.Value(kLookupFixed), 1);
    EXPECT_EQ(d.Value(kLookupDelimited), 0);
    EXPECT_EQ(d.Text(kLookupLengthHeading), "  Délka  ");
    EXPECT_EQ(d.Text(kLookupDelimiter), "0");
    EXPECT_TRUE(d.Enabled(kLookupLineLength));
    EXPECT_FALSE(d.Enabled(kLookupDelimiter));
    EXPECT_EQ(d.Text(kLookupLineLength), "40");
    EXPECT_EQ(d.Value(kLookupFieldCount), 2);
    EXPECT_EQ(d.Value(kLookupSendToPc), 1);
    EXPECT_EQ(d.Value(kLookupNotFound), 3);
    EXPECT_EQ(d.Text(kLookupOffset + 2), "21");
    EXPECT_EQ(d.Text(kLookupLength + 1), "20");
    EXPECT_EQ(d.Value(kLookupKey + 2), 1);
    EXPECT_EQ(d.Value(kLookupKey + 1), 0);
    const std::vector<bool> firstTwo{true, true, false, false, false, false, false, false};
    EXPECT_EQ(Enabled(d, kLookupOffset), firstTwo);
    EXPECT_EQ(Enabled(d, kLookupLength), firstTwo);
    EXPECT_EQ(Enabled(d, kLookupKey), firstTwo);
}

// With lengths 13, 20 and 6 and delimiter 59, Apply places field 2 at 15 = 1 + 13 + 1 and field 3
// at 36 = 15 + 20 + 1. The line length is 13 + 20 + 6 plus two delimiters = 41.
TEST_F(LookupPageTest, ADelimitedLookupGetsItsLayoutOnApplyAndShowsItNextTime) {
    Delimited(1, 59, {13, 20, 6});
    Dialog& d = OpenPage();
    EXPECT_EQ(d.Value(kLookupDelimited), 1);
    EXPECT_EQ(d.Text(kLookupLengthHeading), "Max délka ");
    EXPECT_EQ(d.Text(kLookupDelimiter), "59");
    EXPECT_FALSE(d.Enabled(kLookupLineLength));
    EXPECT_TRUE(d.Enabled(kLookupDelimiter));
    EXPECT_EQ(Enabled(d, kLookupOffset), std::vector<bool>(8, false));
    EXPECT_EQ(Enabled(d, kLookupLength), (std::vector<bool>{true, true, true, false, false, false, false, false}));
    Apply();
    EXPECT_EQ(Lookup(1).lineLength, 41);
    EXPECT_EQ(Lookup(1).fieldOffset[1], 15);
    EXPECT_EQ(Lookup(1).fieldOffset[2], 36);
    // Working out the layout does not flag the store as modified.
    EXPECT_FALSE(store.modified);

    // Reopening shows the computed line length and offsets, so the layout appears only after an
    // Apply.
    Dialog& again = OpenPage();
    EXPECT_EQ(again.Text(kLookupLineLength), "41");
    EXPECT_EQ(again.Text(kLookupOffset + 3), "36");
}

// "Oddělovač" takes the code box 519 shows, read as that box's rule reads it.
TEST_F(LookupPageTest, ChoosingDelimitedTakesTheCodeTheBoxShows) {
    // The code stored comes from the delimiter box at Apply. An empty box reads 0, and a code over
    // 255 is refused, so the box keeps its 0.
    const struct {
        const char* name;
        uint8_t stored;        // delimiter of lookup 1 when the page opens
        const char* typed;     // typed into box 519 after "Oddělovač", or nullptr
        bool viaFixed;         // "Pevná délka " chosen first
        uint8_t expected;
    } cases[] = {
        {"box shows 0", 0, nullptr, false, 0},
        {"box emptied", 0, "", false, 0},
        {"code typed", 0, "44", false, 44},
        {"code over 255 typed", 0, "300", false, 0},
        {"code kept from the delimited setting", 59, nullptr, true, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.tmpl.lookups[0].delimiter = c.stored;
        store.tmpl.lookups[0].fieldCount = 1;
        Dialog& d = OpenPage();
        if (c.viaFixed) {
            // Switching to fixed greys the delimiter box but keeps its 59, so switching back
            // restores it.
            d.UserClicks(kLookupFixed);
            EXPECT_EQ(d.Text(kLookupDelimiter), "59");
            EXPECT_FALSE(d.Enabled(kLookupDelimiter));
            EXPECT_TRUE(d.Enabled(kLookupOffset + 1));
        }
        d.UserClicks(kLookupDelimited);
        EXPECT_EQ(d.Value(kLookupDelimited), 1);
        EXPECT_EQ(d.Value(kLookupFixed), 0);
        EXPECT_FALSE(d.Enabled(kLookupOffset + 1));
        EXPECT_EQ(d.Text(kLookupLengthHeading), "Max délka ");
        if (c.typed) d.UserEditsText(kLookupDelimiter, c.typed);
        Apply();
        EXPECT_EQ(Lookup(1).delimiter, c.expected);
    }
}

// A number above 255 is refused, except in the line length box, whose rule
// writes 255 in its place.
TEST_F(LookupPageTest, NumberBoxesStoreBytesAndCorrectTheirText) {
    const struct {
        int box;
        const char* typed;
        const char* shown;
        int stored;  // -1: the earlier value 9 stays
        bool refused;
    } cases[] = {
        {kLookupLineLength, "300", "255", 255, false},
        {kLookupLineLength, "007", "7", 7, false},
        {kLookupLineLength, "abc", "0", 0, false},
        {kLookupLineLength, "", "0", 0, false},
        {kLookupLineLength, "255", "255", 255, false},
        {kLookupLength + 1, "300", "9", -1, true},
        {kLookupLength + 1, "255", "255", 255, false},
        {kLookupLength + 1, "x1", "0", 0, false},
        {kLookupLength + 1, "", "", 0, false},
        {kLookupLength + 1, "007", "007", 7, false},
        {kLookupOffset + 1, "99999999999999999999999", "9", -1, true},
        {kLookupOffset + 1, "12", "12", 12, false},
        {kLookupDelimiter, "256", "0", 0, true},
    };
    // Each case reopens with every value at 9, so a refused edit can be seen to leave 9 in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " " + c.typed);
        LookupRecord& l = store.tmpl.lookups[0];
        l.lineLength = 9;
        l.fieldLength[0] = 9;
        l.fieldOffset[0] = 9;
        l.fieldCount = 1;
        Dialog& d = OpenPage();
        d.UserEditsText(c.box, c.typed);
        // The line-length box rewrites its text: "007" shows "7", "abc" and "" show "0", and 300
        // shows 255. The per-field boxes keep typed text, except non-numbers, which show "0",
        // while empty stays empty.
        EXPECT_EQ(d.Text(c.box), c.shown);
        EXPECT_FALSE(d.Marked(c.box));
        EXPECT_EQ(d.State(c.box).refusals, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(d.State(c.box).refusalTip, "Nejvýše 255");
        }
        Apply();
        // Each box maps to its own record field, and field 1 is index 0.
        const uint8_t stored = c.box == kLookupLineLength    ? Lookup(1).lineLength
                               : c.box == kLookupOffset + 1 ? Lookup(1).fieldOffset[0]
                               : c.box == kLookupDelimiter  ? Lookup(1).delimiter
                                                             : Lookup(1).fieldLength[0];
        EXPECT_EQ(stored, c.stored < 0 ? 9 : c.stored);
    }
}

// The delimiter can be given as its code or as its character; each box
// follows the other.
TEST_F(LookupPageTest, TheDelimiterIsAlsoACharacter) {
    // A typed character sets the code of its first character as Windows-1250 ("ab" gives 97, "ñ"
    // gives 63 shown as '?'), and a typed code shows its character.
    const struct {
        int box;
        const char* typed;
        const char* number;
        const char* character;
        int stored;
    } cases[] = {
        {kLookupDelimiterChar, ";", "59", ";", 59},
        {kLookupDelimiterChar, "ab", "97", "a", 97},
        {kLookupDelimiterChar, "ñ", "63", "?", 63},
        {kLookupDelimiterChar, "", "0", "", 0},
        {kLookupDelimiter, "44", "44", ",", 44},
        {kLookupDelimiter, "154", "154", "š", 154},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        store.tmpl.lookups[0].delimiter = 9;
        Dialog& d = OpenPage();
        // The stored delimiter 9 shows as a tab in the character box.
        EXPECT_EQ(d.Text(kLookupDelimiterChar), "\t");
        d.UserEditsText(c.box, c.typed);
        EXPECT_EQ(d.Text(kLookupDelimiter), c.number);
        EXPECT_EQ(d.Text(kLookupDelimiterChar), c.character);
        Apply();
        EXPECT_EQ(Lookup(1).delimiter, c.stored);
    }
}

// Lowering the count disables the boxes past it but keeps their values and a key beyond the count,
// so Apply stores count 2, key 3 and field 5's length 14.
TEST_F(LookupPageTest, FewerFieldsDisableTheirBoxesButKeepValuesAndKey) {
    LookupRecord& l = store.tmpl.lookups[0];
    l.fieldCount = 5;
    l.keyField = 3;
    // Lengths 10 to 14, so box kLookupLength + 4 (field 4) shows 13.
    for (int k = 0; k < 5; ++k) l.fieldLength[k] = static_cast<uint8_t>(10 + k);
    Dialog& d = OpenPage();
    d.UserSelects(kLookupFieldCount, 2);
    const std::vector<bool> firstTwo{true, true, false, false, false, false, false, false};
    EXPECT_EQ(Enabled(d, kLookupOffset), firstTwo);
    EXPECT_EQ(Enabled(d, kLookupLength), firstTwo);
    EXPECT_EQ(Enabled(d, kLookupKey), firstTwo);
    EXPECT_EQ(d.Text(kLookupLength + 4), "13");
    EXPECT_EQ(d.Value(kLookupKey + 4), 1);
    Apply();
    EXPECT_EQ(Lookup(1).fieldCount, 2);
    EXPECT_EQ(Lookup(1).keyField, 3);
    EXPECT_EQ(Lookup(1).fieldLength[4], 14);
}

// Each lookup shows its own mode: lookup 3 has no delimiter and opens fixed.
TEST_F(LookupPageTest, ChoosingALookupShowsItsOwnMode) {
    Delimited(1, 44, {5});
    Dialog& d = OpenPage();
    d.UserSelects(kLookupChoice, 2);
    EXPECT_EQ(d.Text(kLookupLengthHeading), "  Délka  ");
    EXPECT_EQ(d.Value(kLookupFixed), 1);
    EXPECT_EQ(d.Text(kLookupDelimiter), "0");
    // Picking the shown lookup again shows it again from its record: a
    // delimited choice without a code falls back to fixed.
    d.UserClicks(kLookupDelimited);
    d.UserSelects(kLookupChoice, 2);
    EXPECT_EQ(d.Value(kLookupFixed), 1);
    // Back on lookup 1, its stored delimiter 44 brings delimited mode and the "Max délka" heading.
    d.UserSelects(kLookupChoice, 0);
    EXPECT_EQ(d.Text(kLookupLengthHeading), "Max délka ");
    EXPECT_EQ(d.Text(kLookupDelimiter), "44");
}

// Choices made after switching to lookup 2 land in lookup 2 only, so lookup 1 keeps sendToPc 1.
TEST_F(LookupPageTest, KeySendToPcAndNotFoundActionGoToTheCurrentLookup) {
    store.tmpl.lookups[1].fieldCount = 8;
    Dialog& d = OpenPage();
    d.UserSelects(kLookupChoice, 1);
    // Box kLookupKey + 6 ticks field 6 and stores the zero-based key 5; the key boxes act as one
    // choice.
    d.UserClicks(kLookupKey + 6);
    EXPECT_EQ(d.Value(kLookupKey + 6), 1);
    EXPECT_EQ(d.Value(kLookupKey + 1), 0);
    // Clicking turns send-to-PC off from its shown 1.
    d.UserClicks(kLookupSendToPc);
    EXPECT_EQ(d.Value(kLookupSendToPc), 0);
    d.UserSelects(kLookupNotFound, 2);
    Apply();
    EXPECT_EQ(Lookup(2).keyField, 5);
    EXPECT_EQ(Lookup(2).sendToPc, 0);
    EXPECT_EQ(Lookup(2).notFoundAction, 2);
    EXPECT_EQ(Lookup(1).sendToPc, 1);
}

// Reset sets all three lookups to defaults, not only the one shown: fixed, no fields, zero
// lengths, offset 1 and send-to-PC on.
TEST_F(LookupPageTest, ResetGivesAllThreeLookupsTheirDefaultsAndShowsTheFirst) {
    for (int n = 1; n <= 3; ++n) Delimited(n, 59, {3, 4});
    store.tmpl.lookups[2].sendToPc = 0;
    Dialog& d = OpenPage();
    d.UserSelects(kLookupChoice, 2);
    d.UserClicks(kLookupReset);
    EXPECT_EQ(d.Value(kLookupChoice), 0);
    EXPECT_EQ(d.Value(kLookupFixed), 1);
    EXPECT_EQ(d.Value(kLookupFieldCount), 0);
    EXPECT_EQ(d.Text(kLookupOffset + 1), "1");
    Apply();
    for (const LookupRecord& l : store.tmpl.lookups) {
        EXPECT_EQ(l.delimiter, 0);
        EXPECT_EQ(l.fieldCount, 0);
        EXPECT_EQ(l.fieldLength[0], 0);
        EXPECT_EQ(l.fieldOffset[1], 1);
        EXPECT_EQ(l.sendToPc, 1);
    }
}

}  // namespace
}  // namespace zemlix
