#include "shell/Application.h"

#include "editor/EditorSheet.h"
#include "link/SerialPort.h"
#include "shell/AboutBox.h"
#include "base/MessageText.h"
#include "base/PathRules.h"
#include "shell/PreferencesDialog.h"
#include "shell/TemplateFileDialogs.h"

namespace zemlix {

Application::Application(PlatformServices& ui, Frame& frame, TerminalLink& link, Clock& clock,
                         std::string programDirectory)
    : sim(store.tmpl, *this, clock),
      ui_(ui),
      frame_(frame),
      link_(link),
      programDirectory_(std::move(programDirectory)) {}

void Application::Start(const std::string& commandLineFile) {
    ResetNewTemplate(store.tmpl);
    ReadPreferences(PreferencesPath(), preferences);
    std::string file;
    if (!commandLineFile.empty()) {
        // The command line stands for the Open dialog's choice.
        if (AcceptChosenPath(ui_, commandLineFile)) file = commandLineFile;
    } else if (preferences.autoOpenLast && preferences.lastFile != kNoLastFile) {
        file = preferences.lastFile;
    }
    if (!file.empty()) {
        store.currentFileName = file;
        TemplateFileContext context{store, preferences, ui_, *this};
        LoadCurrentTemplate(context);
    }
    frame_.PlaceWindow(kMainWindowX, kMainWindowY, preferences.alwaysOnTop != 0);
    ShowRecentEntries();
    ShowMainMenu(sim, RedrawArea::WholeDisplay);
}

void Application::DispatchCommand(int command) {
    TemplateFileContext context{store, preferences, ui_, *this};
    switch (command) {
    case kCmdNew:
        New();
        break;
    case kCmdOpen:
        Open();
        break;
    case kCmdSave:
        SaveTemplate(context);
        break;
    case kCmdSaveAs:
        SaveTemplateAs(context);
        break;
    case kCmdEdit:
        OpenEditor();
        break;
    case kCmdPreferences:
        RunPreferences();
        break;
    case kCmdDownloadTemplate:
    case kCmdDownloadLookup:
    case kCmdReceiveData:
        Transfer(command);
        break;
    case kCmdAbout:
        RunAbout();
        break;
    case kCmdExit:
        RequestClose();
        break;
    default:
        if (command >= kCmdRecentFirst && command <= kCmdRecentLast) OpenRecent(command - kCmdRecentFirst);
        break;
    }
}

bool Application::RequestClose() {
    if (!AskToSave()) return false;
    frame_.CloseWindow();
    return true;
}

void Application::AddRecentFile(const std::string& path) {
    PutRecentFile(preferences, path);
    ShowRecentEntries();
    WritePreferences(PreferencesPath(), preferences);
}

bool Application::AskToSave() {
    if (!store.modified) return true;
    TemplateFileContext context{store, preferences, ui_, *this};
    return AskSaveChanges(ui_, [&context] { return SaveTemplate(context); }) != MessageAnswer::Cancel;
}

void Application::New() {
    if (!AskToSave()) return;
    sim.recordCounter = 0;
    store.currentFileName.clear();
    store.modified = false;
    ResetNewTemplate(store.tmpl);
    OpenEditor();
}

void Application::Open() {
    if (!AskToSave()) return;
    sim.recordCounter = 0;
    store.modified = false;
    ResetNewTemplate(store.tmpl);
    ReadPreferences(PreferencesPath(), preferences);
    // The file may have been edited by hand: the menu shows the list the
    // recent-file commands now open.
    ShowRecentEntries();
    frame_.PlaceWindow(kMainWindowX, kMainWindowY, preferences.alwaysOnTop != 0);
    TemplateFileContext context{store, preferences, ui_, *this};
    if (OpenTemplate(context)) OpenEditor();
}

void Application::OpenEditor() {
    EditorContext context{store, ui_, frame_, editorMemory_};
    EditorSheet sheet(context, [this] { FormPageApplied(sim); });
    frame_.RunEditor(sheet);
}

void Application::RunPreferences() {
    const std::string programDirectory = programDirectory_;
    PreferencesProcedure procedure(preferences, PreferencesPath(), [programDirectory](long port) {
        return PortDevice(ComPortName(port), programDirectory);
    });
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    frame_.RunDialog(dialog);
    // The dialog read the file again, which may have changed the list.
    ShowRecentEntries();
    frame_.SetTopmost(preferences.alwaysOnTop != 0);
}

void Application::RunAbout() {
    AboutBoxProcedure procedure;
    Dialog dialog(AboutBoxTemplate(), procedure);
    frame_.RunDialog(dialog);
}

void Application::OpenRecent(int index) {
    if (index >= static_cast<int>(preferences.recentFiles.size())) return;
    store.currentFileName = preferences.recentFiles[index];
    TemplateFileContext context{store, preferences, ui_, *this};
    LoadCurrentTemplate(context);
    ShowMainMenu(sim, RedrawArea::WholeDisplay);
}

LinkRequest Application::MakeLinkRequest(int via) const {
    LinkRequest request;
    request.port = ComPortName(preferences.comPort);
    request.configDir = programDirectory_;
    request.speedIndex = preferences.speedIndex;
    request.cradle = via == 0;
    return request;
}

void Application::Transfer(int command) {
    const int via = command == kCmdReceiveData ? preferences.receiveVia : preferences.downloadVia;
    if (via != 0 && via != 1) return;
    const LinkRequest request = MakeLinkRequest(via);
    if (command == kCmdDownloadTemplate) link_.DownloadTemplate(store, request, line);
    if (command == kCmdDownloadLookup) link_.DownloadLookupFile(request, line);
    if (command == kCmdReceiveData) link_.ReceiveData(request, line);
}

void Application::ShowRecentEntries() { frame_.SetCommandMenu(CommandMenu(preferences.recentFiles)); }

void Application::ShowWarning(int captionText, int messageText) {
    ShowNumberedMessage(ui_, captionText, messageText, MessageButtons::Ok, MessageIcon::Warning);
}

void Application::PostCommand(int command) { frame_.PostCommand(command); }

void Application::ReleasePointer() { frame_.ReleasePointer(); }

}  // namespace zemlix
