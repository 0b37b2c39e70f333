#include "shell/Application.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "editor/EditorSheet.h"
#include "link/SerialPort.h"
#include "shell/AboutBox.h"
#include "base/MessageText.h"
#include "base/PathRules.h"
#include "base/Version.h"
#include "shell/PreferencesDialog.h"
#include "shell/StationPortsDialog.h"
#include "shell/TemplateFileDialogs.h"

namespace zemlix {

std::string WindowTitle(const TemplateStore& store) {
    return TemplateName(store) + (store.modified ? "*" : "") + " — ZEMLIX";
}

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
        TemplateFileContext context{store, preferences, ui_, *this};
        OpenTemplateFile(context, file, true);
    }
    const std::optional<WindowPosition> saved = ReadWindowPosition(WindowPositionPath());
    const WindowPosition at = saved.value_or(WindowPosition{kMainWindowX, kMainWindowY});
    frame_.PlaceWindow(at.x, at.y, preferences.alwaysOnTop != 0);
    ShowRecentEntries();
    ShowMainMenu(sim, RedrawArea::WholeDisplay);
    ShowTitle();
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
    case kCmdHelp:
        ShowHelp();
        break;
    case kCmdDownloadMany:
        DownloadToMany();
        break;
    case kCmdExportPicture:
        ExportApplicationPicture(context, sim.clock.Now());
        break;
    case kCmdViewData:
        ViewData();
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
    // Any command may have changed the file's name or its modified flag.
    ShowTitle();
}

bool Application::RequestClose() {
    if (!AskToSave()) return false;
    WriteWindowPosition(WindowPositionPath(), frame_.Position());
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
    ReadPreferences(PreferencesPath(), preferences);
    // The file may have been edited by hand: the menu shows the list the
    // recent-file commands now open.
    ShowRecentEntries();
    // The window stays where the user put it.
    frame_.SetTopmost(preferences.alwaysOnTop != 0);
    TemplateFileContext context{store, preferences, ui_, *this};
    // The Template is reset only once a file was chosen: a cancelled dialog
    // must not leave defaults behind under the old file name.
    const std::optional<std::string> chosen = ChooseTemplateToOpen(context);
    if (chosen && OpenFresh(*chosen)) OpenEditor();
}

bool Application::OpenFresh(const std::string& path) {
    TemplateFileContext context{store, preferences, ui_, *this};
    if (!OpenTemplateFile(context, path, true)) return false;
    sim.recordCounter = 0;
    store.modified = false;
    return true;
}

void Application::OpenDroppedFile(const std::string& path) {
    if (!AskToSave() || !AcceptChosenPath(ui_, path)) return;
    if (OpenFresh(path)) ShowMainMenu(sim, RedrawArea::WholeDisplay);
    ShowTitle();
}

void Application::OpenEditor() {
    EditorContext context{store, ui_, frame_, editorMemory_};
    EditorSheet sheet(context, [this] { FormPageApplied(sim); });
    const Template before = store.tmpl;
    frame_.RunEditor(sheet);
    // The form page's hook redraws the screen before the later pages apply;
    // their texts (the main menu's among them) are shown once all are in.
    if (std::memcmp(&before, &store.tmpl, sizeof before) != 0) ShowMainMenu(sim, RedrawArea::WholeDisplay);
}

