/*
 * Checks the Template record's binary layout and the defaults written by ResetNewTemplate and
 * ResetTemplate. The prompt tables are found through PromptSlot and PromptTable and compared with
 * fixed file offsets. The reset tests compare record bytes with literal tables, and read text
 * slots as UTF-8 through the Slot helper. The last test fills a Template with a marker byte before
 * ResetTemplate, which shows the bytes the reset leaves untouched.
 */
#include "model/Template.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/Cp1250.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

// Value-initialises a Template and applies ResetNewTemplate, so each test starts from the same
// defaults whatever earlier tests did.
Template FreshTemplate() {
    Template t{};
    ResetNewTemplate(t);
    return t;
}

// Reads one prompt slot as UTF-8. The width comes from the slot's table, TextFieldBytes yields the
// text of that fixed-width field, and Cp1250ToUtf8 converts it, so Czech letters compare as
// ordinary string literals.
std::string Slot(const Template& t, int table, int slot) {
    return Cp1250ToUtf8(TextFieldBytes(PromptSlot(t.prompts, table, slot), PromptTable(table).width));
}

TEST(Template, PromptTablesSitAtTheirFileOffsets) {
    // Table numbers run from 1 to kPromptTableCount, so the expected offset of table t sits at
    // index t - 1.
    const size_t fileOffsets[kPromptTableCount] = {16051, 16115, 16179, 16347, 16411, 16475, 16539, 16651, 16819,
                                                   16945, 17071, 17176, 17260, 17344, 17470, 17638, 17686, 17766,
                                                   17850, 17930, 18010, 18058, 18090, 18154, 18202, 18328, 18456};
    Template t{};
    size_t end = 0;
    for (int table = 1; table <= kPromptTableCount; ++table) {
        // The offset is measured from the start of the whole Template, which gives the file
        // position. The next check subtracts the offset of prompts to compare with the table's own
        // offset field.
        const size_t offset = PromptSlot(t.prompts, table, 0) - reinterpret_cast<uint8_t*>(&t);
        EXPECT_EQ(offset, fileOffsets[table - 1]) << PromptTable(table).name;
        EXPECT_EQ(offset - offsetof(Template, prompts), PromptTable(table).offset);
        // Only the last table's end survives the loop. It must meet reservedBlock, so no gap is
        // left between the last table and that block.
        end = offset + PromptTable(table).slots * PromptTable(table).width;
    }
    EXPECT_EQ(end, offsetof(Template, reservedBlock));
    // These spot checks tie table numbers to named members: table 26 is miscMessages, and slot 5
    // of table 9 is row 5 of sendPortMenu.
    EXPECT_EQ(PromptSlot(t.prompts, 26, 0), &t.prompts.miscMessages[0][0]);
    EXPECT_EQ(PromptSlot(t.prompts, 9, 5), &t.prompts.sendPortMenu[5][0]);
}

