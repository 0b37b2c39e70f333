#pragma once
// Helpers the editor pages share to show record values in their controls and
// to read them back.
#include <string>

#include "base/Dialog.h"

namespace zemlix {

// Selects entry `code` of list `id`, or nothing when the list has no such
// entry (a code read from a file may lie beyond the list).
void SelectCode(Dialog& dialog, int id, int code);

// The text of box `id` as the Windows-1250 bytes a record stores. A character
// the code page lacks is stored as '?': the box is then given the text as it
// is stored, which runs its rule again, and the result is false.
bool StorableBoxText(Dialog& dialog, int id, std::string& bytes);

}  // namespace zemlix