void Application::RunPreferences() {
    const std::string programDirectory = programDirectory_;
    PreferencesProcedure procedure(
        preferences, PreferencesPath(),
        [programDirectory](const std::string& port) { return PortDevice(port, programDirectory); }, listPorts);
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

void Application::ShowHelp() {
    // The installed guide when there is one, else the one beside the sources.
    std::string readme = kInstalledReadme;
    struct stat info;
    if (::stat(readme.c_str(), &info) != 0) readme = kSourceReadme;
    ui_.ShowMessageBox({MessageText(kTextHelpCaption), TextWithValue(kTextHelp, readme), MessageButtons::Ok,
                        MessageIcon::Information, kTextHelp});
}

void Application::OpenRecent(int index) {
    if (index >= static_cast<int>(preferences.recentFiles.size())) return;
    // A save behind the question reorders the list: take the path first.
    const std::string path = preferences.recentFiles[index];
    if (!AskToSave()) return;
    TemplateFileContext context{store, preferences, ui_, *this};
    if (!OpenTemplateFile(context, path, false)) return;
    // The question before came first, so what is shown now is the file.
    store.modified = false;
    ShowMainMenu(sim, RedrawArea::WholeDisplay);
}

LinkRequest Application::MakeLinkRequest(int via) const {
    LinkRequest request;
    request.port = PreferredPort(preferences);
    request.configDir = programDirectory_;
    request.speedIndex = preferences.speedIndex;
    request.cradle = via == 0;
    request.encoding = preferences.receivedEncoding == 1 ? ReceivedEncoding::Utf8 : ReceivedEncoding::Windows1250;
    return request;
}

void Application::Transfer(int command) {
    const int via = command == kCmdReceiveData ? preferences.receiveVia : preferences.downloadVia;
    if (via != 0 && via != 1) return;
    const LinkRequest request = MakeLinkRequest(via);
    // Everything the transfer needs of the program is made here, so that it
    // may run on another thread while the window shows the Template.
    if (command == kCmdDownloadTemplate) {
        DownloadImage image;
        MakeDownloadImage(store.tmpl, image);
        link_.DownloadTemplate(image, TemplateName(store), request, line);
    }
    if (command == kCmdDownloadLookup) {
        if (const std::optional<std::string> path = ChooseLookupFile(ui_)) link_.DownloadLookupFile(*path, request, line);
    }
    if (command == kCmdReceiveData) {
        if (const std::optional<std::string> path = ChooseDataFile(ui_)) link_.ReceiveData(*path, request, line);
    }
}

void Application::ShowTitle() { frame_.ShowTitle(WindowTitle(store)); }

void Application::DownloadToMany() {
    if (preferences.downloadVia != 0 && preferences.downloadVia != 1) return;
    const std::vector<SerialPortInfo> ports = listPorts();
    if (ports.empty()) {
        ui_.ShowMessageBox({MessageText(12620), MessageText(12605), MessageButtons::Ok, MessageIcon::Warning});
        return;
    }
    const LinkRequest request = MakeLinkRequest(preferences.downloadVia);
    // The preferences' port may be a link (COMn, a by-id name): it is found by the device behind it.
    std::error_code ec;
    const std::string device = std::filesystem::weakly_canonical(PortDevice(request.port, request.configDir), ec);
    StationPortsProcedure procedure(ports, ec ? request.port : device);
    const DialogTemplate dialogTemplate = StationPortsTemplate(ports);
    Dialog dialog(dialogTemplate, procedure);
    if (frame_.RunDialog(dialog) != 1) return;
    DownloadImage image;
    MakeDownloadImage(store.tmpl, image);
    link_.DownloadTemplateToMany(image, procedure.Chosen(), request);
}

void Application::ViewData() {
    FileDialogRequest dialog;
    dialog.filters.push_back({MessageText(11402), "*.TXT"});
    dialog.defaultExtension = "TXT";
    const std::optional<std::string> picked = ui_.OpenFileDialog(dialog);
    if (picked && AcceptChosenPath(ui_, *picked)) ui_.ShowReceivedData(*picked);
}

void Application::ShowRecentEntries() { frame_.SetCommandMenu(CommandMenu(preferences.recentFiles)); }

void Application::ShowWarning(int captionText, int messageText) {
    ShowNumberedMessage(ui_, captionText, messageText, MessageButtons::Ok, MessageIcon::Warning);
}

void Application::PostCommand(int command) { frame_.PostCommand(command); }

void Application::ReleasePointer() { frame_.ReleasePointer(); }

}  // namespace zemlix
