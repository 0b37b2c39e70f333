/*
 * Exercises the passes that tidy form records before use. NormaliseForms clamps lengths and clears
 * prompts and lookup fields that a row type does not use. LayoutExtensionRows spreads a long field
 * over the extension rows after it and gives empty rows their defaults. PruneRowProperties clears
 * the field properties of rows that take no input, and PrepareFormForRun finds the last input row.
 * The fixture resets every form, numbered from 1, before each test, and most checks go through the
 * reference to the first form.
 */
#include "model/FormRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/TextField.h"

namespace zemlix {
namespace {

class FormPasses : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kFormCount; ++i) ResetFormRecord(forms[i], i + 1);
    }
    // The passes take the whole array, so every form exists even when only the first is checked.
    FormRecord forms[kFormCount];
    FormRecord& form = forms[0];
};

std::string Prompt(const FormRecord& f, int row) { return TextFieldBytes(f.rowPrompt[row], 21); }

TEST_F(FormPasses, NormaliseClampsLengths) {
    struct Case {
        uint8_t min, max, wantMin, wantMax;
    } const cases[] = {{30, 60, 30, 50}, {40, 60, 40, 50}, {45, 20, 20, 20}, {60, 80, 50, 50}, {0, 50, 0, 50}};
    for (const Case& c : cases) {
        form.rowMinLen[0] = c.min;
        form.rowMaxLen[0] = c.max;
        NormaliseForms(forms);
        EXPECT_EQ(form.rowMinLen[0], c.wantMin) << int(c.min) << "/" << int(c.max);
        EXPECT_EQ(form.rowMaxLen[0], c.wantMax) << int(c.min) << "/" << int(c.max);
    }
}

TEST_F(FormPasses, NormaliseEmptiesRowsALargeFormCannotShow) {
    // fontSize 1 is the large font, which cannot show row 5, so the row is emptied: its type,
    // prompt and lookup field are cleared.
    form.fontSize = 1;
    form.rowType[5] = kRowTypeText;
    SetTextField(form.rowPrompt[5], 21, "Kod");
    form.rowLookupField[5] = 3;
    form.rowMinLen[5] = 7;
    form.rowPrefixOn[5] = 1;
    NormaliseForms(forms);
    LayoutExtensionRows(forms);
    EXPECT_EQ(form.rowType[5], kRowTypeNone);
    EXPECT_EQ(Prompt(form, 5), "");
    EXPECT_EQ(form.rowLookupField[5], 0);
    // LayoutExtensionRows visits rows 1..4 of a large form only.
    EXPECT_EQ(form.rowMinLen[5], 7);
    EXPECT_EQ(form.rowPrefixOn[5], 1);
}

TEST_F(FormPasses, NormaliseClearsPromptsAndLookupFieldsByType) {
    for (int r = 0; r < kFormRows; ++r) {
        SetTextField(form.rowPrompt[r], 21, "P");
        form.rowLookupField[r] = 9;
    }
    const uint8_t types[kFormRows] = {kRowTypeNone, kRowTypeExtension, kRowTypeLookup, kRowTypeFixedData,
                                      kRowTypePassOn, kRowTypeBinary, kRowTypeText, kRowTypePrompt};
    std::memcpy(form.rowType, types, sizeof types);
    NormaliseForms(forms);
    // Empty and extension rows lose their prompt; only lookup, binary and text rows keep their
    // lookup field.
    const char* prompts[kFormRows] = {"", "", "P", "P", "P", "P", "P", "P"};
    const uint8_t lookups[kFormRows] = {0, 0, 9, 0, 0, 9, 9, 0};
    for (int r = 0; r < kFormRows; ++r) {
        EXPECT_EQ(Prompt(form, r), prompts[r]) << r;
        EXPECT_EQ(form.rowLookupField[r], lookups[r]) << r;
    }
}

