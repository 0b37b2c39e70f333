#pragma once
// The application: the one Template with its file name and modified flag,
// the preferences, the line settings and the simulator, and the commands
// that work on them. Everything the commands show or ask goes through the
// platform services and the frame, so the whole of it runs without a window
// system.
//
// The desktop program creates it, calls Start() once its main window exists,
// passes every menu choice and accelerator to DispatchCommand, and a close
// request of the window (Alt+F4, the window menu) to RequestClose.
#include <functional>
#include <string>
#include <vector>

#include "editor/EditorContext.h"
#include "link/LineSettings.h"
#include "link/PortDiscovery.h"
#include "model/TemplateFile.h"
#include "model/TemplateName.h"
#include "base/Clock.h"
#include "shell/Frame.h"
#include "base/PlatformServices.h"
#include "shell/Preferences.h"
#include "shell/TerminalLink.h"
#include "simulator/SimRuntime.h"

namespace zemlix {

// The main window's title: TemplateName, a "*" while the template holds
// unsaved changes, then " — ZEMLIX".
std::string WindowTitle(const TemplateStore& store);

class Application : public RecentFileHook, public SimHost {
public:
    // `programDirectory` ends in '/'; ZEMLIX.ini lives there.
    Application(PlatformServices& ui, Frame& frame, TerminalLink& link, Clock& clock, std::string programDirectory);

    // The main window's creation: reset the Template, read the preferences,
    // open `commandLineFile` when one was given, else reopen the last file
    // when asked; place the window, fill the recent entries of the menu and
    // show the simulator's main screen. Either file is loaded the same way:
    // one that cannot be opened is passed over, a wrong format is reported.
    void Start(const std::string& commandLineFile = std::string());

    // Carries out command `command`; numbers without a command are ignored.
    void DispatchCommand(int command);

    // A template file dropped onto the window: opened as Open opens the
    // chosen file (after the save question), then shown by the simulator.
    void OpenDroppedFile(const std::string& path);

    // A close request: asks to save a modified Template; on Cancel (or a
    // save that failed) the window stays. True when the window was closed.
    bool RequestClose();

    // Called after every save and every load whose format was accepted.
    void AddRecentFile(const std::string& path) override;

    // What the simulator asks of its host: the collection warning, the New
    // command after the key press, the pointer released.
    void ShowWarning(int captionText, int messageText) override;
    void PostCommand(int command) override;
    void ReleasePointer() override;

    std::string PreferencesPath() const { return programDirectory_ + kPreferencesFileName; }
    std::string WindowPositionPath() const { return programDirectory_ + kWindowPositionFileName; }
    const std::string& ProgramDirectory() const { return programDirectory_; }

    // The serial ports present, for the download to several terminals.
    std::function<std::vector<SerialPortInfo>()> listPorts = [] { return ListSerialPorts(); };

    TemplateStore store;
    Preferences preferences;
    LineSettings line;
    SimRuntime sim;

private:
    bool AskToSave();  // false: the command stops
    void New();
    void Open();
    bool OpenFresh(const std::string& path);  // Open's load: false when the file was refused
    void OpenEditor();
    void RunPreferences();
    void RunAbout();
    void ShowHelp();
    void OpenRecent(int index);
    void Transfer(int command);
    void DownloadToMany();
    // Shows a received data file chosen in the Open dialog.
    void ViewData();
    void ShowRecentEntries();
    void ShowTitle();
    LinkRequest MakeLinkRequest(int via) const;

    PlatformServices& ui_;
    Frame& frame_;
    EditorMemory editorMemory_;  // the editor's state from one opening to the next
    TerminalLink& link_;
    std::string programDirectory_;
};

}  // namespace zemlix
