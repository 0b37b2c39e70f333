#pragma once
// Open, Save and Save As of template files with their file dialogs and
// messages. The file layout and the load and write themselves are in
// model/TemplateFile.h.
#include <string>

#include "model/TemplateFile.h"
#include "base/PathRules.h"
#include "base/PlatformServices.h"
#include "shell/Preferences.h"

namespace zemlix {

struct TemplateFileContext {
    TemplateStore& store;
    const Preferences& preferences;
    PlatformServices& ui;
    RecentFileHook& recent;
};

// Loads the file named by currentFileName. A wrong format is reported
// (11310); a file that cannot be opened is passed over without a message.
bool LoadCurrentTemplate(TemplateFileContext& context);

// The Open dialog (the first file type *.ZMX, then *.*), offering lastFile
// when autoOpenLast is on; then the load. currentFileName is emptied (or
// set to lastFile) before the dialog and keeps that value when it is
// cancelled. True when a file was loaded.
bool OpenTemplate(TemplateFileContext& context);

// Writes to currentFileName, or runs Save As when there is none. A file that
// cannot be written is reported (11309). True when the file was written.
bool SaveTemplate(TemplateFileContext& context);

// The Save As dialog (*.ZMX, default extension ZMX, overwrite question);
// ".ZMX" is appended to a name that does not end in it (any letter case),
// and the user is asked before that name replaces an existing file. A path
// longer than 255 bytes is refused with a message (11311).
bool SaveTemplateAs(TemplateFileContext& context);

}  // namespace zemlix
