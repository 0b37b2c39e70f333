/*
 * Tests the character picker in two layers: the free functions that name byte codes and turn a
 * zero-terminated buffer of up to ten bytes into bracketed names, and the picker dialog driven
 * through a fake platform. The fixture builds a CharPickerProcedure over its ten-byte buffer and a
 * Dialog from the picker template, and each Open replaces both. Picks collect in the dialog and
 * reach the buffer only at OK, while cancel leaves it untouched. Other tests cover which grid
 * cells can be picked, keyboard movement and the limit of ten picks.
 */
#include "editor/CharPicker.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FakePlatform.h"

namespace zemlix {
namespace {

TEST(CharPicker, NamesOfTheBytes) {
    const struct {
        int value;
        const char* name;
    } cases[] = {{0x00, ""},    {0x01, "Ins"},  {0x09, "HT"},   {0x0D, "Enter"}, {0x0F, "F1"}, {0x1B, "ESC"},
                 {0x1C, "Exec"}, {0x1D, ""},    {0x20, "SP"},   {0x41, "A"},     {0x78, "x"},  {0x7E, "~"},
                 {0x7F, "DEL"}, {0x80, "128"}, {0xE9, "233"}, {0xFF, "255"}};
    // Each value is cast to a byte and streamed on failure, so the failing case is named in the
    // output.
    for (const auto& c : cases) EXPECT_EQ(CodeName(static_cast<uint8_t>(c.value)), c.name) << c.value;

    // The last four bytes are zero, so four names come before the terminator; 0x1E has an empty
    // name, yet still yields a pair of empty brackets.
    const uint8_t bytes[10] = {0x20, 0x41, 0x1E, 0x09, 0, 0x41};
    std::string text = "<";
    // BytesToNames appends to text rather than replacing it, as the leading '<' shows, and returns
    // how many bytes it named.
    EXPECT_EQ(BytesToNames(bytes, 10, text), 4) << "stops at the first zero byte";
    EXPECT_EQ(text, "<[SP][A][][HT]");
    const uint8_t full[10] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
    text.clear();
    // With no zero byte among the ten, the whole given length is named.
    EXPECT_EQ(BytesToNames(full, 10, text), 10) << "ten bytes need no terminator";
    // Only the count is checked: a length below ten stops there even without a zero byte, while
    // text keeps growing from the call above.
    EXPECT_EQ(BytesToNames(full, 3, text), 3);
}

// Open rebuilds procedure and dialog each time, so a second Open in one test starts from the
// buffer as the first dialog left it.
class CharPickerTest : public ::testing::Test {
protected:
    Dialog& Open() {
        procedure_ = std::make_unique<CharPickerProcedure>(ui, buffer);
        dialog_ = std::make_unique<Dialog>(CharPickerTemplate(), *procedure_);
        dialog_->Open();
        return *dialog_;
    }
    testing::FakePlatform ui;
    // Starts as ten zero bytes, so the picker opens empty unless a test fills the buffer before
    // Open.
    uint8_t buffer[10]{};
    std::unique_ptr<CharPickerProcedure> procedure_;
    std::unique_ptr<Dialog> dialog_;
};

// Cells 128..255 are named by number; their tip is the character itself.
TEST_F(CharPickerTest, HighCellsTipTheirCharacter) {
    // The grid has one item per byte value, with a name list and a parallel tip list.
    const ControlState& grid = Open().State(kPickerGrid);
    ASSERT_EQ(grid.itemTips.size(), 256u);
    EXPECT_EQ(grid.items[0xE9], "233");
    EXPECT_EQ(grid.itemTips[0xE9], "é");
    EXPECT_EQ(grid.itemTips[0x8A], "Š");
    EXPECT_EQ(grid.itemTips[0x41], "") << "a cell named by its character has no tip";
}

TEST_F(CharPickerTest, PicksReachTheBufferAtOk) {
    Dialog& d = Open();
    EXPECT_EQ(d.Text(402), "");
    EXPECT_EQ(d.Value(401), 0x20) << "SP is selected at first";
    // Cells are given as column then row, and cell (c, r) holds byte c*16 + r: (2,0) is 0x20,
    // (4,1) is 0x41, (0,9) is 0x09.
    d.UserPicksCell(401, 2, 0);
    d.UserPicksCell(401, 4, 1);
    d.UserPicksCell(401, 0, 9);
    EXPECT_EQ(d.Text(402), "[SP][A][HT]");
    // The selection follows the last pick.
    EXPECT_EQ(d.Value(401), 0x09);
    EXPECT_EQ(buffer[0], 0) << "nothing before OK";
    d.UserClicks(kOkId);
    EXPECT_EQ(d.Result(), kOkId);
    const uint8_t expected[10] = {0x20, 0x41, 0x09};
    EXPECT_EQ(std::memcmp(buffer, expected, 10), 0);
}

TEST_F(CharPickerTest, HeadingsAndGreyCellsCannotBePicked) {
    buffer[0] = 0x0D;  // e.g. from a template file
    Dialog& d = Open();
    EXPECT_EQ(d.Text(402), "[Enter]");
    // The preloaded Enter is shown although its cell, 0x0D, cannot be picked, while the cell for
    // HT, 0x09, can.
    EXPECT_FALSE(d.State(401).itemEnabled[0x0D]);
    EXPECT_TRUE(d.State(401).itemEnabled[0x09]);
    // Minus one is a heading row or column, (1,4), (0,13) and (0,0) are the grey bytes 0x14, 0x0D
    // and 0x00, and column 16 lies past the last byte column.
    for (auto [column, row] : {std::pair{-1, 3}, {3, -1}, {-1, -1}, {1, 4}, {0, 13}, {0, 0}, {16, 0}}) {
        d.UserPicksCell(401, column, row);
        EXPECT_EQ(d.Text(402), "[Enter]") << column << "," << row;
        // Every refused pick leaves the selection on its first cell, 0x20.
        EXPECT_EQ(d.Value(401), 0x20);
    }
}

TEST_F(CharPickerTest, TheEleventhPickIsRefused) {
    Dialog& d = Open();
    // Column 3, rows 0 to 9, picks the digits '0' to '9' and fills all ten slots.
    for (int i = 0; i < 10; ++i) d.UserPicksCell(401, 3, i);
    EXPECT_TRUE(ui.messages.empty());
    // An eleventh pick, byte 0xE9, brings one error box and is dropped; the text and later the
    // buffer keep only the ten digits.
    d.UserPicksCell(401, 14, 9);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Chyba");
    EXPECT_EQ(ui.messages[0].text, "Příliš mnoho znaků!!!");
    EXPECT_EQ(d.Text(402), "[0][1][2][3][4][5][6][7][8][9]");
    d.UserClicks(kOkId);
    // Ten picks fill the buffer with no terminator, so a ten-byte compare covers all of it.
    EXPECT_EQ(std::memcmp(buffer, "0123456789", 10), 0);
}

TEST_F(CharPickerTest, ClearBackspaceAndStorno) {
    // The buffer holds "AB", a zero, then bytes past it that opening must ignore and cancel must
    // not touch.
    std::memcpy(buffer, "AB\0junk", 7);
    Dialog& d = Open();
    // Cell (4,3) is 0x43, 'C'.
    d.UserPicksCell(401, 4, 3);
    EXPECT_EQ(d.Text(402), "[A][B][C]");
    // Backspace works with focus on the text box 402 and on the grid 401 alike, each removing one
    // pick.
    d.UserPressesKey(402, DialogKey::Backspace);
    d.UserPressesKey(401, DialogKey::Backspace);
    EXPECT_EQ(d.Text(402), "[A]") << "Backspace takes back the last pick";
    d.UserClicks(kCancelId);
    EXPECT_EQ(d.Result(), kCancelId);
    EXPECT_EQ(std::memcmp(buffer, "AB\0junk", 7), 0) << "Storno leaves the buffer alone";

    // The second Open starts again from the buffer, which the cancel left as "AB".
    Dialog& again = Open();
    // Button 201 empties the picked list; OK after a Backspace on the empty list must still write
    // ten zeros, wiping the old tail as well.
    again.UserClicks(201);
    EXPECT_EQ(again.Text(402), "");
    again.UserPressesKey(402, DialogKey::Backspace);
    again.UserClicks(kOkId);
    const uint8_t zeros[10] = {};
    EXPECT_EQ(std::memcmp(buffer, zeros, 10), 0) << "Vyčistit then OK empties the buffer";
}

TEST_F(CharPickerTest, KeysMoveTheSelectionOverPickableCellsAndPick) {
    Dialog& d = Open();
    const struct {
        DialogKey key;
        int selected;
    } steps[] = {
        {DialogKey::Down, 0x21},  {DialogKey::Right, 0x31}, {DialogKey::Left, 0x21},
        {DialogKey::Left, 0x21},  // columns 0 and 1 hold nothing pickable in row 1
        {DialogKey::Up, 0x20},    {DialogKey::Up, 0x20},
    };
    // Down and Up move one row, Right and Left one column; Left from 0x21 stays put because row 1
    // has nothing pickable to its left, and Up stops at row 0.
    for (const auto& s : steps) {
        d.UserPressesKey(401, s.key);
        EXPECT_EQ(d.Value(401), s.selected);
    }
    // Nine Downs take 0x20 to 0x29; the two Lefts end on 0x09 in column 0, passing column 1, whose
    // 0x19 cannot be picked.
    for (int i = 0; i < 9; ++i) d.UserPressesKey(401, DialogKey::Down);
    d.UserPressesKey(401, DialogKey::Left);
    d.UserPressesKey(401, DialogKey::Left);
    EXPECT_EQ(d.Value(401), 0x09) << "HT is reached across the grey column";
    // Activate picks the selected cell just as a click on it does.
    d.UserPressesKey(401, DialogKey::Activate);
    EXPECT_EQ(d.Text(402), "[HT]");
}

}  // namespace
}  // namespace zemlix
