/*
 * Checks ComposeRecord, which joins a form's row values into one record line, and checks its use
 * when a form is completed. The Composition fixture gives form 1 two text rows with set values and
 * a set clock reading. Each case changes stamp placement and parts, delimiters, prefixes,
 * suffixes, fixed lengths or row types, then compares the whole record string.
 */
#include "simulator/RecordComposition.h"

#include <gtest/gtest.h>

#include "simulator/SimFixture.h"

namespace zemlix {
namespace {

// Form 1 of a new Template with two text rows holding AB and 12.
struct Composition {
    Template tmpl{};
    std::array<std::string, 8> values;
    LocalTime at{2004, 3, 5, 8, 9, 10, 5};

    // ResetTemplate gives the defaults shown by the "defaults" case: a comma between fields and no
    // stamp.
    Composition() {
        ResetTemplate(tmpl);
        Form().rowType[0] = kRowTypeText;
        Form().rowType[1] = kRowTypeText;
        values[0] = "AB";
        values[1] = "12";
    }
    FormRecord& Form() { return tmpl.forms[0]; }
    std::string Compose() { return ComposeRecord(Form(), values, tmpl.terminalSettings, at); }
};

TEST(RecordCompositionTest, FieldsDelimitersAndStamp) {
    struct Case {
        const char* name;
        void (*change)(Composition&);
        const char* record;
    } cases[] = {
        {"defaults", [](Composition&) {}, "AB,12"},
        {"stamp at the bottom", [](Composition& c) { c.Form().stampPlacement = 2; },
         "AB,12,2004/03/05,08:09:10"},
        {"stamp at the top", [](Composition& c) { c.Form().stampPlacement = 1; },
         "2004/03/05,08:09:10,AB,12"},
        {"two-digit year",
         [](Composition& c) {
             // stampYearDigits 1 keeps the last two digits of the year, so 2013 gives 13.
             c.Form().stampPlacement = 2;
             c.Form().stampYearDigits = 1;
             c.at.year = 2013;
         },
         "AB,12,13/03/05,08:09:10"},
        {"date and time in one field, day first, no separators",
         [](Composition& c) {
             // stampSplit 0 puts date and time into one field, and with both separators off their
             // digits run together.
             c.Form().stampPlacement = 2;
             c.Form().stampSplit = 0;
             c.Form().stampDateOrder = 2;
             c.Form().stampDateSepOn = 0;
             c.Form().stampTimeSepOn = 0;
         },
         "AB,12,050320040809" "10"},
        {"separators only between parts switched on",
         [](Composition& c) {
             // stampMonth and stampHour at 0 drop those parts, and a separator goes only between
             // the parts that remain.
             c.Form().stampPlacement = 2;
             c.Form().stampDateOrder = 1;
             c.Form().stampMonth = 0;
             c.Form().stampHour = 0;
         },
         "AB,12,05/2004,09:10"},
        {"no date for an unknown order",
         [](Composition& c) {
             c.Form().stampPlacement = 1;
             c.Form().stampDateOrder = 3;
         },
         "08:09:10,AB,12"},
        {"two delimiters",
         [](Composition& c) {
             // Both delimiter bytes go between the fields, in order.
             c.tmpl.terminalSettings.delimiter1 = ';';
             c.tmpl.terminalSettings.delimiter2 = '\t';
         },
         "AB;\t12"},
        {"no delimiters",
         [](Composition& c) {
             // delimiter1 at 0 removes every delimiter, including the one between date and time.
             c.tmpl.terminalSettings.delimiter1 = 0;
             c.Form().stampPlacement = 2;
         },
         "AB122004/03/0508:09:10"},
        {"prefix [SP][A] and a full ten-byte suffix",
         [](Composition& c) {
             // The two prefix bytes and all ten suffix bytes wrap the value with nothing between
             // them.
             c.Form().rowPrefixOn[1] = 1;
             c.Form().rowPrefix[1][0] = ' ';
             c.Form().rowPrefix[1][1] = 'A';
             c.Form().rowSuffixOn[1] = 1;
             for (int i = 0; i < 10; ++i) c.Form().rowSuffix[1][i] = static_cast<uint8_t>('0' + i);
             c.values[1] = "7";
         },
         "AB, A70123456789"},
        {"prefix bytes present but switched off",
         [](Composition& c) { c.Form().rowPrefix[0][0] = '#'; }, "AB,12"},
    };
    // Each case starts from a fresh fixture, so one case's changes do not carry over to the next.
    for (const Case& c : cases) {
        Composition comp;
        c.change(comp);
        EXPECT_EQ(comp.Compose(), c.record) << c.name;
    }
}

// rowJustify 0 pads with spaces after, 1 with spaces before, 2 with zeros after and 3 with zeros
// before. A longer value keeps its first five characters, and an empty one becomes five pad
// characters.
TEST(RecordCompositionTest, FixedLengthJustification) {
    struct Case {
        int justify;
        const char* value;
        const char* field;
    } cases[] = {
        {0, "42", "42   "}, {1, "42", "   42"}, {2, "42", "42000"}, {3, "42", "00042"},
        {3, "1234567", "12345"}, {0, "12345", "12345"}, {1, "", "     "},
    };
    for (const Case& c : cases) {
        Composition comp;
        // Row 1 is switched off so that the record is the single fixed-length field.
        comp.Form().rowType[1] = kRowTypeNone;
        comp.Form().rowFixedLenOn[0] = 1;
        comp.Form().rowFixedLen[0] = 5;
        comp.Form().rowJustify[0] = static_cast<uint8_t>(c.justify);
        comp.values[0] = c.value;
        EXPECT_EQ(comp.Compose(), c.field) << c.justify << " " << c.value;
    }
}

// Prompt and counter rows give no field, and a fixed-data row records its prompt text. A lookup
// row counts only when rowInitOn is set. Extension rows append their values to the text row above
// without a delimiter, and the pass-on row is left out.
TEST(RecordCompositionTest, WhichRowsBecomeFields) {
    Composition c;
    FormRecord& f = c.Form();
    f.rowType[0] = kRowTypePrompt;
    f.rowType[1] = kRowTypeCounter;
    c.values[1] = "0003";
    EXPECT_EQ(c.Compose(), "");

    f.rowType[2] = kRowTypeFixedData;
    SetTextFieldUtf8(f.rowPrompt[2], 21, "SKLAD");
    f.rowType[3] = kRowTypeLookup;  // recorded only with its data flag
    c.values[3] = "L";
    f.rowType[4] = kRowTypeText;
    c.values[4] = "ABCDEFGHIJKLMN";
    f.rowType[5] = kRowTypeExtension;
    c.values[5] = "OP";
    f.rowType[6] = kRowTypeExtension;
    c.values[6] = "Q";
    f.rowType[7] = kRowTypePassOn;
    c.values[7] = "old";
    EXPECT_EQ(c.Compose(), "SKLAD,ABCDEFGHIJKLMNOPQ");
    f.rowInitOn[3] = 1;
    EXPECT_EQ(c.Compose(), "SKLAD,L,ABCDEFGHIJKLMNOPQ");

    // A large-font form has no rows 5 to 8.
    f.fontSize = 1;
    EXPECT_EQ(c.Compose(), "SKLAD,L");
}

TEST(RecordCompositionTest, CompletedFormComposesFromOneClockReading) {
    SimBench b;
    b.Row(1, 0, kRowTypeText, "A:", 5);
    b.Row(1, 1, kRowTypeInteger, "B:", 5);
    b.Row(2, 0, kRowTypePassOn, "");
    b.Row(2, 1, kRowTypeText, "C:", 5);
    b.Form(1).recordAction = 3;
    b.Form(1).stampPlacement = 2;
    b.Form(1).nextTarget = 2;
    // Key 1 opens form 1, and Alpha with two presses of 2 leaves 'B' pending.
    b.Keys({kKey1, kKeyAlpha, kKey2, kKey2});
    // The next Alpha commits 'B' as any other key would, and Enter moves on to row 1.
    b.Keys({kKeyAlpha, kKeyEnterLeft});
    b.Type("12");
    // reads is reset so that only the completing Enter is counted: the record and its stamp come
    // from a single clock read.
    b.clock.reads = 0;
    b.Keys({kKeyEnterLeft});
    EXPECT_EQ(b.clock.reads, 1);
    EXPECT_EQ(b.rt.lastRecord, "B,12,2004/03/05,08:09:10");
    // The next form shows it at once, cut to its line.
    EXPECT_EQ(b.rt.currentTarget, 2);
    EXPECT_EQ(b.Line(0), "B,12,2004/03/05,08:0");
}

}  // namespace
}  // namespace zemlix