TEST_F(FormPasses, ExtensionRowsTakeWhatDoesNotFitOnTheLine) {
    form.rowType[0] = kRowTypeText;
    SetTextField(form.rowPrompt[0], 21, "Kod:");
    // The 4-byte prompt plus 30 characters overflow the line by 18, which puts the small-font
    // width at 16, so the next extension row takes 18 - 16 = 2.
    form.rowMaxLen[0] = 30;
    form.rowAutoEnter[0] = 2;
    form.rowInputMark[0] = '_';
    form.rowType[1] = kRowTypeExtension;
    form.rowType[2] = kRowTypeExtension;
    SetTextField(form.rowPrompt[1], 21, "x");
    form.rowPrefixOn[2] = 1;
    form.rowPartialMax[2] = 9;
    LayoutExtensionRows(forms);
    EXPECT_EQ(form.rowMaxLen[1], 18);
    EXPECT_EQ(form.rowMaxLen[2], 2);
    for (int r : {1, 2}) {
        EXPECT_EQ(form.rowAutoEnter[r], 2);
        EXPECT_EQ(form.rowInputMark[r], '_');
        EXPECT_EQ(Prompt(form, r), "");
        EXPECT_EQ(form.rowType[r], kRowTypeExtension);
    }
    // Extension rows also copy autoEnter and inputMark from the data row, lose their prompt and
    // prefix, and get a partialMax of 20.
    EXPECT_EQ(form.rowPrefixOn[2], 0);
    EXPECT_EQ(form.rowPartialMax[2], 20);
    EXPECT_EQ(Prompt(form, 0), "Kod:");  // the data row itself is kept
}

TEST_F(FormPasses, ExtensionChainsStopAfterThreeRowsAndWrapModulo256) {
    form.fontSize = 1;  // W = 12, rows 1..4
    form.rowType[0] = kRowTypeInteger;
    form.rowMaxLen[0] = 5;  // 0 + 5 - 12 = -7
    for (int r = 1; r < 8; ++r) form.rowType[r] = kRowTypeExtension;
    form.rowMaxLen[4] = 44;
    LayoutExtensionRows(forms);
    // Each further row takes 12 less in 8 bits: -7 is stored as 249, then come 237 and 225.
    EXPECT_EQ(form.rowMaxLen[1], 249);
    EXPECT_EQ(form.rowMaxLen[2], 237);
    EXPECT_EQ(form.rowMaxLen[3], 225);
    EXPECT_EQ(form.rowMaxLen[4], 44);  // a fourth extension row is left alone
}

TEST_F(FormPasses, EmptyRowsGetTheirDefaultsBack) {
    form.rowType[3] = kRowTypeNone;
    // An empty row's other settings return to their defaults: maxLen 50, autoEnter 1, no input
    // mark, input 2 and initOn off; only the first reserved byte is cleared.
    form.rowMaxLen[3] = 10;
    form.rowAutoEnter[3] = 0;
    form.rowInputMark[3] = '*';
    form.rowInput[3] = 0;
    form.rowInitOn[3] = 1;
    form.rowReserved[3][0] = 7;
    form.rowReserved[3][1] = 8;
    LayoutExtensionRows(forms);
    EXPECT_EQ(form.rowMaxLen[3], 50);
    EXPECT_EQ(form.rowAutoEnter[3], 1);
    EXPECT_EQ(form.rowInputMark[3], 0);
    EXPECT_EQ(form.rowInput[3], 2);
    EXPECT_EQ(form.rowInitOn[3], 0);
    EXPECT_EQ(form.rowReserved[3][0], 0);
    EXPECT_EQ(form.rowReserved[3][1], 8);
}

