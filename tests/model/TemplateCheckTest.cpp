/*
 * Tests CheckTemplate, which returns findings, each with a where path, an id, a what text and a
 * severity. CleanTemplate builds a template with no findings. Each case changes one thing in a
 * fresh copy of it and expects exactly one finding, so a single fault must not raise a second one
 * anywhere else. The cases fix the paths, the ids and the opening words of the messages, and the
 * range check on each field kind. They also check that parts no start target, menu or form leads
 * to are skipped.
 */
#include "model/TemplateCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TextField.h"

namespace zemlix {
namespace {

// ResetNewTemplate keeps some reserved bytes as they are, so the value-initialisation is what
// makes those bytes zero here.
Template NewTemplate() {
    Template t{};
    ResetNewTemplate(t);
    return t;
}

// A template without findings: form 1 starts with a number row; menu 1
// leads to forms 2 and 3, each with a number row; form 3 reads field 2 of
// lookup file 1, whose three fixed-length fields fit its 20-character lines.
Template CleanTemplate() {
    Template t = NewTemplate();
    for (int f = 0; f < 3; ++f) {
        t.forms[f].rowType[0] = kRowTypeInteger;
        SetTextField(t.forms[f].rowPrompt[0], 21, "Kus:");
    }
    // Without this escape to menu 1, the menu and forms 2 and 3 would be unreached, and the cases
    // that change them would give no finding.
    t.forms[0].escTarget = NavTargetOfMenu(1);
    MenuRecord& menu = t.menus[0];
    SetTextField(menu.itemName[0], 21, "Prijem");
    menu.itemTarget[0] = NavTargetOfForm(2);
    SetTextField(menu.itemName[1], 21, "Vydej");
    menu.itemTarget[1] = NavTargetOfForm(3);
    // lookupFile counts from 1, so this is lookups[0]; row 1 of form 3 then reads its field 2.
    t.forms[2].lookupFile = 1;
    t.forms[2].rowType[1] = kRowTypeLookup;
    t.forms[2].rowLookupField[1] = 2;
    LookupRecord& lookup = t.lookups[0];
    lookup.lineLength = 20;
    lookup.fieldCount = 3;
    // One-based offsets: 1 to 8, 9 to 14 and 15 to 20, so field 3 ends exactly at the line length.
    // Moving its offset to 16 ends it at 21.
    const uint8_t offsets[] = {1, 9, 15};
    const uint8_t lengths[] = {8, 6, 6};
    for (int k = 0; k < 3; ++k) {
        lookup.fieldOffset[k] = offsets[k];
        lookup.fieldLength[k] = lengths[k];
    }
    return t;
}

// Joins each finding's where and what, so a failed count prints every finding in a readable form.
std::vector<std::string> Wheres(const std::vector<Finding>& findings) {
    std::vector<std::string> wheres;
    for (const Finding& finding : findings) wheres.push_back(finding.where + ": " + finding.what);
    return wheres;
}

TEST(TemplateCheck, CleanTemplateHasNoFindings) { EXPECT_TRUE(CheckTemplate(CleanTemplate()).empty()); }

TEST(TemplateCheck, NewTemplateIsOnlyEmpty) {
    // In the new template only form 1 is reached, through the start target and its own nextTarget,
    // and it has no input row.
    const std::vector<Finding> findings = CheckTemplate(NewTemplate());
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(Wheres(findings));
    EXPECT_EQ(findings[0].where, "forms[0]");
    EXPECT_EQ(findings[0].what,
              "no input row, so the terminal collects nothing here (reached from terminalSettings.startTarget, "
              "forms[0].nextTarget); add an input row or lead elsewhere");
}

TEST(TemplateCheck, EachProblemGivesOneFinding) {
    // what holds only the start of the message; the loop matches it as a prefix.
    struct Case {
        const char* where;
        const char* id;
        const char* what;  // the start of the text
        void (*change)(Template&);
    };
    const Case cases[] = {
        {"forms[1]", "empty-form", "no input row", [](Template& t) { t.forms[1].rowType[0] = kRowTypePrompt; }},
        {"menus[1]", "empty-menu", "no item has a name",
         [](Template& t) { t.menus[0].itemTarget[1] = NavTargetOfMenu(2); }},
        {"forms[0].escTarget", "value-out-of-range", "21 is not one of main menu, form 1 to form 10, menu 1 to menu 10", [](Template& t) { t.forms[0].escTarget = 21; }},
        {"terminalSettings.startTarget", "value-out-of-range", "2 is not one of form-1, menu-1",
         [](Template& t) { t.terminalSettings.startTarget = 2; }},
        {"menus[0].items[2].target", "unreachable-item", "leads to form 4 but the item has no name",
         [](Template& t) { t.menus[0].itemTarget[2] = 4; }},
        {"menus[0].items[3].name", "unreachable-item", "the terminal lists the first 2 items",
         [](Template& t) {
             // Item 2 gets a blank name and a main-menu target, index 2 stays unnamed, and index 3
             // gets a name; the finding on items[3].name says the terminal lists only the first 2
             // items.
             SetTextField(t.menus[0].itemName[1], 21, "   ");
             t.menus[0].itemTarget[1] = kNavMainMenu;
             SetTextField(t.menus[0].itemName[3], 21, "Inventura");
             t.menus[0].itemTarget[3] = NavTargetOfForm(3);
         }},
        {"menus[0].items[0].name", "text-cut", "17 characters, a small-font line shows 16",
         [](Template& t) { SetTextField(t.menus[0].itemName[0], 21, "Prijem zbozi dnes"); }},
        {"menus[0].items[0].name", "text-cut", "13 characters, a large-font line shows 12",
         [](Template& t) {
             // fontSize 1 is the large font here: a large-font line shows 12 characters against 16
             // for the small font, so 13 characters is one too many.
             t.menus[0].fontSize = 1;
             SetTextField(t.menus[0].itemName[0], 21, "Prijem zbozi!");
         }},
        {"menus[0].title", "text-cut", "17 characters",
         [](Template& t) {
             t.menus[0].titleOn = 1;
             SetTextField(t.menus[0].title, 21, "Sklad u Kestravon");
         }},
        {"forms[0].rows[0].prompt", "text-cut", "13 characters, a large-font line shows 12",
         [](Template& t) {
             t.forms[0].fontSize = 1;
             SetTextField(t.forms[0].rowPrompt[0], 21, "Pocet kusu c:");
         }},
        {"forms[0].rows[5].type", "row-not-shown", "a large-font form shows rows 1 to 4 only",
         [](Template& t) {
             // With the large font only rows 1 to 4 are shown, so an input type on rows[5], the
             // sixth row, is flagged.
             t.forms[0].fontSize = 1;
             t.forms[0].rowType[5] = kRowTypeInteger;
         }},
        {"forms[1].rows[0].lookupField", "missing-lookup-field", "reads lookup field 3 but the form has no lookup file",
         [](Template& t) { t.forms[1].rowLookupField[0] = 3; }},
        {"forms[2].rows[1].lookupField", "missing-lookup-field", "reads a field of lookup file 2, which is not configured",
         [](Template& t) { t.forms[2].lookupFile = 2; }},
        {"forms[2].rows[1].lookupField", "missing-lookup-field", "reads field 4 but lookup file 1 has 3 fields",
         [](Template& t) { t.forms[2].rowLookupField[1] = 20; }},
        {"forms[2].rows[1].lookupField", "lookup-row-without-field", "a lookup row that reads no lookup field",
         [](Template& t) { t.forms[2].rowLookupField[1] = 0; }},
        {"lookups[0].keyField", "key-field-missing", "the key is field 4 but the file has 3 fields",
         [](Template& t) { t.lookups[0].keyField = 3; }},
        {"lookups[0].fieldOffset[2]", "field-outside-line", "field 3 runs to position 21, past the line length 20",
         [](Template& t) { t.lookups[0].fieldOffset[2] = 16; }},
        {"forms[0].rows[0].minLen", "min-above-max", "30 is above maxLen 20",
         [](Template& t) {
             // Both are set so that only min-above-max is raised: maxLen 20 itself lies within 0
             // to 50.
             t.forms[0].rowMinLen[0] = 30;
             t.forms[0].rowMaxLen[0] = 20;
         }},
        {"forms[0].rows[0].maxLen", "value-out-of-range", "60 is outside 0 to 50", [](Template& t) { t.forms[0].rowMaxLen[0] = 60; }},
        {"terminalSettings.delimiter2", "ignored-delimiter", "the same as delimiter1, \",\" (44)",
         [](Template& t) { t.terminalSettings.delimiter2 = ','; }},
        {"terminalSettings.delimiter2", "ignored-delimiter", "is ignored while delimiter1 is 0",
         [](Template& t) {
             // With delimiter1 at 0, delimiter2 is ignored, so any value there is a finding even
             // when the two differ.
             t.terminalSettings.delimiter1 = 0;
             t.terminalSettings.delimiter2 = ';';
         }},
        {"forms[0].rows[0].type", "delimiter-in-value", "the row's data type accepts the record delimiter \".\" (46)",
         [](Template& t) {
             // A real-number row accepts '.', so making '.' the record delimiter is flagged on the
             // row's type.
             t.forms[0].rowType[0] = kRowTypeReal;
             t.terminalSettings.delimiter1 = '.';
         }},
        {"forms[1].rows[0].prefix", "delimiter-in-text", "the prefix holds the record delimiter \",\" (44)",
         [](Template& t) {
             // "A," holds ',' (44), the delimiter1 that the new template keeps and that
             // CleanTemplate leaves alone.
             t.forms[1].rowPrefixOn[0] = 1;
             SetTextField(t.forms[1].rowPrefix[0], 10, "A,");
         }},
        {"forms[1].rows[2].type", "orphan-extension", "an extension row continues the input row above it, and there is none",
         [](Template& t) { t.forms[1].rowType[2] = kRowTypeExtension; }},
        {"forms[1].rows[4].type", "too-many-extensions", "at most 3 extension rows",
         [](Template& t) {
             // Rows 1 to 4 of form 2 all become extensions of its row 0; the fourth one, rows[4],
             // goes past the limit of 3.
             for (int r = 1; r <= 4; ++r) t.forms[1].rowType[r] = kRowTypeExtension;
         }},
        {"forms[0].lookupFile", "value-out-of-range", "4 is not one of none, file-1, file-2, file-3", [](Template& t) { t.forms[0].lookupFile = 4; }},
        {"forms[0].recordAction", "missing-lookup-file", "updates the lookup file but the form has none",
         [](Template& t) { t.forms[0].recordAction = 1; }},
        {"terminalSettings.protect", "protect-without-password", "functions ask for the password but none is set",
         [](Template& t) { t.terminalSettings.protect[4] = 1; }},
        {"terminalSettings.password", "bad-password", "the terminal takes at most 10 letters and digits",
         [](Template& t) { SetTextField(t.terminalSettings.password, 12, "tajne heslo"); }},
        {"readerSettings.msiMinLength", "min-above-max", "100 is above msiMaxLength 50",
         [](Template& t) {
             // The min field is compared with the max field of the same symbology, and the finding
             // names the min field: 100 against 50.
             SetReaderField(t.readerSettings, "msiMaxLength", 50);
             SetReaderField(t.readerSettings, "msiMinLength", 100);
         }},
        {"readerSettings.readDelay", "value-out-of-range", "0 is outside 1 to 255",
         [](Template& t) { SetReaderField(t.readerSettings, "readDelay", 0); }},
    };
    // Each case starts from a fresh clean template, so no change leaks into the next case.
    for (const Case& c : cases) {
        Template t = CleanTemplate();
        c.change(t);
        const std::vector<Finding> findings = CheckTemplate(t);
        // ASSERT ends the test on a wrong count, before findings[0] is read.
        ASSERT_EQ(findings.size(), 1u) << c.where << ": " << ::testing::PrintToString(Wheres(findings));
        EXPECT_EQ(findings[0].where, c.where);
        EXPECT_EQ(findings[0].id, c.id) << c.where;
        // rfind from position 0 matches only at the start, so this is a prefix test that ignores
        // the rest of the message.
        EXPECT_EQ(findings[0].what.rfind(c.what, 0), 0u) << findings[0].what;
    }
}

TEST(TemplateCheck, EveryFieldIsCheckedAgainstItsRange) {
    struct Case {
        const char* where;
        const char* what;
        void (*change)(Template&);
    };
    // Each expected text names only the first allowed values, matched as a prefix; in some cases
    // that is a single value.
    const Case cases[] = {
        {"forms[0].rows[0].input", "7 is not one of reader, keypad, both",
         [](Template& t) { t.forms[0].rowInput[0] = 7; }},
        {"forms[0].rows[0].autoEnter", "9 is not one of no, scan-enter, enter-scan",
         [](Template& t) { t.forms[0].rowAutoEnter[0] = 9; }},
        {"forms[0].rows[0].justify", "9 is not one of left-blanks", [](Template& t) { t.forms[0].rowJustify[0] = 9; }},
        {"forms[1].recordAction", "17 is not one of store, update-lookup, store-and-update, send",
         [](Template& t) { t.forms[1].recordAction = 17; }},
        {"forms[1].nextTarget", "21 is not one of main menu, form 1 to form 10, menu 1 to menu 10",
         [](Template& t) { t.forms[1].nextTarget = 21; }},
        {"forms[2].rows[1].lookupField", "25 is not one of none, field-1", [](Template& t) { t.forms[2].rowLookupField[1] = 25; }},
        {"forms[2].rows[2].type", "13 is not one of none, text", [](Template& t) { t.forms[2].rowType[2] = 13; }},
        {"lookups[0].fieldCount", "9 is outside 0 to 8", [](Template& t) { t.lookups[0].fieldCount = 9; }},
        {"terminalSettings.baudRate", "99 is not one of 115200, 57600",
         [](Template& t) { t.terminalSettings.baudRate = 99; }},
        {"terminalSettings.backlightTimeout", "0 is outside 1 to 9",
         [](Template& t) { t.terminalSettings.backlightTimeout = 0; }},
        {"readerSettings.scanMode", "15 is not one of auto-off",
         [](Template& t) { SetReaderField(t.readerSettings, "scanMode", 15); }},
        {"readerSettings.matrix25StartStop", "3 is not one of industrial, interleaved, matrix",
         [](Template& t) { SetReaderField(t.readerSettings, "matrix25StartStop", 3); }},
        {"menus[0].items[0].target", "30 is not one of main menu", [](Template& t) { t.menus[0].itemTarget[0] = 30; }},
    };
    for (const Case& c : cases) {
        Template t = CleanTemplate();
        c.change(t);
        const std::vector<Finding> findings = CheckTemplate(t);
        ASSERT_EQ(findings.size(), 1u) << c.where << ": " << ::testing::PrintToString(Wheres(findings));
        // Every range failure has the same id and is an error, whichever record or field it sits
        // in.
        EXPECT_EQ(findings[0].id, "value-out-of-range");
        EXPECT_EQ(findings[0].severity, Severity::Error);
        EXPECT_EQ(findings[0].where, c.where);
        EXPECT_EQ(findings[0].what.rfind(c.what, 0), 0u) << findings[0].what;
    }
}

TEST(TemplateCheck, UnreachedPartsAreNotChecked) {
    Template t = CleanTemplate();
    t.forms[7].rowMinLen[0] = 40;  // form 8 is reached from nowhere
    t.forms[7].rowMaxLen[0] = 10;
    // With an input type on row 0, form 8's min above max would be flagged if the form were
    // reached.
    t.forms[7].rowType[0] = kRowTypeInteger;
    t.menus[5].itemTarget[0] = 4;  // menu 6 neither
    t.lookups[1].keyField = 7;     // no form uses lookup file 2
    // Also out of range, and also unchecked because form 8 is unreached.
    t.forms[7].recordAction = 40;
    t.forms[0].rowInput[3] = 9;    // an empty row
    SetTextField(PromptSlot(t.prompts, 26, 7), 16, "Cas vyprsel !!!");
    EXPECT_TRUE(CheckTemplate(t).empty());
}

}  // namespace
}  // namespace zemlix
