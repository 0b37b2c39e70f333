#pragma once
// What the editor's pages and the dialogs they open work with, passed to
// each of them explicitly.
#include "model/FormRecord.h"
#include "model/Template.h"
#include "base/Dialog.h"
#include "base/PlatformServices.h"

namespace zemlix {

// Editor state that lives for the program's run, from one opening of the
// sheet to the next; the application owns it.
struct EditorMemory {
    // Form page: the row (0..7) whose "více..." button was pressed last.
    int dialogRow = 0;
    // The field property dialog's "show input mark" check box, per form and
    // row. The record holds only the mark character.
    bool inputMarkOn[kFormCount][kFormRows] = {};
};

struct EditorContext {
    TemplateStore& store;
    PlatformServices& ui;     // message boxes and file dialogs
    DialogRunner& runner;     // dialogs opened from a page, run modally
    EditorMemory& memory;
};

}  // namespace zemlix
