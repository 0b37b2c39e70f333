#pragma once
// What an editor page works with, passed to it explicitly: the Template, the
// desktop's services, the runner of its sub-dialogs and the editor state that
// lives for the program's run.
#include "model/Template.h"
#include "shell/Dialog.h"
#include "shell/PlatformServices.h"

namespace zemlix {

// Editor state kept from one opening of the sheet to the next.
struct EditorMemory {};

struct EditorContext {
    TemplateStore& store;
    PlatformServices& ui;
    DialogRunner& runner;
    EditorMemory& memory;
};

}  // namespace zemlix
