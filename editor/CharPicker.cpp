/*
 * Runs the byte picker that fills a row's 10-byte prefix or suffix on a 16 x 16 grid, where a
 * cell's value is column * 16 + row. Columns therefore carry the high nibble and rows the low one.
 * The procedure edits its own copy, picked_, loaded from the owner's buffer on open and copied
 * back only on OK, so Cancel leaves the buffer as it was. Select moves the cursor, Pick selects
 * and appends, and ShowResult redraws the names after each change.
 */
#include "editor/CharPicker.h"

#include <array>
#include <cstring>

#include "base/Cp1250.h"
#include "base/MessageText.h"

namespace zemlix {

namespace {

constexpr int kTextTooManyCharacters = 11202;  // "Příliš mnoho znaků!!!"
constexpr int kGridSide = 16;

// Built once, on the first call. Codes 0..31 take their names from low, 0x20 is SP, printable
// ASCII is its own character and 0x7F is DEL. 0x80..0xFF are written as their decimal number, e.g.
// 0xC8 as "200".
const std::array<std::string, 256>& CodeNameTable() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> names;
        const char* const low[32] = {"",   "Ins", "Del", "Home",  "End",  "Up",   "Down", "Left",
                                     "BS", "HT",  "LF",  "Right", "PgUp", "Enter", "PgDn", "F1",
                                     "F2", "F3",  "F4",  "F5",    "F6",   "F7",   "F8",   "F9",
                                     "F10", "F11", "F12", "ESC",  "Exec", "",     "",     ""};
        for (int v = 0; v < 32; ++v) names[v] = low[v];
        names[0x20] = "SP";
        for (int v = 0x21; v < 0x7F; ++v) names[v] = std::string(1, static_cast<char>(v));
        names[0x7F] = "DEL";
        for (int v = 0x80; v < 0x100; ++v) names[v] = std::to_string(v);
        return names;
    }();
    return table;
}

// Gives two upper-case hex digits for a value in 0..255, e.g. 10 << 4 = 160 gives "A0". The column
// headings are 00..F0 and the row headings 00..0F.
std::string Hex2(int value) {
    const char* digits = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 15]};
}

}  // namespace

const std::string& CodeName(uint8_t value) { return CodeNameTable()[value]; }

int BytesToNames(const uint8_t* bytes, int count, std::string& text) {
    int converted = 0;
    // E.g. bytes 0x41, 0x09, 0 with count 10 give "[A][HT]" and return 2. The count bound stops
    // the loop when all 10 bytes are set and no zero follows.
    for (; converted < count && bytes[converted] != 0; ++converted) text += "[" + CodeName(bytes[converted]) + "]";
    return converted;
}

bool IsPickable(uint8_t value) { return value == 0x09 || value >= 0x20; }

const DialogTemplate& CharPickerTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t;
        t.name = "GRIDDLG";
        t.caption = "Řízení mřížky";
        t.width = 490;
        t.height = 226;
        ControlTemplate& grid = t.Add(kPickerGrid, ControlKind::Custom, kGridWidget, {7, 7, 476, 170});
        for (int i = 0; i < kGridSide; ++i) {
            grid.columnHeadings.push_back(Hex2(i << 4));
            grid.rowHeadings.push_back(Hex2(i));
        }
        t.Add(kNoId, ControlKind::Label, "Výsledný text :", {7, 186, 0, 0});
        t.Add(kPickerResult, ControlKind::Custom, kSunkenTextWidget, {75, 184, 250, 12});
        t.Add(kPickerClear, ControlKind::Button, "Vyčistit", {7, 204, 55, 14});
        t.Add(kOkId, ControlKind::DefaultButton, "OK", {364, 204, 55, 14});
        t.Add(kCancelId, ControlKind::Button, "Storno", {428, 204, 55, 14});
        return t;
    }();
    return dialog;
}

CharPickerProcedure::CharPickerProcedure(PlatformServices& ui, uint8_t (&buffer)[kPickLimit])
    : ui_(ui), buffer_(buffer) {}