TEST_F(FormPasses, PruneKeepsPropertiesOfInputRowsAndStoringLookupRows) {
    const uint8_t types[kFormRows] = {kRowTypeText, kRowTypeLookup, kRowTypeLookup, kRowTypeNone,
                                      kRowTypeFixedData, kRowTypeBinary, kRowTypeExtension, kRowTypePrompt};
    std::memcpy(form.rowType, types, sizeof types);
    for (int r = 0; r < kFormRows; ++r) {
        form.rowInputMark[r] = '_';
        form.rowFixedLenOn[r] = 1;
        form.rowJustify[r] = 3;
        form.rowFixedLen[r] = 8;
        form.rowPrefixOn[r] = 1;
        form.rowSuffixOn[r] = 1;
        SetTextField(form.rowInitValue[r], 10, "IV");
        SetTextField(form.rowPrefix[r], 10, "P");
        SetTextField(form.rowSuffix[r], 10, "S");
        form.rowPartialOn[r] = 1;
    }
    form.rowInitOn[1] = 1;  // this lookup row stores its fields' data
    PruneRowProperties(forms);
    // Text and binary rows keep their field properties, and so does the lookup row that stores
    // data; the other lookup row and the empty, fixed-data, extension and prompt rows lose them.
    const bool keeps[kFormRows] = {true, true, false, false, false, true, false, false};
    for (int r = 0; r < kFormRows; ++r) {
        const int kept = keeps[r] ? 1 : 0;
        EXPECT_EQ(form.rowFixedLenOn[r], kept) << r;
        EXPECT_EQ(form.rowPrefixOn[r], kept) << r;
        EXPECT_EQ(form.rowSuffixOn[r], kept) << r;
        EXPECT_EQ(form.rowInputMark[r], keeps[r] ? '_' : 0) << r;
        EXPECT_EQ(form.rowFixedLen[r], keeps[r] ? 8 : 0) << r;
        EXPECT_EQ(form.rowJustify[r], keeps[r] ? 3 : 0) << r;
        EXPECT_EQ(TextFieldBytes(form.rowPrefix[r], 10), keeps[r] ? "P" : "") << r;
        EXPECT_EQ(TextFieldBytes(form.rowSuffix[r], 10), keeps[r] ? "S" : "") << r;
        EXPECT_EQ(TextFieldBytes(form.rowInitValue[r], 10), keeps[r] ? "IV" : "") << r;
        EXPECT_EQ(form.rowPartialOn[r], 1) << r;  // not a field property
    }
}

TEST_F(FormPasses, LastInputRowIsTheLastRowOfTypeOneToSix) {
    struct Case {
        uint8_t types[kFormRows];
        uint8_t want;
    } const cases[] = {
        {{kRowTypeNone, kRowTypeText, kRowTypeNone, kRowTypeNone, kRowTypeAuto, kRowTypeNone, kRowTypePrompt,
          kRowTypeNone},
         5},
        {{kRowTypePrompt, kRowTypeFixedData, kRowTypeLookup, kRowTypeCounter, kRowTypePassOn, kRowTypeExtension,
          kRowTypeNone, kRowTypeNone},
         0},
        {{kRowTypeNone, kRowTypeNone, kRowTypeNone, kRowTypeNone, kRowTypeNone, kRowTypeNone, kRowTypeNone,
          kRowTypeBinary},
         8},
    };
    for (const Case& c : cases) {
        std::memcpy(form.rowType, c.types, sizeof c.types);
        // Starting from 99 shows that the pass sets the field in every case, 0 included.
        form.lastInputRow = 99;
        PrepareFormForRun(form);
        EXPECT_EQ(form.lastInputRow, c.want);
    }
}

TEST_F(FormPasses, PrepareForRunClearsUnusedPromptsAndLookupFields) {
    const uint8_t types[kFormRows] = {kRowTypeNone, kRowTypeExtension, kRowTypeLookup, kRowTypeCounter,
                                      13, kRowTypeText, kRowTypeFixedData, kRowTypePrompt};
    std::memcpy(form.rowType, types, sizeof types);
    for (int r = 0; r < kFormRows; ++r) {
        SetTextField(form.rowPrompt[r], 21, "P");
        form.rowLookupField[r] = 17;
    }
    PrepareFormForRun(form);
    const char* prompts[kFormRows] = {"", "", "P", "P", "P", "P", "P", "P"};
    // Here only the lookup and text rows keep their lookup field.
    const uint8_t lookups[kFormRows] = {0, 0, 17, 0, 0, 17, 0, 0};
    for (int r = 0; r < kFormRows; ++r) {
        EXPECT_EQ(Prompt(form, r), prompts[r]) << r;
        EXPECT_EQ(form.rowLookupField[r], lookups[r]) << r;
    }
}

}  // namespace
}  // namespace zemlix
