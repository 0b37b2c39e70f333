#pragma once
// The form screen: each row's prompt and data as the terminal shows them,
// and data entry with the keys. The current form is form rt.currentTarget,
// its entries rt.rows; the row being entered is the form's currentRow.
#include "simulator/SimRuntime.h"

namespace zemlix {

// Starts form n (1..10) fresh: entries rebuilt from the record, initial
// values filled in, the first input row current.
void EnterForm(SimRuntime& rt, int form);

// Rebuilds the display of the current form from its entries.
void ShowForm(SimRuntime& rt);

// A key on the form screen (Esc and arrow down are the runtime's).
void FormKey(SimRuntime& rt, int code);

// Enters one character into the current row, checked by the row's type.
void EnterChar(SimRuntime& rt, char ch);

// The multi-tap timeout, run by every clock tick.
void MultiTapStep(SimRuntime& rt);

// The pending multi-tap character goes into the row now.
void EnterPendingChar(SimRuntime& rt);

// The character of key `code` in normal mode, or at multi-tap position
// `phase` in alpha mode; 0 when the key gives none.
char KeyCharacter(int code, bool alpha, int phase);

// The entry-error screen: kind 1 a character of the wrong type, kind 2 an
// entry shorter than the row's minimum.
void ShowEntryError(SimRuntime& rt, int kind);

// Input rows above and below row r of the current form; r when there is none.
int PrevInputRow(const SimRuntime& rt, int r);
int NextInputRow(const SimRuntime& rt, int r);

}  // namespace zemlix