void CharPickerProcedure::OnOpen(Dialog& dialog) {
    std::vector<std::string> names(CodeNameTable().begin(), CodeNameTable().end());
    std::vector<bool> pickable;
    for (int v = 0; v < 256; ++v) pickable.push_back(IsPickable(static_cast<uint8_t>(v)));
    dialog.SetItems(kPickerGrid, std::move(names));
    dialog.SetItemsEnabled(kPickerGrid, std::move(pickable));
    // Values 128..255 are named by their number: the tip shows the character.
    std::vector<std::string> tips(0x80);
    // The tips vector starts with 128 empty strings so that the tip for value v sits at index v,
    // in the grid's item order.
    for (int v = 0x80; v < 0x100; ++v) {
        const auto byte = static_cast<uint8_t>(v);
        tips.push_back(Cp1250ToUtf8(&byte, 1));
    }
    dialog.SetItemTips(kPickerGrid, std::move(tips));
    // The cursor always opens on SP. The loop then copies the buffer up to its first zero, or all
    // 10 bytes, leaving count_ as the number copied.
    Select(dialog, 0x20);
    while (count_ < kPickLimit && buffer_[count_] != 0) {
        picked_[count_] = buffer_[count_];
        ++count_;
    }
    ShowResult(dialog);
}

void CharPickerProcedure::OnClick(Dialog& dialog, int id) {
    switch (id) {
    case kPickerClear:
        count_ = 0;
        std::memset(picked_, 0, sizeof picked_);
        ShowResult(dialog);
        break;
    case kOkId:
        // Copying the whole array also writes zeros after the picks. Every slot from count_ on is
        // zero, because picked_ starts zeroed and both Clear and Backspace zero what they remove.
        std::memcpy(buffer_, picked_, sizeof buffer_);
        dialog.End(kOkId);
        break;
    case kCancelId:
        dialog.End(kCancelId);
        break;
    }
}

void CharPickerProcedure::OnCell(Dialog& dialog, int id, int column, int row) {
    if (id != kPickerGrid || column < 0 || row < 0 || column >= kGridSide || row >= kGridSide) return;
    const int value = column * kGridSide + row;
    if (IsPickable(static_cast<uint8_t>(value))) Pick(dialog, value);
}

void CharPickerProcedure::OnKey(Dialog& dialog, int id, DialogKey key) {
    if (key == DialogKey::Backspace) {
        // Beyond "Vyčistit": Backspace takes back the last pick only.
        if (count_ == 0) return;
        picked_[--count_] = 0;
        ShowResult(dialog);
        return;
    }
    if (id != kPickerGrid) return;
    if (key == DialogKey::Activate) return Pick(dialog, selected_);
    // The arrows move the selection to the next pickable cell that way.
    const int dc = key == DialogKey::Left ? -1 : key == DialogKey::Right ? 1 : 0;
    const int dr = key == DialogKey::Up ? -1 : key == DialogKey::Down ? 1 : 0;
    // Left and Right step one column, which is 16 values; Up and Down step one row, which is one
    // value. From 0x20, Left tries 0x10 and then 0x00; neither is pickable, so the selection
    // stays. Any other key has both steps 0 and reselects the current cell, which is pickable like
    // every value Select is given.
    int column = selected_ / kGridSide + dc, row = selected_ % kGridSide + dr;
    for (; column >= 0 && column < kGridSide && row >= 0 && row < kGridSide; column += dc, row += dr) {
        const int value = column * kGridSide + row;
        if (IsPickable(static_cast<uint8_t>(value))) return Select(dialog, value);
    }
}

void CharPickerProcedure::Select(Dialog& dialog, int value) {
    selected_ = value;
    dialog.SetValue(kPickerGrid, value);
    dialog.SetText(kPickerGrid, CodeName(static_cast<uint8_t>(value)));
}

void CharPickerProcedure::Pick(Dialog& dialog, int value) {
    Select(dialog, value);
    // The cell is selected even when all 10 picks are used. The message then reports the limit and
    // nothing is added.
    if (count_ == kPickLimit) {
        ShowMessage(ui_, kTextTooManyCharacters);
        return;
    }
    picked_[count_++] = static_cast<uint8_t>(value);
    ShowResult(dialog);
}

void CharPickerProcedure::ShowResult(Dialog& dialog) {
    std::string text;
    BytesToNames(picked_, count_, text);
    dialog.SetText(kPickerResult, text);
}

void RunCharPicker(EditorContext& context, Dialog& owner, int boxId, uint8_t (&buffer)[kPickLimit]) {
    CharPickerProcedure procedure(context.ui, buffer);
    Dialog picker(CharPickerTemplate(), procedure);
    // Only OK writes the buffer, but the box's text is rebuilt from the buffer afterwards either
    // way.
    owner.SetHighlighted(boxId, true);
    context.runner.RunDialog(picker);
    owner.SetHighlighted(boxId, false);
    std::string names;
    BytesToNames(buffer, kPickLimit, names);
    owner.SetText(boxId, names);
}

}  // namespace zemlix
