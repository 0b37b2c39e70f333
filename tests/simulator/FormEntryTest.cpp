/*
 * Drives the simulated terminal through form entry with SimBench key presses and clock ticks, then
 * reads back the display lines, cursor, row values and runtime state. Each test sets up form 1's
 * rows, enters the form with key 1 from the main screen and then types. The expectations pin down
 * input marks, scrolling of long values, spill onto extension rows, multi-tap letters, type and
 * length errors, and auto sign columns. They also cover initial values, counter and pass-on rows,
 * and the large font. RowAccepts is checked directly for each row type.
 */
#include "simulator/FormEntry.h"

#include <gtest/gtest.h>

#include "simulator/SimFixture.h"

namespace zemlix {
namespace {

// Form 1 started from the main screen with key 1.
struct FormBench : SimBench {
    // Rows must be set up before Start, because entering the form lays out its lines from them;
    // the assertion stops the test if key 1 did not open a form.
    void Start() {
        Keys({kKey1});
        ASSERT_EQ(rt.screenState, kScreenForm);
    }
    // Counted from zero along the display line, so after a four-character prompt the cursor sits
    // at 4.
    int Cursor() const { return rt.display.cursorColumn; }
};

TEST(FormEntryTest, InputMarksFillTheInputAreaAndTheLastCharacterIsReplaced) {
    FormBench b;
    b.Row(1, 0, kRowTypeInteger, "Qty:", 3);
    b.Form(1).rowInputMark[0] = '_';
    b.Start();
    // A row with maximum length 3 and mark '_' shows three marks after the prompt, and the cursor
    // waits on the first of them at column 4.
    EXPECT_EQ(b.Line(0), "Qty:___");
    EXPECT_EQ(b.Cursor(), 4);
    EXPECT_EQ(b.rt.display.cursorLine, 0);
    EXPECT_TRUE(b.rt.display.cursorShown);
    b.Type("12");
    EXPECT_EQ(b.Line(0), "Qty:12_");
    EXPECT_EQ(b.Cursor(), 6);
    // At the maximum length a further key replaces the last character: typing 3 and then 4 into
    // "12" gives "124", and the cursor stays on column 6, the last input cell.
    b.Type("34");
    EXPECT_EQ(b.Value(0), "124");
    EXPECT_EQ(b.Line(0), "Qty:124");
    EXPECT_EQ(b.Cursor(), 6);
    // Each backspace removes one character and brings back one mark.
    b.Keys({kKeyBackspace});
    EXPECT_EQ(b.Value(0), "12");
    EXPECT_EQ(b.Line(0), "Qty:12_");
    b.Keys({kKeyBackspace, kKeyBackspace});
    EXPECT_EQ(b.Value(0), "");
    EXPECT_EQ(b.Line(0), "Qty:___");
    EXPECT_EQ(b.Cursor(), 4);
    b.Keys({kKeyBackspace});  // nothing typed: nothing happens
    EXPECT_EQ(b.Line(0), "Qty:___");
}

// The cursor follows prompt plus value, so "A:" and 13 digits put it at 15, the last of 16
// columns. The 14th digit shifts the text left by one instead, dropping the value's first digit
// from view while Value keeps all 14.
TEST(FormEntryTest, LongTextScrollsTheLineLeft) {
    FormBench b;
    b.Row(1, 0, kRowTypeText, "A:", 20);
    b.Start();
    b.Type("1234567890123");
    EXPECT_EQ(b.Cursor(), 15);
    EXPECT_EQ(b.Line(0), "A:1234567890123");
    b.Type("4");
    EXPECT_EQ(b.Line(0), "A:234567890123" "4");
    EXPECT_EQ(b.Cursor(), 15);
    EXPECT_EQ(b.Value(0), "12345678901234");
    b.Keys({kKeyBackspace});
    EXPECT_EQ(b.Value(0), "1234567890123");
    EXPECT_EQ(b.Line(0), "A:1234567890123");
}

TEST(FormEntryTest, DataRowContinuesOnItsExtensionRowAndBackspaceReturns) {
    FormBench b;
    b.Row(1, 0, kRowTypeText, "A:", 30);
    b.Row(1, 1, kRowTypeExtension);
    b.Row(1, 2, kRowTypeInteger, "N:", 2);
    // LayoutExtensionRows gives the extension row the data row's overflow, prompt plus maximum
    // less 16: 2 + 30 - 16 = 16.
    LayoutExtensionRows(b.tmpl.forms);
    ASSERT_EQ(b.Form(1).rowMaxLen[1], 16);
    b.Start();
    b.Type("1234567890123");
    EXPECT_EQ(b.CurrentRow(), 0);
    // The 14th character fills row 0's 16th column, so entry moves on to row 1 at column 0.
    b.Type("4");
    EXPECT_EQ(b.CurrentRow(), 1);
    EXPECT_EQ(b.rt.display.cursorLine, 1);
    EXPECT_EQ(b.Cursor(), 0);
    EXPECT_EQ(b.Line(0), "A:12345678901234");
    b.Type("56");
    EXPECT_EQ(b.Line(1), "56");
    b.Keys({kKeyBackspace, kKeyBackspace});
    EXPECT_EQ(b.CurrentRow(), 1);
    // Two backspaces removed "56" on row 1; this third one returns to row 0 and deletes its last
    // character, leaving 13 characters and the cursor at 15.
    b.Keys({kKeyBackspace});
    EXPECT_EQ(b.CurrentRow(), 0);
    EXPECT_EQ(b.Value(0), "1234567890123");
    EXPECT_EQ(b.Cursor(), 15);
    EXPECT_EQ(b.Line(0), "A:1234567890123");

    // Enter on the extension row goes on to the next input row; arrow up
    // from there skips the extension row back to the data row.
    b.Type("4");
    b.Type("7");
    // Enter from the extension row moves to row 2, with the cursor right after the "N:" prompt.
    b.Keys({kKeyEnterLeft});
    EXPECT_EQ(b.CurrentRow(), 2);
    EXPECT_EQ(b.Cursor(), 2);
    b.Keys({kKeyUp});
    EXPECT_EQ(b.CurrentRow(), 0);
    EXPECT_EQ(b.Cursor(), 2);
    // Typing on a row entered again replaces its value and clears the extension.
    b.Type("9");
    EXPECT_EQ(b.Value(0), "9");
    EXPECT_EQ(b.Value(1), "");
    EXPECT_EQ(b.Line(0), "A:9");
    EXPECT_EQ(b.Line(1), "");
}

// With a 5-character data row the overflow wraps to 247 in the byte. Even so, row 1 shows no
// marks, and a sixth key replaces the last character on row 0 instead of moving down.
TEST(FormEntryTest, ExtensionRowBelowAShortDataRowShowsNoMarks) {
    FormBench b;
    b.Row(1, 0, kRowTypeText, "A:", 5);
    b.Row(1, 1, kRowTypeExtension);
    b.Form(1).rowInputMark[0] = '_';
    LayoutExtensionRows(b.tmpl.forms);
    ASSERT_EQ(b.Form(1).rowMaxLen[1], 247);  // 2 + 5 - 16, wrapped
    b.Start();
    EXPECT_EQ(b.Line(0), "A:_____");
    EXPECT_EQ(b.Line(1), "");
    b.Type("123456");
    EXPECT_EQ(b.Line(0), "A:12346");
    EXPECT_EQ(b.CurrentRow(), 0);
}

// In alpha mode, repeated presses of one key cycle its characters through pendingChar, which is
// shown on the display but kept out of the value. Another key, or 7 ticks without a key, commits
// it.
TEST(FormEntryTest, MultiTapCyclesLettersAndEntersOnAnotherKeyOrTimeout) {
    FormBench b;
    b.Row(1, 0, kRowTypeText, "T:", 20);
    b.Start();
    b.Keys({kKeyAlpha});
    ASSERT_TRUE(b.rt.alphaMode);
    b.Keys({kKey2, kKey2, kKey2});
    EXPECT_EQ(b.rt.display.pendingChar, 'C');
    EXPECT_EQ(b.Value(0), "");
    // Key 3 commits 'C' and starts its own cycle with 'D'.
    b.Keys({kKey3});
    EXPECT_EQ(b.Value(0), "C");
    EXPECT_EQ(b.rt.pendingChar, 'D');
    EXPECT_TRUE(b.rt.tapPending);
    b.Ticks(6);
    EXPECT_TRUE(b.rt.tapPending);  // 0.6 s not yet over
    b.Ticks(1);
    EXPECT_FALSE(b.rt.tapPending);
    EXPECT_EQ(b.rt.display.pendingChar, 0);
    EXPECT_EQ(b.Value(0), "CD");
    EXPECT_EQ(b.Line(0), "T:CD");

    b.Keys({kKey1, kKey1});  // key 1 gives a blank however often it is pressed
    // Key 7 cycles through four letters, so the fifth press is back on the first, 'P'.
    b.Keys({kKey7, kKey7, kKey7, kKey7, kKey7});  // four letters, then around again
    EXPECT_EQ(b.rt.pendingChar, 'P');
    b.Keys({kKey0, kKey0, kKey0});
    EXPECT_EQ(b.rt.pendingChar, '/');
    b.Keys({kKeyMinus, kKeyMinus});
    EXPECT_EQ(b.rt.pendingChar, '$');
    b.Keys({kKeyPoint});
    b.Ticks(7);
    // The blank from key 1 and the characters from 7, 0 and minus were each committed by the next
    // key; the point's '%' was committed by the 7 ticks.
    EXPECT_EQ(b.Value(0), "CD P/$%");
}

TEST(FormEntryTest, LetterOnAnIntegerRowIsPendingThenRejected) {
    FormBench b;
    b.Row(1, 0, kRowTypeText, "Text", 5);
    b.Row(1, 1, kRowTypeInteger, "N:", 5);
    b.Form(1).rowMinLen[1] = 2;
    b.Start();
    b.Type("1");
    b.Keys({kKeyEnterLeft});
    b.Keys({kKeyAlpha, kKey2});
    EXPECT_EQ(b.rt.display.pendingChar, 'A');
    b.Ticks(7);
    EXPECT_EQ(b.rt.screenState, kScreenEntryError);
    EXPECT_EQ(b.Line(0), "Text1");
    EXPECT_EQ(b.Line(1), "N:");
    EXPECT_EQ(b.Line(4), "****************");
    EXPECT_EQ(b.Line(5), "Špatný typ dat!!");
    EXPECT_EQ(b.Line(6), "Stiskněte ...   ");
    EXPECT_EQ(b.Line(7), "****************");
    EXPECT_FALSE(b.rt.display.cursorShown);

    b.Keys({kKeyAlpha});  // any key returns; alpha mode is not flipped here
    EXPECT_EQ(b.rt.screenState, kScreenForm);
    EXPECT_TRUE(b.rt.alphaMode);
    EXPECT_EQ(b.Line(4), "");
    EXPECT_EQ(b.Line(0), "Text1");
    // The form resumes on the same row, and the rejected letter is dropped.
    EXPECT_EQ(b.CurrentRow(), 1);
    EXPECT_EQ(b.Cursor(), 2);

    // On the form screen this Alpha does toggle, back to digits, so 7 enters a digit.
    b.Keys({kKeyAlpha});
    b.Type("7");
    b.Keys({kKeyEnterLeft});  // shorter than the minimum of 2
    EXPECT_EQ(b.rt.screenState, kScreenEntryError);
    EXPECT_EQ(b.Line(5), "Data krátká!!   ");
    // Down serves as the any key; the short value stays, and the cursor sits after it at 3.
    b.Keys({kKeyDown});
    EXPECT_EQ(b.Value(1), "7");
    EXPECT_EQ(b.Cursor(), 3);
    b.Type("8");
    b.Keys({kKeyEnterLeft});
    // Two digits meet the minimum, so Enter on the last row completes the form and counts one
    // record.
    EXPECT_EQ(b.rt.recordCounter, 1);
}

// Binary rows take Y, N, T and F only in upper case, and each of the last three types refuses both
// a digit and a letter.
TEST(FormEntryTest, AcceptedCharactersByRowType) {
    struct Case {
        int type;
        const char* accepted;
        const char* refused;
    } cases[] = {
        {kRowTypeText, "aZ0.-/* ", ""},
        {kRowTypeExtension, "aZ0.", ""},
        {kRowTypeInteger, "0123456789", ".-Aa "},
        {kRowTypeReal, "09.", "-+A"},
        {kRowTypeAuto, "09.", "-+A"},
        {kRowTypeLetters, "AZaz", "09. -"},
        {kRowTypeBinary, "01YNTF", "2ynA."},
        {kRowTypeNone, "", "0A"},
        {kRowTypeLookup, "", "0A"},
        {kRowTypePassOn, "", "0A"},
    };
    for (const Case& c : cases) {
        for (const char* p = c.accepted; *p; ++p) EXPECT_TRUE(RowAccepts(c.type, *p)) << c.type << *p;
        for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(RowAccepts(c.type, *p)) << c.type << *p;
    }
}

// An auto row with room shows a sign column at position 6, '+' for lookup field 20 and '-' for
// lookup field 9 here, and its cursor starts after it at 7.
TEST(FormEntryTest, AutoRowShowsItsSignColumn) {
    FormBench b;
    b.Row(1, 0, kRowTypeAuto, "Ks", 4);
    b.Form(1).rowLookupField[0] = 20;
    b.Row(1, 1, kRowTypeAuto, "Ks", 4);
    b.Form(1).rowLookupField[1] = 9;
    b.Row(1, 2, kRowTypeAuto, "Ks", 7);  // 2 + 14 + 1 > 16: no sign column
    b.Start();
    EXPECT_EQ(b.Line(0), "Ks    +");
    EXPECT_EQ(b.Line(1), "Ks    -");
    EXPECT_EQ(b.Line(2), "Ks");
    EXPECT_EQ(b.Cursor(), 7);
    b.Type("1.5");
    EXPECT_EQ(b.Line(0), "Ks    +1.5");
    // Two Enters go past row 1 to row 2, which has no sign column, so the cursor lands right after
    // the prompt at 2; Up then returns to row 1 at 7.
    b.Keys({kKeyEnterLeft, kKeyEnterLeft});
    EXPECT_EQ(b.Cursor(), 2);
    b.Keys({kKeyUp});
    EXPECT_EQ(b.Cursor(), 7);
    b.Type("2");
    EXPECT_EQ(b.Line(1), "Ks    -2");
}

// The initial value appears after the prompt with the cursor on its first character. The first
// typed key discards it, while Enter on an untouched row records it unchanged.
TEST(FormEntryTest, InitialValueIsReplacedByTypingOrKeptByEnter) {
    FormBench b;
    b.Row(1, 0, kRowTypeInteger, "Ks:", 5);
    b.Form(1).rowInitOn[0] = 1;
    SetTextFieldUtf8(b.Form(1).rowInitValue[0], 10, "10");
    b.Form(1).recordAction = 3;
    b.Start();
    EXPECT_EQ(b.Line(0), "Ks:10");
    EXPECT_EQ(b.Cursor(), 3);
    b.Type("5");
    EXPECT_EQ(b.Value(0), "5");
    EXPECT_EQ(b.Line(0), "Ks:5");
    b.Keys({kKeyEnterLeft});
    EXPECT_EQ(b.rt.lastRecord, "5");
    EXPECT_EQ(b.Line(0), "Ks:10");  // form 1 follows itself, fresh
    b.Keys({kKeyEnterLeft});
    EXPECT_EQ(b.rt.lastRecord, "10");
}

// A counter row shows recordCounter in four digits and takes no entry, so the cursor starts on row
// 1. Each EnterRight on the last row completes one record and raises the count.
TEST(FormEntryTest, CounterRowShowsTheRecordCounter) {
    FormBench b;
    b.Row(1, 0, kRowTypeCounter, "Počet ");
    b.Row(1, 1, kRowTypeInteger, "N:", 3);
    b.rt.recordCounter = 0;  // as after New
    b.Start();
    EXPECT_EQ(b.Line(0), "Počet 0000");
    EXPECT_EQ(b.CurrentRow(), 1);
    for (int i = 0; i < 3; ++i) b.Keys({kKeyEnterRight});
    EXPECT_EQ(b.Line(0), "Počet 0003");
}

// A pass-on row shows lastRecord after its prompt and runs on over the extension rows below it, 20
// characters a line. Entry starts on the first input row, row 3.
TEST(FormEntryTest, PassOnRowShowsTheLastRecordOverItsExtensionRows) {
    FormBench b;
    b.Row(1, 0, kRowTypePassOn, "R:");
    b.Row(1, 1, kRowTypeExtension);
    b.Row(1, 2, kRowTypeExtension);
    b.Row(1, 3, kRowTypeText, "X:", 5);
    b.rt.lastRecord = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") + "   ";
    b.Start();
    EXPECT_EQ(b.Line(0), "R:ABCDEFGHIJKLMNOPQR");  // 20 - 2 characters
    EXPECT_EQ(b.Line(1), "STUVWXYZabcdefghijkl");
    EXPECT_EQ(b.Line(2), "mnopqrstuvwxyz012345");  // the rest is cut off
    EXPECT_EQ(b.CurrentRow(), 3);

    // Without an extension row the value is cut to the row's share; a record
    // beyond 128 characters less the prompt is cut itself.
    b.Row(1, 1, kRowTypePrompt, "P");
    b.rt.lastRecord = std::string(200, 'x');
    // Esc and then key 1 enter form 1 again, so the changed row 1 is laid out anew.
    b.Keys({kKeyEsc, kKey1});
    EXPECT_EQ(b.Line(0), "R:" + std::string(18, 'x'));
    EXPECT_EQ(b.rt.lastRecord.size(), 126u);
}

// fontSize 1 gives 12 columns: "A:" and 9 digits put the cursor at 11, the last column, and a
// tenth digit scrolls the line left just as a long line does in the small font.
TEST(FormEntryTest, LargeFontFormEntersOnTwelveColumns) {
    FormBench b;
    b.Form(1).fontSize = 1;
    b.Row(1, 0, kRowTypeText, "A:", 20);
    b.Start();
    b.Type("123456789");
    EXPECT_EQ(b.Cursor(), 11);
    b.Type("0");
    EXPECT_EQ(b.Line(0), "A:234567890");
    EXPECT_EQ(b.Cursor(), 11);
}

}  // namespace
}  // namespace zemlix
