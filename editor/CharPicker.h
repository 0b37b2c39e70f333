#pragma once
// GRIDDLG, the character picker: a 16 x 16 grid of all byte values in which
// the bytes of a row's prefix or suffix are picked one after another. The
// property dialog that opens it owns the 10-byte buffer it edits.
#include <cstdint>
#include <string>

#include "editor/EditorContext.h"

namespace zemlix {

inline constexpr int kPickLimit = 10;  // bytes in a prefix or suffix

enum CharPickerControl : int {
    kPickerGrid = 401,
    kPickerResult = 402,
    kPickerClear = 201,  // "Vyčistit"
};

// The name of each byte value: the grid shows it, and a prefix is written
// as the names of its bytes in brackets.
const std::string& CodeName(uint8_t value);

// Appends "[" + name + "]" for each of at most `count` bytes, stopping at
// the first zero byte; returns the number of bytes converted.
int BytesToNames(const uint8_t* bytes, int count, std::string& text);

// The bytes that can be picked: HT and 0x20..0xFF.
bool IsPickable(uint8_t value);

const DialogTemplate& CharPickerTemplate();

class CharPickerProcedure : public DialogProcedure {
public:
    // `buffer` is the prefix or suffix buffer of the property dialog; OK
    // writes the picks into it.
    CharPickerProcedure(PlatformServices& ui, uint8_t (&buffer)[kPickLimit]);

    void OnOpen(Dialog& dialog) override;
    void OnClick(Dialog& dialog, int id) override;
    void OnCell(Dialog& dialog, int id, int column, int row) override;
    void OnKey(Dialog& dialog, int id, DialogKey key) override;

private:
    void Select(Dialog& dialog, int value);
    void Pick(Dialog& dialog, int value);
    void ShowResult(Dialog& dialog);

    PlatformServices& ui_;
    uint8_t (&buffer_)[kPickLimit];
    uint8_t picked_[kPickLimit]{};
    int count_ = 0;
    int selected_ = 0x20;
};

// Runs the picker for box `boxId` of `owner`, which shows the box blue while
// the picker is open and, afterwards, the names of the buffer's bytes.
void RunCharPicker(EditorContext& context, Dialog& owner, int boxId, uint8_t (&buffer)[kPickLimit]);

}  // namespace zemlix
