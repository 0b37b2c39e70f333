/*
 * Runs the Open, Save, Save As and picture-export commands. Each one builds a FileDialogRequest,
 * passes the chosen path through AcceptChosenPath, then loads or writes through the model layer
 * and reports failures in message boxes. All state comes from the TemplateFileContext the caller
 * passes. Here only OpenTemplateFile and SaveTemplateAs assign currentFileName. SaveTemplateAs
 * ends by calling SaveTemplate, and SaveTemplate sends an unnamed template back to SaveTemplateAs.
 */
#include "shell/TemplateFileDialogs.h"

#include <sys/stat.h>

#include <cctype>

#include "base/FileReplacement.h"
#include "base/MessageText.h"
#include "simulator/ApplicationSheet.h"

namespace zemlix {

namespace {

enum : int {
    kTextPngFiles = 12961,   // "Obrázky PNG (*.png)"
    kTextHtmlFiles = 12962,  // "Stránky HTML (*.html)"
};

// Compares the last four characters without regard to case, so "plan.zmx" and "PLAN.Zmx" pass. A
// name shorter than four characters fails before any character is read.
bool EndsInZmx(const std::string& path) {
    if (path.size() < 4) return false;
    const std::string tail = path.substr(path.size() - 4);
    return tail[0] == '.' && std::toupper(static_cast<unsigned char>(tail[1])) == 'Z' &&
           std::toupper(static_cast<unsigned char>(tail[2])) == 'M' &&
           std::toupper(static_cast<unsigned char>(tail[3])) == 'X';
}

// Any entry stat can reach counts as existing, including a folder; a stat failure of any kind
// reads as absent.
bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The path takes the place of the first "%s" in the message text; a text without one is shown
// unchanged. Only Yes counts as consent.
bool ConfirmReplace(PlatformServices& ui, const std::string& path) {
    std::string question = MessageText(kTextReplaceFile);
    const size_t at = question.find("%s");
    if (at != std::string::npos) question.replace(at, 2, path);
    return ui.ShowMessageBox({kProgramTitle, question, MessageButtons::YesNo, MessageIcon::Warning,
                              kTextReplaceFile, Question::ReplaceFile}) == MessageAnswer::Yes;
}

// A file that could not be written (11309 and why), or one written with a
// warning.
void ReportWrite(PlatformServices& ui, bool ok, const std::string& error, const std::string& warning) {
    // A failure shows its error text under the fixed line and hides any warning; a warning appears
    // only after a successful write.
    if (!ok) {
        ui.ShowMessageBox({MessageText(kTextError), std::string(MessageText(kTextCannotCreate)) + "\n" + error,
                           MessageButtons::Ok, MessageIcon::Warning, kTextCannotCreate});
    } else if (!warning.empty()) {
        ui.ShowMessageBox({MessageText(kTextError), warning, MessageButtons::Ok, MessageIcon::Warning});
    }
}

// The folder part of a path, with its final slash; empty for a bare name.
std::string FolderOf(const std::string& path) {
    // For example "/home/u/a.zmx" gives "/home/u/".
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a file dialog without a file to offer starts: the folder of the
// current template, else of the most recent one, rather than wherever the
// program was started from.
std::string StartFolder(const std::string& current, const Preferences& preferences) {
    // Tried in order: the current name, then lastFile unless it holds kNoLastFile, then the first
    // recent file, and finally an empty start.
    if (!current.empty()) return FolderOf(current);
    if (preferences.lastFile != kNoLastFile) return FolderOf(preferences.lastFile);
    return preferences.recentFiles.empty() ? std::string() : FolderOf(preferences.recentFiles.front());
}

}  // namespace

bool OpenTemplateFile(TemplateFileContext& context, const std::string& path, bool fresh) {
    // The load works on a copy, so a refused or unreadable file leaves context.store untouched.
    TemplateStore trial;
    trial.tmpl = context.store.tmpl;
    // Without `fresh`, the load starts from the current Template's values instead of a new one's.
    if (fresh) ResetNewTemplate(trial.tmpl);
    trial.currentFileName = path;
    const LoadResult result = LoadTemplateFile(trial, &context.recent);
    // Only a refused format gets a message; any other status besides Loaded returns false
    // silently.
    if (result.status == LoadStatus::FormatRefused) ShowMessage(context.ui, result.messageNumber);
    if (result.status != LoadStatus::Loaded) return false;
    // The Template and the path a later Save writes to are copied back only after a successful
    // load.
    context.store.tmpl = trial.tmpl;
    context.store.currentFileName = path;
    return true;
}

std::optional<std::string> ChooseTemplateToOpen(TemplateFileContext& context) {
    const Preferences& preferences = context.preferences;
    FileDialogRequest request;
    request.filters = {{MessageText(10000), MessageText(10100)}, {MessageText(10001), MessageText(10101)}};
    // With autoOpenLast the dialog is offered the last file itself; otherwise it gets only a
    // folder from StartFolder.
    request.initialPath = preferences.autoOpenLast && preferences.lastFile != kNoLastFile
                              ? preferences.lastFile
                              : StartFolder(context.store.currentFileName, preferences);
    request.confirmOverwrite = false;
    std::optional<std::string> chosen = context.ui.OpenFileDialog(request);
    // A cancelled dialog and a path that AcceptChosenPath refuses both give an empty result.
    if (!chosen || !AcceptChosenPath(context.ui, *chosen)) return std::nullopt;
    return chosen;
}

bool SaveTemplate(TemplateFileContext& context) {
    TemplateStore& store = context.store;
    // An unnamed template goes to Save As, which sets the name and calls back here, so the write
    // then takes the path below.
    if (store.currentFileName.empty()) return SaveTemplateAs(context);
    const WriteResult result = WriteTemplateFile(store, store.currentFileName, &context.recent);
    ReportWrite(context.ui, result.ok, result.error, result.warning);
    return result.ok;
}

bool SaveTemplateAs(TemplateFileContext& context) {
    FileDialogRequest request;
    request.filters = {{MessageText(11401), "*.ZMX"}};
    request.defaultExtension = "ZMX";
    const std::string& current = context.store.currentFileName;
    request.initialPath = current.empty() ? StartFolder(current, context.preferences) : current;
    request.confirmOverwrite = true;
    const std::optional<std::string> chosen = context.ui.SaveFileDialog(request);
    if (!chosen) return false;
    std::string path = *chosen;
    // For example "plan" becomes "plan.ZMX", while "plan.zmx" is kept as typed.
    if (!EndsInZmx(path)) {
        path += ".ZMX";
        // The dialog asked about the name as typed; the name now written is
        // another one, so ask about it here.
        if (Exists(path) && !ConfirmReplace(context.ui, path)) return false;
    }
    // The check runs after the extension is settled, so the appended form is the one accepted or
    // refused.
    if (!AcceptChosenPath(context.ui, path)) return false;
    context.store.currentFileName = path;
    return SaveTemplate(context);
}

bool ExportApplicationPicture(TemplateFileContext& context, const LocalTime& now) {
    FileDialogRequest request;
    request.filters = {{MessageText(kTextPngFiles), "*.png"}, {MessageText(kTextHtmlFiles), "*.html;*.htm"}};
    request.defaultExtension = "png";
    request.initialPath = StartFolder(context.store.currentFileName, context.preferences);
    request.confirmOverwrite = true;
    const std::optional<std::string> chosen = context.ui.SaveFileDialog(request);
    if (!chosen) return false;
    std::string path = *chosen;
    // A name whose ending SheetFormatOf does not recognise gets ".png" and is written as PNG; for
    // example "screens" becomes "screens.png".
    std::optional<SheetFormat> format = SheetFormatOf(path);
    if (!format) {
        path += ".png";
        format = SheetFormat::Png;
        if (Exists(path) && !ConfirmReplace(context.ui, path)) return false;
    }
    if (!AcceptChosenPath(context.ui, path)) return false;
    const std::string bytes = ApplicationSheetFile(BuildApplicationSheet(context.store.tmpl, now), *format, 1,
                                                   ApplicationSheetTitle(context.store.currentFileName));
    std::string error, warning;
    const bool ok =
        WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error, &warning);
    ReportWrite(context.ui, ok, error, warning);
    return ok;
}

}  // namespace zemlix