TEST(Template, ResetWritesTheDefaultsOfEveryRecord) {
    const Template t = FreshTemplate();
    // The length 10 covers the nine signature characters and the terminating zero.
    EXPECT_EQ(0, std::memcmp(t.signature, "T650-1.00", 10));

    const FormRecord& form3 = t.forms[2];
    // The nextTarget of form index i is i + 1: forms[2] gives 3 and forms[9] gives 10.
    EXPECT_EQ(form3.nextTarget, 3);
    EXPECT_EQ(t.forms[9].nextTarget, 10);
    EXPECT_EQ(form3.escTarget, 0);
    // The first 21 bytes of a form record are compared as a whole, so any default added or moved
    // in that head fails here.
    const uint8_t head[21] = {0, 0, 3, 0, 1, 1, 0, 1, 1, 1, '/', 0, 0, 1, 1, 1, 1, ':', 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(&form3, head, sizeof head));
    for (int r = 0; r < kFormRows; ++r) {
        EXPECT_EQ(form3.rowType[r], 0);
        EXPECT_EQ(form3.rowInput[r], 2);
        EXPECT_EQ(form3.rowMaxLen[r], 50);
        EXPECT_EQ(form3.rowPartialMax[r], 20);
        EXPECT_EQ(form3.rowAutoEnter[r], 1);
        // ORing the eight per-row flags lets one check prove that each of them is zero.
        EXPECT_EQ(form3.rowMinLen[r] | form3.rowFixedLenOn[r] | form3.rowInitOn[r] | form3.rowPrefixOn[r] |
                      form3.rowSuffixOn[r] | form3.rowPartialOn[r] | form3.rowLeadTestOn[r] | form3.rowInputMark[r],
                  0);
    }

    for (const MenuRecord& menu : t.menus) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&menu);
        // Every byte of a menu before its reserved field must be zero. ASSERT stops at the first
        // byte that differs and reports its index.
        for (size_t i = 0; i < offsetof(MenuRecord, reserved); ++i) ASSERT_EQ(bytes[i], 0) << i;
    }

    for (const LookupRecord& lookup : t.lookups) {
        const uint8_t expected[22] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        EXPECT_EQ(0, std::memcmp(&lookup, expected, sizeof expected));
    }
    // With the default bytes above, no lookup counts as configured.
    EXPECT_FALSE(LookupConfigured(t.lookups));

    const TerminalSettings& ts = t.terminalSettings;
    const uint8_t tsHead[7] = {1, 0, 44, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(&ts, tsHead, sizeof tsHead));
    const uint8_t tsMiddle[7] = {0, 0, 0, 2, 0, 1, 6};  // bytes 27..33
    EXPECT_EQ(0, std::memcmp(&ts.receivePort, tsMiddle, sizeof tsMiddle));
    // Bytes 34 to 68 of the terminal settings are zero after reset.
    for (int i = 34; i <= 68; ++i) EXPECT_EQ(reinterpret_cast<const uint8_t*>(&ts)[i], 0) << i;
}

TEST(Template, DefaultTextsKeepTheirTrailingBlanks) {
    const Template t = FreshTemplate();
    // Slots keep their full padded width, so the blanks after the text belong to the expected
    // strings.
    EXPECT_EQ(Slot(t, 1, 0), " KESTRAVON  ");
    EXPECT_EQ(Slot(t, 1, 3), "Verze  2.01");
    EXPECT_EQ(Slot(t, 2, 3), "            ");
    EXPECT_EQ(Slot(t, 5, 3), "            ");
    EXPECT_EQ(Slot(t, 3, 7), "8.Nahrát lookup ");
    EXPECT_EQ(Slot(t, 18, 0), "Posílat data přes:");
    EXPECT_EQ(Slot(t, 26, 7), "Čas vypršel !!!");
    EXPECT_EQ(Slot(t, 17, 4), " 2:Storno   ");
    // Windows-1250 bytes in the record, zero after the text.
    EXPECT_EQ(t.prompts.mainMenu[0][2], 'S');
    EXPECT_EQ(t.prompts.mainMenu[0][4], 0xEC);  // ě
    EXPECT_EQ(t.prompts.mainMenu[0][12], 0);
}

TEST(Template, ResetLeavesReservedBytesAndTextTailsAlone) {
    Template t{};
    // Filling with 0xA5 first marks every byte that ResetTemplate does not write.
    std::memset(&t, 0xA5, sizeof t);
    ResetTemplate(t);
    EXPECT_EQ(t.reservedWord[0], 0xA5);
    EXPECT_EQ(t.reservedBlock[54], 0xA5);
    EXPECT_EQ(t.forms[0].reserved[0], 0xA5);
    // Only the first byte of these text fields is cleared: index 0 becomes zero and index 1 keeps
    // the marker.
    EXPECT_EQ(t.forms[0].rowReserved[0][0], 0);
    EXPECT_EQ(t.forms[0].rowReserved[0][1], 0xA5);
    EXPECT_EQ(t.forms[0].rowPrompt[0][1], 0xA5);
    EXPECT_EQ(t.menus[4].reserved[99], 0xA5);
    EXPECT_EQ(t.lookups[2].reserved[0], 0xA5);
    EXPECT_EQ(t.terminalSettings.phoneNumber[0], 0);
    EXPECT_EQ(t.terminalSettings.phoneNumber[1], 0xA5);
    EXPECT_EQ(t.terminalSettings.reservedTail[0], 0xA5);
    EXPECT_EQ(t.readerSettings.bytes[0], 0xA5);  // the reader settings have their own reset
    // Bytes past a default text's terminating zero keep the marker. mainMenu[0] has its zero at
    // index 12, as the previous test shows, so index 13 is left alone.
    EXPECT_EQ(t.prompts.mainMenu[0][13], 0xA5);
}

}  // namespace
}  // namespace zemlix
