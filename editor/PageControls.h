#pragma once
// Helpers the editor pages share to show record values in their controls and
// to read them back.
#include <cstdint>
#include <string>

#include "base/Dialog.h"

namespace zemlix {

// The bytes of a record or an array of records, for comparing working copies.
template <typename Record>
std::string RecordBytes(const Record& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The largest number a one-byte field holds.
inline constexpr long kByteMaximum = 255;

// From a number box's rule when its number is above `limit`: a user's change
// is refused with the tip "Nejvýše <limit>" (true); a number the procedure
// filled in, e.g. from a file, is left to the caller to mark (false).
bool RefuseNumberAbove(Dialog& dialog, int id, long limit);
// The same for a text box that holds at most `limit` characters.
bool RefuseTextLongerThan(Dialog& dialog, int id, size_t limit);

// A one-byte delimiter shown as its character: nothing for 0.
std::string DelimiterCharacter(uint8_t code);
// The rule of a box that shows a delimiter as its character: one character
// as Windows-1250 stores it (a longer or unstorable text is rewritten, which
// runs the rule again). True, with `code` (0 for an empty box), when the box
// holds what is stored.
bool DelimiterCharRule(Dialog& dialog, int charBox, uint8_t& code);

// Selects entry `code` of list `id`, or nothing when the list has no such
// entry (a code read from a file may lie beyond the list).
void SelectCode(Dialog& dialog, int id, int code);

// The text of box `id` as the Windows-1250 bytes a record stores. A character
// the code page lacks is stored as '?': the box is then given the text as it
// is stored, which runs its rule again, and the result is false.
bool StorableBoxText(Dialog& dialog, int id, std::string& bytes);

}  // namespace zemlix
