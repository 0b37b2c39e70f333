/*
 * Checks the prompt table defaults and their font variants. Each table has a slot count and a
 * width, a default text for each slot, and for some slots a 12-byte large-font text that
 * ResetFontPrompts switches in or out. A category maps onto the table two numbers higher, with
 * entry counts, length limits and size tags for each font. Text is stored in CP1250, so the tests
 * convert it to and from UTF-8 when comparing.
 */
#include "model/PromptTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/Cp1250.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

std::string Slot(const PromptTables& tables, int table, int slot) {
    // Reads a slot at its table's width and converts it back to UTF-8.
    return Cp1250ToUtf8(TextFieldBytes(PromptSlot(tables, table, slot), PromptTable(table).width));
}

TEST(PromptTables, EveryDefaultFitsItsSlot) {
    for (int table = 1; table <= kPromptTableCount; ++table) {
        const PromptTableInfo& info = PromptTable(table);
        for (int slot = 0; slot < info.slots; ++slot) {
            // Staying strictly below the width leaves room for the terminator; large-font texts
            // fill exactly 12 bytes.
            EXPECT_LT(Utf8ToCp1250(DefaultPromptText(table, slot)).size(), info.width) << table << "/" << slot;
            if (const char* large = LargeFontPromptText(table, slot)) {
                EXPECT_EQ(Utf8ToCp1250(large).size(), 12u) << table << "/" << slot;
            }
        }
    }
}

TEST(PromptTables, FontDefaultsSwitchOnlyTheEntriesThatHaveThem) {
    PromptTables tables;
    // Both tables are zeroed before the reset, so the whole-struct memcmp below compares no
    // leftover bytes.
    std::memset(&tables, 0, sizeof tables);
    ResetPromptTables(tables);
    ResetFontPrompts(tables, true);
    EXPECT_EQ(Slot(tables, 9, 0), "Poslat přes:");
    // Slots that have a large-font text switch to it, padded to 12; slots without one, such as
    // slot 4 here, keep their usual text.
    EXPECT_EQ(Slot(tables, 9, 3), "3. Modem    ");
    EXPECT_EQ(Slot(tables, 9, 4), "3. Modem        ");
    EXPECT_EQ(Slot(tables, 9, 5), std::string(16, ' '));
    EXPECT_EQ(Slot(tables, 12, 0), "Zap. podsv. ");
    EXPECT_EQ(Slot(tables, 12, 1), "Vyp. podsv. ");
    EXPECT_EQ(Slot(tables, 18, 1), "Tel. číslo  ");
    EXPECT_EQ(Slot(tables, 18, 2), std::string(16, ' '));
    EXPECT_EQ(Slot(tables, 2, 0), "1.Sběr dat  ");  // 16-byte tables are not affected

    SetTextFieldUtf8(PromptSlot(tables, 17, 0), 16, "vlastni");
    ResetFontPrompts(tables, false);
    const PromptTables before = tables;
    PromptTables fresh;
    std::memset(&fresh, 0, sizeof fresh);
    ResetPromptTables(fresh);
    SetTextFieldUtf8(PromptSlot(fresh, 17, 0), 16, "vlastni");
    // Switching back restores the usual defaults but leaves the custom text in table 17, slot 0,
    // as it was, so the tables equal a fresh reset carrying the same text.
    EXPECT_EQ(0, std::memcmp(&before, &fresh, sizeof fresh));
    EXPECT_EQ(Slot(tables, 12, 0), "1.Vyp.podsvícení");
}

TEST(PromptTables, Categories) {
    struct Case {
        int category, table, entries, largeEntries, limit, largeLimit;
        const char *tag, *largeTag;
    } const cases[] = {
        {0, 2, 3, 3, 12, 12, "(3x12)", "(3x12)"},      {1, 3, 8, 8, 16, 12, "(8x16)", "(8x12)"},
        {3, 5, 4, 4, 12, 12, "(3x12)", "(3x12)"},      {7, 9, 6, 4, 16, 12, "(6x16)", "(4x12)"},
        {13, 15, 8, 6, 16, 12, "(8x16)", "(6x12)"},    {16, 18, 4, 2, 16, 12, "(4x16)", "(2x12)"},
        {24, 26, 8, 8, 12, 12, "(8x12)", "(8x12)"},    {25, 27, 3, 3, 16, 12, "(3x16)", "(3x12)"},
    };
    for (const Case& c : cases) {
        // Category c uses table c + 2; the large font can lower the entries and limits, and the
        // tags show entries by limit, such as (4x12) for category 7.
        EXPECT_EQ(PromptCategoryTable(c.category), c.table);
        EXPECT_EQ(PromptCategoryEntries(c.category, false), c.entries);
        EXPECT_EQ(PromptCategoryEntries(c.category, true), c.largeEntries);
        EXPECT_EQ(PromptCategoryLimit(c.category, false), c.limit);
        EXPECT_EQ(PromptCategoryLimit(c.category, true), c.largeLimit);
        EXPECT_STREQ(PromptCategorySizeTag(c.category, false), c.tag);
        EXPECT_STREQ(PromptCategorySizeTag(c.category, true), c.largeTag);
        EXPECT_EQ(PromptCategoryNameText(c.category), 12260 + c.category);
    }
    for (int category = 0; category < kPromptCategoryCount; ++category) {
        // No category offers more entries than its table has slots.
        EXPECT_LE(PromptCategoryEntries(category, false), PromptTable(category + 2).slots);
    }
}

}  // namespace
}  // namespace zemlix
