#pragma once
// The sixteen parameter dialogs of the reader page, one per "Více..."
// button. They are one table: each dialog is a list of check boxes and
// radio groups over reader-settings fields, the length dialogs add the two
// length boxes. Every dialog's OK writes all of its fields into the
// settings at once; "Storno" writes nothing.
#include <memory>
#include <vector>

#include "base/Dialog.h"
#include "model/ReaderSettings.h"

namespace zemlix {

// Controls the length dialogs share (MSIDLG too).
enum LengthDialogControl : int {
    kLengthMaxLabel = 401,
    kLengthMinLabel = 402,
    kLengthMaxBox = 501,
    kLengthMinBox = 502,
};

// The largest length the seven bits of a maximum-length field hold.
inline constexpr int kMaxSymbolLength = 127;

// The "Více..." buttons of the reader page, in table order.
const std::vector<int>& SymbologyButtons();

// The dialog that button opens; nullptr when the button opens none.
const DialogTemplate* SymbologyDialogTemplate(int button);

// The rules of the dialog that button opens, over settings; nullptr when
// the button opens none.
std::unique_ptr<DialogProcedure> MakeSymbologyProcedure(int button, ReaderSettings& settings);

// Runs the dialog of button modally over settings and returns its result
// (kOkId or kCancelId); 0 when the button opens no dialog.
int RunSymbologyDialog(int button, ReaderSettings& settings, DialogRunner& runner);

}  // namespace zemlix
