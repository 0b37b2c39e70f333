#pragma once
// Helpers the editor pages share to show record values in their controls and
// to read them back.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shell/Dialog.h"

namespace zemlix {

// Selects entry `code` of list `id`, or nothing when the list has no such
// entry (a code read from a file may lie beyond the list).
void SelectCode(Dialog& dialog, int id, int code);

// The entries of a NavTarget list: "Hlavní", "formulář 1".."formulář 10",
// "menu  1".."menu  10", the position being the code. `numberTexts` are the
// sheet's "1".."10".
std::vector<std::string> NavTargetListItems(const std::vector<std::string>& numberTexts);

// A box's text as Windows-1250 characters, at most `limit` of them.
std::string BoxCharacters(const Dialog& dialog, int id, size_t limit);

// Windows-1250 characters as the text a box shows.
std::string ShownCharacters(const std::string& cp1250);

// The text as an unsigned decimal number: digits only, at least one. A number
// too large for the result is clamped, which keeps it above every limit the
// pages apply.
std::optional<unsigned long> DecimalNumber(const std::string& text);

}  // namespace zemlix
