#pragma once
// Open, Save and Save As of template files with their file dialogs and
// messages. The file layout and the load and write themselves are in
// model/TemplateFile.h.
#include <string>

#include "base/Clock.h"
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

// Loads the template file at `path`; with `fresh` the Template is reset to
// a new one's defaults before the file's members are read. Only a file that
// is accepted changes anything (the Template, currentFileName, the recent
// files), so a later Save never writes over a file that was refused. A
// wrong format is reported (11310); a file that cannot be opened is passed
// over without a message. modified is the caller's.
bool OpenTemplateFile(TemplateFileContext& context, const std::string& path, bool fresh);

// The Open dialog (the first file type *.ZMX, then *.*), offering lastFile
// when autoOpenLast is on. Nothing of the store changes here, so a cancelled
// dialog leaves it as it was. Empty when cancelled or refused.
std::optional<std::string> ChooseTemplateToOpen(TemplateFileContext& context);

// Writes to currentFileName, or runs Save As when there is none. A file that
// cannot be written is reported (11309). True when the file was written.
bool SaveTemplate(TemplateFileContext& context);

// The Save As dialog (*.ZMX, default extension ZMX, overwrite question);
// ".ZMX" is appended to a name that does not end in it (any letter case),
// and the user is asked before that name replaces an existing file. A path
// longer than 255 bytes is refused with a message (11311).
bool SaveTemplateAs(TemplateFileContext& context);

// Exportovat obrázek aplikace: a save dialog with PNG and HTML pages, then the
// picture of every screen of the Template (simulator/ApplicationSheet.h),
// its status line at `now`. ".png" is appended to a name that ends in
// neither. A file that cannot be written is reported (11309), and nothing
// of it is left behind. True when the file was written.
bool ExportApplicationPicture(TemplateFileContext& context, const LocalTime& now);

}  // namespace zemlix
