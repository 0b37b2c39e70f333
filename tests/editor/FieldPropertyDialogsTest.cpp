/*
 * Tests the field property dialogs for one form record: the date and time stamp dialog, the
 * advance dialog for text and fixed-data rows, and the lookup advance dialog. The fixture keeps
 * its own FormRecord, reset as form 3, sets the row through the editor memory and rebuilds
 * procedure and dialog on each open. Most boxes write to the record as the user types, clamping or
 * refusing bad input, while Storno puts back the whole record. Prefix and suffix come from the
 * character picker, which the scripted runner drives, and reach the record only at OK.
 */
#include "editor/FieldPropertyDialogs.h"

#include <gtest/gtest.h>

#include <cstring>

#include "editor/EditorFixture.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

class FieldPropertyDialogsTest : public testing::EditorFixture {
protected:
    // Fills form as form number 3; each test then changes single fields before opening.
    FieldPropertyDialogsTest() { ResetFormRecord(form, 3); }

    // Opens a dialog on `form` (form 3 of the working copy), row `row`.
    template <typename Procedure>
    Dialog& OpenRow(const DialogTemplate& t, int row) {
        // The procedure reads the row from the editor memory, so it must be set before the
        // procedure is built.
        memory.dialogRow = row;
        // The 2 is the form's index; it also selects memory.inputMarkOn[2].
        procedure_ = std::make_unique<Procedure>(context, form, 2);
        dialog_ = std::make_unique<Dialog>(t, *procedure_);
        dialog_->Open();
        return *dialog_;
    }
    Dialog& OpenStamp() {
        procedure_ = std::make_unique<DateTimeStampProcedure>(form);
        dialog_ = std::make_unique<Dialog>(DateTimeStampTemplate(), *procedure_);
        dialog_->Open();
        return *dialog_;
    }
    // Appends one character per edit, like keystrokes, so a box that refuses a character is seen
    // refusing it; a single UserEditsText replaces the whole text.
    void Type(int id, const std::string& text) {
        for (char c : text) dialog_->UserEditsText(id, dialog_->Text(id) + c);
    }

    // Zeroed first, then filled by ResetFormRecord in the constructor.
    FormRecord form{};
    std::unique_ptr<DialogProcedure> procedure_;
    std::unique_ptr<Dialog> dialog_;
};

TEST_F(FieldPropertyDialogsTest, StampPreviews) {
    const struct {
        const char* name;
        std::function<void(Dialog&)> act;
        const char* date;
        const char* time;
    } cases[] = {
        {"defaults", [](Dialog&) {}, "Formát datumu : YYYY/MM/DD", "Formát času : HH:MM:SS"},
        {"day first, two digits, no separator",
         [](Dialog& d) {
             d.UserSelects(606, 2);
             d.UserSelects(602, 1);
             d.UserEditsText(505, "");
         },
         "Formát datumu : DDMMYY", "Formát času : HH:MM:SS"},
        {"month off", [](Dialog& d) { d.UserClicks(103); }, "Formát datumu : YYYY/DD", "Formát času : HH:MM:SS"},
        {"month first, separator off, no hour",
         [](Dialog& d) {
             d.UserSelects(606, 1);
             d.UserClicks(105);
             d.UserClicks(111);
             d.UserEditsText(514, "-");
         },
         "Formát datumu : MMDDYYYY", "Formát času : MM-SS"},
    };
    // Each case reopens on a freshly reset record, so clicks from the case before do not carry
    // over.
    for (const auto& c : cases) {
        ResetFormRecord(form, 3);
        Dialog& d = OpenStamp();
        c.act(d);
        // Boxes 901 and 902 hold the date and time previews.
        EXPECT_EQ(d.Text(901), c.date) << c.name;
        EXPECT_EQ(d.Text(902), c.time) << c.name;
    }
}

TEST_F(FieldPropertyDialogsTest, StampSeparatorKeepsOneCharacterAndStornoRestores) {
    const FormRecord before = form;
    Dialog& d = OpenStamp();
    EXPECT_EQ(d.Value(101), 1);
    // Typed one key at a time, the second letter is refused; the full "ab" set at once below is
    // cut to its first character and stored.
    Type(505, "ab");
    EXPECT_EQ(d.Text(505), "/") << "a second character is refused";
    d.UserEditsText(505, "ab");
    EXPECT_EQ(d.Text(505), "a");
    EXPECT_EQ(form.stampDateSep[0], 'a');
    d.UserSelects(601, 2);
    // Box 101 opens checked, so this click clears it and stampSplit becomes 0.
    d.UserClicks(101);
    EXPECT_EQ(form.stampPlacement, 2);
    EXPECT_EQ(form.stampSplit, 0);
    d.UserClicks(kCancelId);
    // Cancel restores every byte of the record, placement and separator included.
    EXPECT_EQ(std::memcmp(&form, &before, sizeof form), 0);
}

// A character Windows-1250 lacks is stored as '?', and every box shows the
// '?' it stored.
TEST_F(FieldPropertyDialogsTest, BoxesShowTheCharactersTheyStore) {
    form.rowType[0] = kRowTypeText;
    const struct {
        bool stamp;
        int click, id;
        const char* typed;
        const char* shown;
        const uint8_t* field;
        const char* stored;
    } cases[] = {
        {false, 102, 502, "Mañana", "Ma?ana", form.rowInitValue[0], "Ma?ana"},
        {false, 105, 505, "ñ", "?", &form.rowInputMark[0], "?"},
        {false, 114, 514, "ñ€ñ", "?€?", form.rowLeadCode[0], "?\x80?"},
        {true, 0, 505, "ñ", "?", form.stampDateSep, "?"},
        {true, 0, 514, "ñ", "?", form.stampTimeSep, "?"},
    };
    // Row cases first click the check box that enables their box, then set the whole text at once.
    for (const auto& c : cases) {
        Dialog& d = c.stamp ? OpenStamp() : OpenRow<AdvanceProcedure>(AdvanceTemplate(), 0);
        if (c.click) d.UserClicks(c.click);
        d.UserEditsText(c.id, c.typed);
        EXPECT_EQ(d.Text(c.id), c.shown) << c.id;
        // Only the first strlen(stored) bytes of the field are compared; the euro sign is stored
        // as byte 0x80.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.field), std::strlen(c.stored)), c.stored) << c.id;
        EXPECT_FALSE(d.Marked(c.id)) << c.id;
    }
}

TEST_F(FieldPropertyDialogsTest, AdvanceOpensWithCorrectedPartialReadAndOkKeepsIt) {
    form.rowType[1] = kRowTypeText;
    form.rowPartialStart[1] = 0;
    form.rowPartialMax[1] = 20;
    Dialog& d = OpenRow<AdvanceProcedure>(AdvanceTemplate(), 1);
    // Boxes 401 and 402 show 3 and 2: the form number and the row counted from 1.
    EXPECT_EQ(d.Text(401), "3");
    EXPECT_EQ(d.Text(402), "2");
    // The stored start of 0 is shown as 1 when the dialog opens.
    EXPECT_EQ(d.Text(512), "1");
    EXPECT_EQ(d.Text(513), "20");
    EXPECT_FALSE(d.Enabled(512));
    EXPECT_TRUE(d.Enabled(615));
    d.UserClicks(kOkId);
    // OK stores the corrected start of 1 and keeps the maximum of 20.
    EXPECT_EQ(form.rowPartialStart[1], 1);
    EXPECT_EQ(form.rowPartialMax[1], 20);
}

TEST_F(FieldPropertyDialogsTest, AdvanceOnAFixedDataRowHasNoInitialValueOrInputMark) {
    form.rowType[0] = kRowTypeFixedData;
    form.rowInitOn[0] = 1;
    SetTextField(form.rowInitValue[0], 10, "keep");
    Dialog& d = OpenRow<AdvanceProcedure>(AdvanceTemplate(), 0);
    // A fixed-data row disables both boxes and their check boxes, and shows the initial value
    // empty while its stored bytes stay.
    for (int id : {102, 502, 105, 505}) EXPECT_FALSE(d.Enabled(id)) << id;
    EXPECT_EQ(d.Text(502), "");
    EXPECT_EQ(TextFieldBytes(form.rowInitValue[0], 10), "keep");
    for (int id : {101, 103, 104, 111, 114, 615}) EXPECT_TRUE(d.Enabled(id)) << id;
}

TEST_F(FieldPropertyDialogsTest, AdvanceNumberBoxes) {
    form.rowType[0] = kRowTypeText;
    Dialog& d = OpenRow<AdvanceProcedure>(AdvanceTemplate(), 0);
    // These clicks enable the fixed length and partial read boxes checked below.
    d.UserClicks(101);
    d.UserClicks(111);
    const struct {
        int id;
        const char* typed;
        const char* shown;
        int stored;
    } cases[] = {
        {501, "12", "12", 12}, {501, "x", "1", 1},    {501, "", "", 0},
        {501, "300", "", 0},  // above 255: refused
        {512, "y", "1", 1},   {513, "75", "75", 75},  {513, "x", "0", 0},
    };
    // Box 501 maps to index 0, and 512 and 513 map to 1 and 2 as id minus 511.
    const uint8_t* fields[] = {&form.rowFixedLen[0], &form.rowPartialStart[0], &form.rowPartialMax[0]};
    for (const auto& c : cases) {
        d.UserEditsText(c.id, c.typed);
        EXPECT_EQ(d.Text(c.id), c.shown) << c.id << " " << c.typed;
        // Bad text reverts to a valid value: 'x' in 501 gives 1, empty gives 0, and a refused 300
        // keeps the previous empty text and 0.
        EXPECT_EQ(*fields[c.id == 501 ? 0 : c.id - 511], c.stored) << c.id << " " << c.typed;
        EXPECT_FALSE(d.Marked(c.id)) << c.id << " " << c.typed;
    }
    EXPECT_EQ(d.State(501).refusalTip, "Nejvýše 255");
    d.UserClicks(kOkId);
    EXPECT_EQ(form.rowPartialMax[0], 50) << "0 becomes 50 at OK";
}

TEST_F(FieldPropertyDialogsTest, AdvanceTextBoxes) {
    form.rowType[0] = kRowTypeText;
    SetTextField(form.rowLeadCode[1], 6, "NEXT");
    Dialog& d = OpenRow<AdvanceProcedure>(AdvanceTemplate(), 0);
    d.UserClicks(102);
    // With maxLength 9, nine of the twelve typed characters are kept and three refusals are
    // counted.
    EXPECT_EQ(AdvanceTemplate().Find(502)->maxLength, 9);
    Type(502, "123456789012");
    EXPECT_EQ(d.Text(502), "123456789") << "keystrokes past nine characters are refused";
    EXPECT_EQ(TextFieldBytes(form.rowInitValue[0], 10), "123456789");
    EXPECT_EQ(d.State(502).refusals, 3);
    EXPECT_EQ(d.State(502).refusalTip, "Počet znaků nejvýše 9");

    d.UserClicks(114);
    Type(514, "ABCDEFG");
    EXPECT_EQ(d.Text(514), "ABCDEF");
    EXPECT_EQ(std::memcmp(form.rowLeadCode[0], "ABCDEF", 6), 0) << "six characters, no terminator";
    // Row 1's lead code is untouched: the six characters fill row 0's field exactly and do not
    // spill over.
    EXPECT_EQ(TextFieldBytes(form.rowLeadCode[1], 6), "NEXT");

    d.UserClicks(105);
    // The check state for the input mark is kept in the editor memory at form index 2, row 0.
    EXPECT_TRUE(memory.inputMarkOn[2][0]);
    d.UserEditsText(505, "_");
    // A two-character edit keeps only its first character.
    d.UserEditsText(505, "_x");
    EXPECT_EQ(d.Text(505), "_");
    EXPECT_EQ(form.rowInputMark[0], '_');
    EXPECT_FALSE(d.Marked(505));
    d.UserClicks(105);
    d.UserClicks(kOkId);
    EXPECT_EQ(form.rowInputMark[0], 0) << "the mark goes with its check box";
    EXPECT_FALSE(memory.inputMarkOn[2][0]);
}

TEST_F(FieldPropertyDialogsTest, InputMarkStateLivesBesideTheRecord) {
    form.rowType[0] = kRowTypeText;
    // A stored mark alone makes check box 105 open checked.
    form.rowInputMark[0] = '*';
    Dialog& d = OpenRow<AdvanceProcedure>(AdvanceTemplate(), 0);
    EXPECT_EQ(d.Value(105), 1);
    EXPECT_EQ(d.Text(505), "*");
    d.UserClicks(105);
    d.UserClicks(kCancelId);
    EXPECT_EQ(form.rowInputMark[0], '*');
    EXPECT_FALSE(memory.inputMarkOn[2][0]) << "Storno does not restore the check box state";
}

TEST_F(FieldPropertyDialogsTest, StornoPutsTheWholeFormBack) {
    form.rowType[4] = kRowTypeText;
    const FormRecord before = form;
    Dialog& d = OpenRow<AdvanceProcedure>(AdvanceTemplate(), 4);
    d.UserClicks(101);
    d.UserEditsText(501, "9");
    d.UserSelects(601, 3);
    d.UserClicks(103);
    // The runner applies this action to the next dialog shown, the picker that clicking 503 opens;
    // cell (4,1) is 'A'.
    runner.dialogActions.push_back([](Dialog& picker) {
        picker.UserPicksCell(401, 4, 1);
        picker.UserClicks(kOkId);
    });
    d.UserClicks(503);
    EXPECT_EQ(d.Text(503), "[A]");
    d.UserSelects(615, 0);
    d.UserClicks(kCancelId);
    // Cancel undoes the typed edits and the picker result alike.
    EXPECT_EQ(std::memcmp(&form, &before, sizeof form), 0);
}

TEST_F(FieldPropertyDialogsTest, PrefixAndSuffixGoThroughThePickerAndReachTheRowAtOk) {
    form.rowType[0] = kRowTypeLookup;
    form.rowInitOn[0] = 1;
    form.rowSuffix[0][0] = 0x0D;
    form.rowSuffix[0][1] = 0;
    form.rowSuffix[0][2] = 'x';  // after the terminator: not part of the suffix
    Dialog& d = OpenRow<LookupAdvanceProcedure>(LookupAdvanceTemplate(), 0);
    // Only the bytes before the first zero are shown.
    EXPECT_EQ(d.Text(504), "[Enter]");
    d.UserClicks(103);
    bool blueWhileOpen = false;
    runner.dialogActions.push_back([&](Dialog& picker) {
        // Read while the picker is open: 503 is highlighted then and no longer once it closes.
        blueWhileOpen = d.State(503).highlighted;
        picker.UserPicksCell(401, 2, 0);
        // Cell (2,0) is 0x20 and cell (14,9) is 0xE9, shown as [SP] and [233].
        picker.UserPicksCell(401, 14, 9);
        picker.UserClicks(kOkId);
    });
    d.UserClicks(503);
    EXPECT_TRUE(blueWhileOpen);
    EXPECT_FALSE(d.State(503).highlighted);
    EXPECT_EQ(d.Text(503), "[SP][233]");
    EXPECT_EQ(form.rowPrefix[0][0], 0) << "the row changes only at the dialog's OK";
    // Box 503 takes no typed text; its content comes only from the picker.
    d.UserEditsText(503, "typed");
    EXPECT_EQ(d.Text(503), "[SP][233]") << "typing changes nothing";
    // The mark is set after opening to show that OK on a lookup row clears it.
    form.rowInputMark[0] = '_';
    d.UserClicks(kOkId);
    const uint8_t prefix[10] = {0x20, 0xE9};
    const uint8_t suffix[10] = {0x0D};
    // The fields are compared as whole ten-byte arrays, so the 'x' past the suffix's terminator is
    // cleared too.
    EXPECT_EQ(std::memcmp(form.rowPrefix[0], prefix, 10), 0);
    EXPECT_EQ(std::memcmp(form.rowSuffix[0], suffix, 10), 0);
    EXPECT_EQ(form.rowInputMark[0], 0);
}

TEST_F(FieldPropertyDialogsTest, LookupDialogWaitsForStoringTheFields) {
    form.rowType[0] = kRowTypeLookup;
    form.rowFixedLenOn[0] = 1;
    form.rowSuffixOn[0] = 1;
    Dialog& d = OpenRow<LookupAdvanceProcedure>(LookupAdvanceTemplate(), 0);
    // Until 101 is checked, these boxes stay disabled although fixed length and suffix are flagged
    // on.
    for (int id : {102, 502, 602, 103, 503, 104, 504}) EXPECT_FALSE(d.Enabled(id)) << id;
    for (int id : {101, kOkId, kCancelId}) EXPECT_TRUE(d.Enabled(id)) << id;
    d.UserClicks(101);
    // Checking 101 sets rowInitOn and enables the other boxes, while 503 stays disabled.
    EXPECT_EQ(form.rowInitOn[0], 1);
    const struct {
        int id;
        bool enabled;
    } after[] = {{102, true}, {502, true}, {602, true}, {103, true}, {503, false}, {104, true}, {504, true}};
    for (const auto& a : after) EXPECT_EQ(d.Enabled(a.id), a.enabled) << a.id;
    d.UserClicks(102);
    // Clicking 102 clears rowFixedLenOn and disables box 502.
    EXPECT_EQ(form.rowFixedLenOn[0], 0);
    EXPECT_FALSE(d.Enabled(502));
    d.UserEditsText(502, "abc");
    // Disabled box 502 refuses the typed text and keeps showing 1.
    EXPECT_EQ(d.Text(502), "1");
}

}  // namespace
}  // namespace zemlix
