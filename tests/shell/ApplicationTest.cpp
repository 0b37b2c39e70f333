/*
 * Drives Application end to end against fakes. FakePlatform records messages and file dialogs and
 * supplies the queued answers and chosen files. FakeFrame records placements, titles, editors,
 * dialogs and recent-menu entries, and runs queued editor and dialog actions. FakeLink records
 * transfer requests, and StillClock holds time at zero. Each test builds the Application over a
 * fresh temporary program directory, so ZEMLIX.ini and ZEMLIX.pos are absent unless a test writes
 * them. Commands go through DispatchCommand, and the tests check the save question, loading and
 * saving, the recent list, transfers and the window state that result.
 */
#include "shell/Application.h"
#include "shell/StationPortsDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "FakeFrame.h"
#include "FakePlatform.h"
#include "base/MessageText.h"
#include "shell/PreferencesDialog.h"

namespace zemlix {
namespace {

namespace fs = std::filesystem;
using testing::FakeFrame;
using testing::FakePlatform;

// A clock that reports zero and does not sleep, so nothing in the application waits or depends on
// the time of day.
class StillClock : public Clock {
public:
    uint64_t NowMs() override { return 0; }
    LocalTime Now() override { return LocalTime{}; }
    void SleepMs(uint32_t) override {}
};

// One recorded transfer: a description built from the call and its name or path, plus the request
// as it was passed.
struct LinkCall {
    std::string what;
    LinkRequest request;
};

// Records each transfer call in order instead of performing it, so tests can check which call ran,
// on which file, and with which LinkRequest.
class FakeLink : public TerminalLink {
public:
    std::vector<LinkCall> calls;
    void DownloadTemplate(const DownloadImage&, const std::string& name, const LinkRequest& request,
                          LineSettings&) override {
        calls.push_back({"template " + name, request});
    }
    void DownloadLookupFile(const std::string& path, const LinkRequest& request, LineSettings&) override {
        calls.push_back({"lookup " + path, request});
    }
    void ReceiveData(const std::string& path, const LinkRequest& request, LineSettings&) override {
        calls.push_back({"receive " + path, request});
    }
    void DownloadTemplateToMany(const DownloadImage&, const std::vector<std::string>& ports,
                                const LinkRequest& request) override {
        // Lists the ports in the order received, so the test can see which ticked ports reached
        // the link.
        std::string what = "station";
        for (const std::string& port : ports) what += " " + port;
        calls.push_back({what, request});
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place and creates a unique directory. programDir gets a
    // trailing slash because tests build file names by appending to it.
    void SetUp() override {
        char name[] = "/tmp/zemlix-app-XXXXXX";
        dir = mkdtemp(name);
        programDir = dir.string() + "/";
    }
    // Removes the directory together with every preferences and template file the test wrote.
    void TearDown() override { fs::remove_all(dir); }

    // Replaces any earlier Application, so a test may call this more than once. The fakes persist
    // across calls, so their recordings accumulate unless a test clears them.
    Application& Started() {
        app = std::make_unique<Application>(ui, frame, link, clock, programDir);
        app->Start();
        return *app;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Reads the whole file as bytes; a missing file yields an empty string.
    std::string ReadAll(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Writes ZEMLIX.ini exactly as given. Fields end in carriage returns, and the paths after the
    // seven leading fields become the recent files.
    void WriteIni(const std::string& bytes) { std::ofstream(programDir + "ZEMLIX.ini", std::ios::binary) << bytes; }
    // A template file whose form 1 has escTarget `mark`.
    std::string TemplateFile(const std::string& name, uint8_t mark) {
        // Uses its own TemplateStore, so the Application under test is not touched. The write must
        // succeed, or the tests built on the file would check nothing.
        TemplateStore other;
        ResetNewTemplate(other.tmpl);
        other.tmpl.forms[0].escTarget = mark;
        EXPECT_TRUE(WriteTemplateFile(other, Path(name), nullptr).ok);
        return Path(name);
    }
    // The user makes a change in the editor and confirms it.
    void Modify() {
        // FakeFrame runs this action when the editor opens. Form 1's escTarget of 13 is the mark
        // later checks use to tell the edited template from a loaded or reset one.
        frame.editorActions.push_back([](EditorSheet& sheet) {
            sheet.Forms().Forms()[0].escTarget = 13;
            sheet.Forms().Forms()[9].nextTarget ^= 1;  // a change even when form 1 already leads to 13
            sheet.Ok();
        });
        app->DispatchCommand(kCmdEdit);
        // A fatal ASSERT inside a helper returns only from the helper; the calling test keeps
        // running.
        ASSERT_TRUE(app->store.modified);
    }

    fs::path dir;
    std::string programDir;
    FakePlatform ui;
    FakeFrame frame;
    FakeLink link;
    StillClock clock;
    // Held by pointer, so each Started call can build a fresh Application over the same fakes.
    std::unique_ptr<Application> app;
};

TEST_F(ApplicationTest, FirstStartWithoutPreferencesFile) {
    // With no ZEMLIX.ini, lastFile holds the marker "Unknow", the recent menu stays empty and the
    // window goes to the default place 300,50.
    Application& a = Started();
    EXPECT_EQ(a.preferences.lastFile, "Unknow");
    EXPECT_TRUE(frame.recentEntries.empty());
    EXPECT_EQ(frame.placements, std::vector<std::string>{"300,50 not-topmost"});
    EXPECT_EQ(a.store.currentFileName, "");
    EXPECT_FALSE(a.store.modified);
    EXPECT_EQ(std::memcmp(a.store.tmpl.signature, "T650-1.00", 10), 0);
    EXPECT_EQ(a.sim.screenState, kScreenMain);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(frame.editorCaptions.empty());
}

// The simulator's host is the application: with nothing to run, data
// collection warns through the platform services and asks the frame to run
// New after the key press.
TEST_F(ApplicationTest, CollectionWithoutARunnableTemplateWarnsAndPostsNew) {
    Application& a = Started();
    StartCollection(a.sim);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, MessageText(11004));
    EXPECT_EQ(ui.messages[0].textNumber, 11102);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    // New is posted to the frame rather than dispatched at once, so it appears in postedCommands.
    EXPECT_EQ(frame.postedCommands, std::vector<int>{kCmdNew});
}

TEST_F(ApplicationTest, StartReopensTheLastFileWhenAsked) {
    const std::string file = TemplateFile("last.ZMX", 17);
    // One recent file gives two menu entries, the file and a separator (the separator has command
    // 0, as the Save As test shows). The seventh field is 1 here, and the window is placed
    // topmost.
    WriteIni(file + "\r0\r0\r1\r0\r1\r1\r" + file + "\r");
    Application& a = Started();
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 17);
    EXPECT_EQ(a.store.currentFileName, file);
    EXPECT_EQ(frame.placements, std::vector<std::string>{"300,50 topmost"});
    ASSERT_EQ(frame.recentEntries.size(), 2u);
    EXPECT_EQ(frame.recentEntries[0].command, 3300);
}

TEST_F(ApplicationTest, StartPassesOverAMissingLastFileOrNone) {
    // The named last file does not exist, so the start stays silent and the template keeps its
    // defaults.
    WriteIni(Path("gone.ZMX") + "\r0\r0\r1\r0\r1\r0\r");
    Application& a = Started();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(a.store.currentFileName, "") << "a file that did not load is not the one a Save writes";
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 0);

    // A second start over the same fakes, with the "Unknow" marker as last file. Nothing opens,
    // and the editor caption names the new template Nový.
    WriteIni("Unknow\r0\r0\r1\r0\r1\r0\r");
    Application& b = Started();
    EXPECT_EQ(b.store.currentFileName, "");
    b.DispatchCommand(kCmdEdit);
    EXPECT_EQ(frame.editorCaptions.back(), "Aplikační generátor - [Nový]");
}

// A file named on the command line is opened instead of the last file and
// becomes the first recent file.
TEST_F(ApplicationTest, StartOpensTheCommandLineFile) {
    const std::string last = TemplateFile("last.ZMX", 17);
    const std::string given = TemplateFile("given.ZMX", 19);
    WriteIni(last + "\r0\r0\r1\r0\r1\r0\r" + last + "\r");
    // Built without Started because Start takes the file name here.
    app = std::make_unique<Application>(ui, frame, link, clock, programDir);
    app->Start(given);
    EXPECT_EQ(app->store.tmpl.forms[0].escTarget, 19);
    EXPECT_EQ(app->store.currentFileName, given);
    EXPECT_FALSE(app->store.modified);
    EXPECT_TRUE(ui.messages.empty());
    // The command-line file goes in front of the one from ZEMLIX.ini, and the list is written back
    // at once, so the file now begins with the given path.
    EXPECT_EQ(app->preferences.recentFiles, (std::vector<std::string>{given, last}));
    EXPECT_EQ(ReadAll(programDir + "ZEMLIX.ini").substr(0, given.size() + 1), given + "\r");
    EXPECT_EQ(frame.recentEntries.size(), 3u);  // two entries and their separator
    // Unlike Open, a file from the command line does not open the editor.
    EXPECT_TRUE(frame.editorCaptions.empty());
}

// A command-line file that is not a template is reported as Open reports
// it; one that does not exist is passed over, as at the automatic
// reopening; a path too long to keep is refused. None of them becomes the
// current file or reaches the recent files.
TEST_F(ApplicationTest, StartWithACommandLineFileThatDoesNotLoad) {
    // Nine signature characters plus 18933 zeros make 18942 bytes, the size a saved template has
    // in the other tests, so only the signature makes this file foreign.
    std::ofstream(Path("bad.ZMX"), std::ios::binary) << "T650-2.00" << std::string(18933, '\0');
    // The temporary directory name plus 250 characters and the extension is well over 255
    // characters.
    const std::string tooLong = Path(std::string(250, 'a') + ".ZMX");
    struct Case {
        std::string file;
        std::vector<std::string> messages;
        std::string currentFileName;
    };
    const Case cases[] = {
        {Path("bad.ZMX"), {"Chybný formát!!!   "}, ""},
        {Path("gone.ZMX"), {}, ""},
        {tooLong, {"Cesta k souboru je delší než 255 znaků!"}, ""},
    };
    // Each case builds a fresh Application, and ui.messages is cleared so only this start's
    // messages are compared.
    for (const Case& c : cases) {
        ui.messages.clear();
        app = std::make_unique<Application>(ui, frame, link, clock, programDir);
        app->Start(c.file);
        EXPECT_EQ(ui.MessageTexts(), c.messages) << c.file;
        EXPECT_EQ(app->store.currentFileName, c.currentFileName) << c.file;
        // escTarget stays at the reset default of 0, so nothing from the refused file reached the
        // template.
        EXPECT_EQ(app->store.tmpl.forms[0].escTarget, 0) << c.file;
        EXPECT_TRUE(app->preferences.recentFiles.empty()) << c.file;
    }
}

TEST_F(ApplicationTest, NewAsksOnlyWhenModified) {
    Application& a = Started();
    a.sim.recordCounter = 5;
    a.store.tmpl.forms[0].escTarget = 9;  // unsaved but not confirmed in the editor
    a.DispatchCommand(kCmdNew);
    // Changing the template directly does not set modified, so New asks nothing and resets the
    // template and recordCounter.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 0);
    EXPECT_EQ(a.sim.recordCounter, 0);
    EXPECT_EQ(frame.editorCaptions, std::vector<std::string>{"Aplikační generátor - [Nový]"});
}

TEST_F(ApplicationTest, SaveQuestionBeforeNewOpenAndClose) {
    // Each case: the answer, whether Save (As) succeeds, whether the command goes on.
    const struct {
        MessageAnswer answer;
        const char* saveAsChoice;  // nullptr: the Save As dialog is cancelled
        bool goesOn;
    } cases[] = {
        {MessageAnswer::Cancel, nullptr, false},
        {MessageAnswer::No, nullptr, true},
        {MessageAnswer::Yes, "kept.ZMX", true},
        {MessageAnswer::Yes, nullptr, false},  // the save was cancelled: nothing is lost
    };
    // The same four answers run for New, Open and Exit. Each round restarts the application and
    // clears frame.closed, which an earlier Exit may have set.
    for (int command : {kCmdNew, kCmdOpen, kCmdExit}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(command) + " answer " + std::to_string(static_cast<int>(c.answer)));
            Application& a = Started();
            frame.closed = false;
            Modify();
            ui.messages.clear();
            ui.answers = {c.answer};
            // Yes on an unnamed template leads to Save As, so that dialog's result is queued
            // first. For an Open that goes on, the file to open is queued after it.
            if (c.answer == MessageAnswer::Yes)
                ui.chosenFiles.push_back(c.saveAsChoice ? std::optional<std::string>(Path(c.saveAsChoice)) : std::nullopt);
            if (command == kCmdOpen && c.goesOn) ui.chosenFiles.push_back(TemplateFile("plain.ZMX", 0));
            const size_t editorsBefore = frame.editorCaptions.size();
            a.DispatchCommand(command);
            ASSERT_FALSE(ui.messages.empty());
            EXPECT_EQ(ui.messages[0].text, "Uložit aktuální šablonu?");
            // A successful Save As writes the full template file of 18942 bytes.
            if (c.saveAsChoice) EXPECT_EQ(ReadAll(Path(c.saveAsChoice)).size(), 18942u);
            // Exit has gone on when the frame has closed. New and Open have gone on when form 1's
            // escTarget is back to 0: Modify set it to 13, while the reset and plain.ZMX both hold
            // 0.
            const bool wentOn = command == kCmdExit ? frame.closed : a.store.tmpl.forms[0].escTarget == 0;
            EXPECT_EQ(wentOn, c.goesOn);
            if (!c.goesOn) {
                EXPECT_TRUE(a.store.modified);
                EXPECT_EQ(frame.editorCaptions.size(), editorsBefore);
            }
            // Removes the saved file so the next round's Save As does not meet an existing file.
            fs::remove(Path("kept.ZMX"));
        }
    }
}

TEST_F(ApplicationTest, AFailedSaveIsReportedAndStopsTheCommand) {
    Application& a = Started();
    Modify();
    // A folder that does not exist makes the write fail.
    a.store.currentFileName = Path("no-such-folder/x.ZMX");
    ui.answers = {MessageAnswer::Yes};
    a.DispatchCommand(kCmdNew);
    // The save question comes first, then the failure report naming the missing folder.
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"Uložit aktuální šablonu?",
                                        "Otevření/vytvoření souboru selhalo!\n" + Path("no-such-folder") +
                                            ": soubor nebo složka neexistuje"}));
    // The failed save stops New, so Modify's change and the modified flag both remain.
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 13);
    EXPECT_TRUE(a.store.modified);
}

TEST_F(ApplicationTest, EditorOkWithoutChangesLeavesTheTemplateUnmodified) {
    Application& a = Started();
    // OK alone leaves modified false, so the following New has nothing to ask about.
    frame.editorActions.push_back([](EditorSheet& sheet) { sheet.Ok(); });
    a.DispatchCommand(kCmdEdit);
    EXPECT_FALSE(a.store.modified);
    EXPECT_EQ(a.sim.screenState, kScreenMain);
    a.DispatchCommand(kCmdNew);
    EXPECT_TRUE(ui.messages.empty()) << "nothing to save, no question";
}

TEST_F(ApplicationTest, SaveAsFixesTheExtension) {
    // A name already ending in .ZMX, in any letter case, is kept; any other name gets .ZMX
    // appended.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"plan.ZMX", "plan.ZMX"},
        {"keep.zMx", "keep.zMx"},
        {"plan.txt", "plan.txt.ZMX"},
    };
    for (const auto& c : cases) {
        Application& a = Started();
        Modify();
        ui.chosenFiles = {Path(c.chosen)};
        a.DispatchCommand(kCmdSaveAs);
        const FileDialogRequest& request = ui.fileDialogs.back().request;
        EXPECT_TRUE(ui.fileDialogs.back().save);
        ASSERT_EQ(request.filters.size(), 1u);
        EXPECT_EQ(request.filters[0].label, "Aplikační generátor (*.ZMX)");
        EXPECT_EQ(request.filters[0].pattern, "*.ZMX");
        EXPECT_EQ(request.defaultExtension, "ZMX");
        EXPECT_TRUE(request.confirmOverwrite);
        // With no current file, the dialog starts with an empty path.
        EXPECT_EQ(request.initialPath, "");
        EXPECT_EQ(a.store.currentFileName, Path(c.written));
        EXPECT_EQ(ReadAll(Path(c.written)).size(), 18942u) << c.written;
        EXPECT_FALSE(a.store.modified);
        // The saved file heads the recent list, in the menu and in the file.
        ASSERT_EQ(frame.recentEntries.size(), 2u);
        EXPECT_EQ(frame.recentEntries[1].command, 0);
        EXPECT_EQ(ReadAll(programDir + "ZEMLIX.ini").substr(0, Path(c.written).size() + 1), Path(c.written) + "\r");
        // Removing ZEMLIX.ini lets the next round start with an empty recent list, so again one
        // file gives two menu entries.
        fs::remove(programDir + "ZEMLIX.ini");
    }
}

TEST_F(ApplicationTest, SaveAsAsksBeforeTheAppendedNameReplacesAFile) {
    // The dialog checked overwriting for plan.txt, not plan.txt.ZMX, so the application asks
    // itself before replacing the file. No keeps the file and leaves the template unsaved and
    // unnamed.
    Application& a = Started();
    Modify();
    std::ofstream(Path("plan.txt.ZMX")) << "precious";
    ui.chosenFiles = {Path("plan.txt")};
    ui.answers = {MessageAnswer::No};
    a.DispatchCommand(kCmdSaveAs);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(Path("plan.txt.ZMX")), std::string::npos);
    EXPECT_EQ(ReadAll(Path("plan.txt.ZMX")), "precious");
    EXPECT_TRUE(a.store.modified);
    EXPECT_EQ(a.store.currentFileName, "");
}

TEST_F(ApplicationTest, APathLongerThan255IsRefused) {
    Application& a = Started();
    Modify();
    const std::string longPath = Path(std::string(250, 'a') + ".ZMX");
    ui.chosenFiles = {longPath};
    a.DispatchCommand(kCmdSaveAs);
    // Save As refuses the long path with a message; the template stays unnamed and modified.
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Cesta k souboru je delší než 255 znaků!"});
    EXPECT_EQ(a.store.currentFileName, "");
    EXPECT_TRUE(a.store.modified);

    ui.chosenFiles = {longPath};
    // modified is cleared so Open goes straight to its file dialog, without the save question in
    // front.
    a.store.modified = false;
    a.DispatchCommand(kCmdOpen);
    EXPECT_EQ(ui.messages.size(), 2u);
    // Open refuses the same path with the same message and opens no editor.
    EXPECT_EQ(frame.editorCaptions.size(), 1u);  // only Modify's
}

TEST_F(ApplicationTest, SaveWithoutAFileNameIsSaveAs) {
    Application& a = Started();
    ui.chosenFiles = {Path("first")};  // as the dialog returns a name typed without extension
    a.DispatchCommand(kCmdSave);
    // The first Save has no file name and shows the Save As dialog. The second finds
    // currentFileName set and shows no dialog.
    EXPECT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(a.store.currentFileName, Path("first.ZMX"));
    a.DispatchCommand(kCmdSave);  // now straight to the file
    EXPECT_EQ(ui.fileDialogs.size(), 1u);
}

TEST_F(ApplicationTest, OpenLoadsAndOpensTheEditor) {
    const std::string file = TemplateFile("shop.ZMX", 21);
    Application& a = Started();
    // Open clears recordCounter; loading a recent file does not.
    a.sim.recordCounter = 3;
    ui.chosenFiles = {file};
    a.DispatchCommand(kCmdOpen);
    const FileDialogRequest& request = ui.fileDialogs.back().request;
    EXPECT_FALSE(ui.fileDialogs.back().save);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].label, "Soubory aplikačního generátoru (*.ZMX)");
    EXPECT_EQ(request.filters[1].pattern, "*.*");
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_EQ(request.initialPath, "");
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 21);
    EXPECT_EQ(a.sim.recordCounter, 0);
    EXPECT_FALSE(a.store.modified);
    EXPECT_EQ(frame.editorCaptions, std::vector<std::string>{"Aplikační generátor - [" + file + "]"});
    // Open applies placement with the window where it already is, and the not-topmost setting.
    EXPECT_EQ(frame.placements.back(), "here not-topmost");
    EXPECT_EQ(a.preferences.recentFiles, std::vector<std::string>{file});
}

TEST_F(ApplicationTest, FileDialogsStartAtTheCurrentOrMostRecentTemplate) {
    fs::create_directories(dir / "shop");
    const std::string file = TemplateFile("shop/stock.ZMX", 21);
    const std::string folder = Path("shop/");
    Application& a = Started();
    ui.chosenFiles = {file};
    a.DispatchCommand(kCmdOpen);
    ASSERT_EQ(a.store.currentFileName, file);
    // After Open, each Save As starts at the current file and each Open at its folder. Cancelled
    // dialogs change nothing, so the steps repeat with the same starting points.
    const struct {
        int command;
        std::string startsAt;
    } steps[] = {
        {kCmdSaveAs, file},    // the current file, in its folder
        {kCmdOpen, folder},    // the current file's folder; the cancelled Open keeps the current file
        {kCmdSaveAs, file},
        {kCmdOpen, folder},
    };
    for (const auto& step : steps) {
        ui.chosenFiles = {std::nullopt};
        a.DispatchCommand(step.command);
        EXPECT_EQ(ui.fileDialogs.back().request.initialPath, step.startsAt) << step.command;
    }
}

TEST_F(ApplicationTest, OpenCancelledLeavesEverythingAsItWas) {
    const std::string file = TemplateFile("last.ZMX", 21);
    const std::string other = TemplateFile("other.ZMX", 5);
    WriteIni(file + "\r0\r0\r1\r0\r1\r0\r");
    Application& a = Started();
    // The start reopened the last file from ZEMLIX.ini.
    ASSERT_EQ(a.store.tmpl.forms[0].escTarget, 21);
    a.store.currentFileName = other;
    a.sim.recordCounter = 6;
    Modify();
    ui.answers = {MessageAnswer::No};
    ui.chosenFiles = {std::nullopt};
    a.DispatchCommand(kCmdOpen);
    // The Open dialog starts at that last file, not at the currentFileName set by hand above.
    EXPECT_EQ(ui.fileDialogs.back().request.initialPath, file);
    EXPECT_EQ(a.store.currentFileName, other);
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 13);
    EXPECT_TRUE(a.store.modified);
    EXPECT_EQ(a.sim.recordCounter, 6);
    EXPECT_EQ(frame.editorCaptions.size(), 1u);  // only the editor of Modify()
    // A following Save writes the Template that is in memory, not defaults.
    a.DispatchCommand(kCmdSave);
    // A separate store rereads the saved file to see what Save wrote.
    TemplateStore reread;
    reread.currentFileName = other;
    ASSERT_EQ(LoadTemplateFile(reread, nullptr).status, LoadStatus::Loaded);
    EXPECT_EQ(reread.tmpl.forms[0].escTarget, 13);
}

TEST_F(ApplicationTest, OpenRereadsThePreferencesAndTheMenuFollows) {
    Application& a = Started();
    ASSERT_TRUE(frame.recentEntries.empty());
    // ZEMLIX.ini is rewritten while the application runs. Open reads it again, so the placement
    // and the recent menu follow the new contents even though the dialog is cancelled.
    WriteIni("Unknow\r0\r0\r1\r0\r0\r1\r/edited/by/hand.ZMX\r");
    ui.chosenFiles = {std::nullopt};
    a.DispatchCommand(kCmdOpen);
    EXPECT_EQ(frame.placements.back(), "here topmost");
    ASSERT_EQ(frame.recentEntries.size(), 2u);
    EXPECT_EQ(frame.recentEntries[0].text, "/edited/by/hand.ZMX");
}

TEST_F(ApplicationTest, OpenOfAForeignFileIsRefused) {
    std::ofstream(Path("bad.ZMX"), std::ios::binary) << "T650-2.00" << std::string(18933, '\0');
    Application& a = Started();
    ui.chosenFiles = {Path("bad.ZMX")};
    a.DispatchCommand(kCmdOpen);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The foreign file is reported under the caption "Chyba". No editor opens and the recent list
    // stays empty.
    EXPECT_EQ(ui.messages[0].caption, "Chyba");
    EXPECT_EQ(ui.messages[0].text, "Chybný formát!!!   ");
    EXPECT_TRUE(frame.editorCaptions.empty());
    EXPECT_TRUE(a.preferences.recentFiles.empty());
}

TEST_F(ApplicationTest, RecentFileLoadsWithoutResetAndAsksBeforeReplacingChanges) {
    const std::string shop = TemplateFile("shop.ZMX", 21);
    // Two recent files, the second of which does not exist.
    WriteIni("Unknow\r0\r0\r1\r0\r0\r0\r" + shop + "\r" + Path("gone.ZMX") + "\r");
    Application& a = Started();
    a.sim.recordCounter = 4;
    // A recent file loads without the reset that Open performs, so recordCounter keeps 4 and the
    // simulator stays on the main screen.
    a.DispatchCommand(kCmdRecentFirst);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 21);
    EXPECT_EQ(a.sim.recordCounter, 4);
    EXPECT_EQ(a.sim.screenState, kScreenMain);

    // An entry the list does not have does nothing.
    a.DispatchCommand(kCmdRecentLast);
    EXPECT_EQ(a.store.currentFileName, shop);
}

// A file that is refused, by its format or because it cannot be read,
// changes nothing whichever way it was named: the Template, its file name,
// modified and the recent files stay, and a Save afterwards writes where it
// would have written before, never over the refused file.
TEST_F(ApplicationTest, ARefusedFileChangesNothing) {
    // Five bytes cannot be a template, so fake.ZMX is refused by its format. gone.ZMX is never
    // created, so it cannot be read.
    std::ofstream(Path("fake.ZMX"), std::ios::binary) << "hello";
    const std::string shop = TemplateFile("shop.ZMX", 21);
    enum Route { kOpen, kRecent, kCommandLine };
    const struct {
        Route route;
        const char* file;
        std::vector<std::string> messages;
    } cases[] = {
        {kOpen, "fake.ZMX", {"Chybný formát!!!   "}},  {kOpen, "gone.ZMX", {}},
        {kRecent, "fake.ZMX", {"Chybný formát!!!   "}}, {kRecent, "gone.ZMX", {}},
        {kCommandLine, "fake.ZMX", {"Chybný formát!!!   "}}, {kCommandLine, "gone.ZMX", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.route) + " " + c.file);
        // Every case starts with shop.ZMX as the last file and the only recent file. Starts
        // without a command-line file reopen it, which is why those routes end with shop.ZMX
        // current.
        WriteIni(shop + "\r0\r0\r1\r0\r1\r0\r" + shop + "\r");
        app = std::make_unique<Application>(ui, frame, link, clock, programDir);
        if (c.route == kCommandLine) {
            app->Start(Path(c.file));
        } else {
            app->Start();
            Modify();
            ui.messages.clear();
            ui.answers = {MessageAnswer::No};  // the changes are not saved first
            if (c.route == kOpen) {
                ui.chosenFiles = {Path(c.file)};
                app->DispatchCommand(kCmdOpen);
            } else {
                // The refused file is put in front of the list by hand, so kCmdRecentFirst picks
                // it.
                app->preferences.recentFiles.insert(app->preferences.recentFiles.begin(), Path(c.file));
                app->DispatchCommand(kCmdRecentFirst);
            }
        }
        const bool commandLine = c.route == kCommandLine;
        std::vector<std::string> shown = ui.MessageTexts();
        if (!commandLine) shown.erase(shown.begin());  // the save question
        EXPECT_EQ(shown, c.messages);
        // Open and recent routes keep Modify's 13 and shop.ZMX. The command-line route loaded
        // nothing, so it keeps the defaults with no file name.
        EXPECT_EQ(app->store.tmpl.forms[0].escTarget, commandLine ? 0 : 13);
        EXPECT_EQ(app->store.currentFileName, commandLine ? "" : shop);
        EXPECT_EQ(app->store.modified, !commandLine);
        EXPECT_EQ(app->preferences.lastFile, shop);
        // ZEMLIX.ini still holds exactly what was written, so the refused file was not recorded
        // anywhere.
        EXPECT_EQ(ReadAll(programDir + "ZEMLIX.ini"), shop + "\r0\r0\r1\r0\r1\r0\r" + shop + "\r");
        EXPECT_EQ(frame.editorCaptions.size(), commandLine ? 0u : 1u) << "only the editor of Modify()";

        ui.messages.clear();
        if (commandLine) ui.chosenFiles = {std::nullopt};  // no file: Save is Save As
        // The Save afterwards must neither overwrite fake.ZMX nor create gone.ZMX.
        app->DispatchCommand(kCmdSave);
        EXPECT_EQ(ReadAll(Path("fake.ZMX")), "hello");
        EXPECT_FALSE(fs::exists(Path("gone.ZMX")));
        // Clearing these recordings keeps the next case's counts free of this one.
        frame.editorCaptions.clear();
        ui.fileDialogs.clear();
    }
}

TEST_F(ApplicationTest, RecentFileWhileModifiedAsksFirst) {
    // Each case: the answer, the Save As choice behind Yes, whether the file is loaded.
    const struct {
        MessageAnswer answer;
        const char* saveAsChoice;  // nullptr: the Save As dialog is cancelled
        bool loads;
    } cases[] = {
        {MessageAnswer::Cancel, nullptr, false},
        {MessageAnswer::No, nullptr, true},
        {MessageAnswer::Yes, "kept.ZMX", true},
        {MessageAnswer::Yes, nullptr, false},
    };
    const std::string shop = TemplateFile("shop.ZMX", 21);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        WriteIni("Unknow\r0\r0\r1\r0\r0\r0\r" + shop + "\r");
        Application& a = Started();
        Modify();
        ui.messages.clear();
        ui.answers = {c.answer};
        if (c.answer == MessageAnswer::Yes)
            ui.chosenFiles.push_back(c.saveAsChoice ? std::optional<std::string>(Path(c.saveAsChoice)) : std::nullopt);
        a.DispatchCommand(kCmdRecentFirst);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages[0].text, "Uložit aktuální šablonu?");
        // When the file loads, it replaces Modify's edit and becomes the current file. Cancel, or
        // a Save As that is cancelled, loads nothing and keeps the edit.
        EXPECT_EQ(a.store.tmpl.forms[0].escTarget, c.loads ? 21 : 13);
        EXPECT_EQ(a.store.currentFileName, c.loads ? shop : (c.saveAsChoice ? Path(c.saveAsChoice) : ""));
        EXPECT_EQ(a.store.modified, !c.loads) << "the loaded file holds no unsaved change";
        if (c.saveAsChoice) {
            // The save put its file at the top of the list; the chosen entry still loads.
            TemplateStore kept;
            kept.currentFileName = Path(c.saveAsChoice);
            ASSERT_EQ(LoadTemplateFile(kept, nullptr).status, LoadStatus::Loaded);
            EXPECT_EQ(kept.tmpl.forms[0].escTarget, 13);
        }
        fs::remove(Path("kept.ZMX"));
    }
}

TEST_F(ApplicationTest, TransfersFollowThePortTypes) {
    // As the cases show, a template download goes through the cradle with downloadVia 0 and not
    // with 1, and 2 starts nothing. A receipt goes through the cradle with receiveVia 2 and not
    // with 1. Values such as 7 or -3 start nothing.
    const struct {
        int downloadVia, receiveVia;
        int command;
        const char* what;  // nullptr: nothing runs
        bool cradle;
    } cases[] = {
        {0, 1, kCmdDownloadTemplate, "template Nový", true},
        {1, 0, kCmdDownloadTemplate, "template Nový", false},
        {2, 0, kCmdDownloadTemplate, nullptr, false},
        {1, 2, kCmdDownloadLookup, "lookup /x/CODES.TXT", false},
        {7, 0, kCmdDownloadLookup, nullptr, false},
        {2, 0, kCmdReceiveData, "receive /x/DATA.TXT", true},
        {0, 1, kCmdReceiveData, "receive /x/DATA.TXT", false},
        {0, -3, kCmdReceiveData, nullptr, false},
    };
    for (const auto& c : cases) {
        Application& a = Started();
        // The file dialogs run before the transfer starts.
        ui.chosenFiles = {c.command == kCmdDownloadLookup ? "/x/CODES.TXT" : "/x/DATA.TXT"};
        a.preferences.downloadVia = c.downloadVia;
        a.preferences.receiveVia = c.receiveVia;
        // comPort 7 must reach the link as the name COM7, while speedIndex and the program
        // directory pass through unchanged.
        a.preferences.comPort = 7;
        a.preferences.speedIndex = 3;
        link.calls.clear();
        a.DispatchCommand(c.command);
        if (!c.what) {
            EXPECT_TRUE(link.calls.empty()) << c.command;
            continue;
        }
        ASSERT_EQ(link.calls.size(), 1u);
        EXPECT_EQ(link.calls[0].what, c.what);
        EXPECT_EQ(link.calls[0].request.cradle, c.cradle);
        EXPECT_EQ(link.calls[0].request.port, "COM7");
        EXPECT_EQ(link.calls[0].request.speedIndex, 3);
        EXPECT_EQ(link.calls[0].request.configDir, programDir);
    }
    // A cancelled file dialog starts nothing.
    for (int command : {kCmdDownloadLookup, kCmdReceiveData}) {
        Application& a = Started();
        link.calls.clear();
        ui.chosenFiles = {std::nullopt};
        a.DispatchCommand(command);
        EXPECT_TRUE(link.calls.empty()) << command;
    }
}

TEST_F(ApplicationTest, DownloadToSeveralTerminalsRunsOnTheTickedPorts) {
    // COM1 of the settings folder is the second port's device.
    fs::create_directories(dir / "dev");
    std::ofstream(dir / "dev/ttyUSB1") << "";
    // The symlink makes COM1 in the program folder resolve to ports[1]'s device, so that port is
    // the one the dialog ticks at first.
    fs::create_symlink(dir / "dev/ttyUSB1", dir / "COM1");
    std::vector<SerialPortInfo> ports(3);
    ports[0].path = ports[0].device = "/dev/ttyUSB0";
    ports[1].path = "/dev/serial/by-id/usb-B";
    ports[1].device = fs::canonical(dir / "dev/ttyUSB1").string();
    ports[2].path = ports[2].device = "/dev/ttyS0";
    Application& a = Started();
    // listPorts is replaced, so the dialog offers exactly these ports.
    a.listPorts = [&ports] { return ports; };
    a.preferences.downloadVia = 1;

    // Unticks the only ticked port and checks that OK is then disabled and ignored. It then ticks
    // the first and third ports and confirms.
    frame.dialogActions.push_back([](Dialog& d) {
        EXPECT_EQ(d.Caption(), "Nahrát na více terminálů");
        EXPECT_EQ(d.Value(kStationFirstPort), 0);
        EXPECT_EQ(d.Value(kStationFirstPort + 1), 1) << "the port of the preferences starts ticked";
        d.UserClicks(kStationFirstPort + 1);
        EXPECT_FALSE(d.Enabled(kOkId)) << "nothing ticked";
        d.UserClicks(kOkId);
        EXPECT_FALSE(d.Ended());
        d.UserClicks(kStationFirstPort + 2);
        d.UserClicks(kStationFirstPort);
        d.UserClicks(kOkId);
    });
    a.DispatchCommand(kCmdDownloadMany);
    ASSERT_EQ(link.calls.size(), 1u);
    // Only the ticked ports reach the link, in list order, and never through the cradle.
    EXPECT_EQ(link.calls[0].what, "station /dev/ttyUSB0 /dev/ttyS0");
    EXPECT_FALSE(link.calls[0].request.cradle);

    frame.dialogActions.push_back([](Dialog& d) { d.UserClicks(kCancelId); });
    a.DispatchCommand(kCmdDownloadMany);
    EXPECT_EQ(link.calls.size(), 1u) << "Storno downloads nothing";

    ports.clear();
    // With no ports at all, no download starts and a message says that no serial port is
    // connected.
    a.DispatchCommand(kCmdDownloadMany);
    EXPECT_EQ(link.calls.size(), 1u);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "Není připojen žádný sériový port.");
}

TEST_F(ApplicationTest, ViewDataShowsTheChosenFileAsATable) {
    Application& a = Started();
    // Two dialog results are queued: the first run views DATA.TXT, the second is cancelled.
    ui.chosenFiles = {"/x/DATA.TXT", std::nullopt};
    a.DispatchCommand(kCmdViewData);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_FALSE(ui.fileDialogs[0].save);
    EXPECT_EQ(ui.fileDialogs[0].request.filters[0].pattern, "*.TXT");
    EXPECT_EQ(ui.receivedDataPaths, std::vector<std::string>{"/x/DATA.TXT"});
    a.DispatchCommand(kCmdViewData);  // cancelled
    EXPECT_EQ(ui.receivedDataPaths.size(), 1u);
    EXPECT_TRUE(link.calls.empty()) << "nothing is received";
}

TEST_F(ApplicationTest, AReceiptWritesTheEncodingOfThePreferences) {
    // receivedEncoding 1 asks the link for UTF-8, and 0 for Windows-1250.
    for (const int encoding : {0, 1}) {
        Application& a = Started();
        a.preferences.receivedEncoding = encoding;
        ui.chosenFiles = {"/x/DATA.TXT"};
        link.calls.clear();
        a.DispatchCommand(kCmdReceiveData);
        ASSERT_EQ(link.calls.size(), 1u);
        EXPECT_EQ(link.calls[0].request.encoding,
                  encoding == 1 ? ReceivedEncoding::Utf8 : ReceivedEncoding::Windows1250);
    }
}

TEST_F(ApplicationTest, PreferencesDialogThenTopmostAgain) {
    Application& a = Started();
    frame.dialogActions.push_back([](Dialog& d) {
        // The port device field already holds text when the dialog opens.
        EXPECT_EQ(d.Text(kPrefPortDevice).empty(), false);
        d.UserClicks(kPrefAlwaysOnTop);
        d.UserClicks(kOkId);
    });
    // Ticking always-on-top and pressing OK stores the setting, places the window topmost and
    // rewrites ZEMLIX.ini with the seventh field set to 1.
    a.DispatchCommand(kCmdPreferences);
    EXPECT_EQ(frame.dialogsRun, std::vector<std::string>{"PREFERENCESDLG"});
    EXPECT_EQ(a.preferences.alwaysOnTop, 1);
    EXPECT_EQ(frame.placements.back(), "here topmost");
    EXPECT_EQ(ReadAll(programDir + "ZEMLIX.ini"), "Unknow\r0\r0\r1\r0\r0\r1\r");
}

// The sheet's pages apply in order and the form page's hook shows the main
// screen before the start-up page's texts are in: the screen is drawn again
// once the whole sheet has applied.
TEST_F(ApplicationTest, SimulatorShowsWhatTheSheetChanged) {
    Application& a = Started();
    // The text is written only after Ok returns, so the display shows it only if the screen is
    // drawn again once the sheet has finished.
    frame.editorActions.push_back([&a](EditorSheet& sheet) {
        sheet.Ok();
        std::strcpy(reinterpret_cast<char*>(a.store.tmpl.prompts.mainMenu[0]), "1.Inventura");
    });
    // Drains pending redraw requests, so the check afterwards sees only those caused by the edit.
    TakeRedrawRequests(a.sim.display);
    a.DispatchCommand(kCmdEdit);
    EXPECT_EQ(a.sim.display.lines[0], "1.Inventura");
    EXPECT_FALSE(TakeRedrawRequests(a.sim.display).empty());
}

TEST_F(ApplicationTest, TitleNamesTheFileAndItsUnsavedChanges) {
    Application& a = Started();
    // A new template is named Nový, and unsaved changes add an asterisk after the name.
    EXPECT_EQ(frame.titles.back(), "Nový — ZEMLIX");
    Modify();
    EXPECT_EQ(frame.titles.back(), "Nový* — ZEMLIX");
    ui.chosenFiles = {Path("SKLAD.ZMX")};
    a.DispatchCommand(kCmdSaveAs);
    EXPECT_EQ(frame.titles.back(), "SKLAD.ZMX — ZEMLIX");
    Modify();
    EXPECT_EQ(frame.titles.back(), "SKLAD.ZMX* — ZEMLIX");

    // The kNoLastFile marker used as a file name also shows as Nový.
    TemplateStore marker;
    marker.currentFileName = kNoLastFile;
    EXPECT_EQ(WindowTitle(marker), "Nový — ZEMLIX");
}

TEST_F(ApplicationTest, HelpNamesTheKeysAndTheGuide) {
    Application& a = Started();
    a.DispatchCommand(kCmdHelp);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Nápověda");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
    const std::string& text = ui.messages[0].text;
    for (const char* part : {"Tab", "F10", "Ctrl+Shift+S", "Ctrl+Q", "README.md"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The guide's path is the last word of the help text and must name an existing file.
    const std::string guide = text.substr(text.rfind(' ') + 1);
    EXPECT_TRUE(fs::exists(guide)) << guide;
}

// A template file dropped onto the window opens as Open opens a chosen file,
// after the save question; Cancel there, or a file that is refused, leaves
// everything as it was.
TEST_F(ApplicationTest, ADroppedFileOpensAfterTheSaveQuestion) {
    const std::string shop = TemplateFile("shop.ZMX", 21);
    std::ofstream(Path("fake.ZMX"), std::ios::binary) << "hello";
    Application& a = Started();
    Modify();
    a.sim.recordCounter = 3;
    // Cancel at the save question keeps the template. Then No followed by a file refused for its
    // format keeps the edit and the modified flag as well.
    ui.answers = {MessageAnswer::Cancel};
    a.OpenDroppedFile(shop);
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 13);
    ui.answers = {MessageAnswer::No};
    a.OpenDroppedFile(Path("fake.ZMX"));
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 13);
    EXPECT_TRUE(a.store.modified);

    ui.answers = {MessageAnswer::No};
    // No with a valid file loads it as Open does: recordCounter is reset, the file heads the
    // recent list, the title names it, and the simulator shows the main screen.
    a.OpenDroppedFile(shop);
    EXPECT_EQ(a.store.tmpl.forms[0].escTarget, 21);
    EXPECT_EQ(a.store.currentFileName, shop);
    EXPECT_FALSE(a.store.modified);
    EXPECT_EQ(a.sim.recordCounter, 0);
    EXPECT_EQ(a.preferences.recentFiles.front(), shop);
    EXPECT_EQ(frame.titles.back(), "shop.ZMX — ZEMLIX");
    EXPECT_EQ(a.sim.screenState, kScreenMain);
}

// The window opens where it was when the program last closed; Open no
// longer moves it back.
TEST_F(ApplicationTest, TheWindowKeepsItsPlace) {
    Application& a = Started();
    // Moves the window before Exit, and Exit writes its position to ZEMLIX.pos as x and y on one
    // line.
    frame.PlaceWindow(640, 120, false);
    a.DispatchCommand(kCmdExit);
    ASSERT_TRUE(frame.closed);
    EXPECT_EQ(ReadAll(programDir + "ZEMLIX.pos"), "640 120\n");

    frame.placements.clear();
    // The next start places the window at the saved position, and a later Open leaves it where it
    // is.
    Application& b = Started();
    EXPECT_EQ(frame.placements, std::vector<std::string>{"640,120 not-topmost"});
    ui.chosenFiles = {std::nullopt};
    b.DispatchCommand(kCmdOpen);
    EXPECT_EQ(frame.placements.back(), "here not-topmost");

    // Each of these contents is unreadable, and the start falls back to the default place 300,50.
    for (const char* unreadable : {"", "12", "x 5", "99999999 1"}) {
        std::ofstream(programDir + "ZEMLIX.pos", std::ios::binary) << unreadable;
        frame.placements.clear();
        Started();
        EXPECT_EQ(frame.placements, std::vector<std::string>{"300,50 not-topmost"}) << unreadable;
    }
}

TEST_F(ApplicationTest, AboutBoxClosesOnlyThroughOk) {
    Application& a = Started();
    // Cancel does not end the About box; only OK does, with result 1.
    frame.dialogActions.push_back([](Dialog& d) {
        EXPECT_EQ(d.Caption(), "VRN T650 Aplikační generátor");
        d.UserClicks(kCancelId);  // Esc and the close box
        EXPECT_FALSE(d.Ended());
        d.UserClicks(kOkId);
        EXPECT_EQ(d.Result(), 1);
    });
    a.DispatchCommand(kCmdAbout);
    EXPECT_EQ(frame.dialogsRun, std::vector<std::string>{"AboutBox"});
}

TEST_F(ApplicationTest, ExitWithoutChangesClosesAtOnce) {
    Application& a = Started();
    a.DispatchCommand(kCmdExit);
    EXPECT_TRUE(frame.closed);
    EXPECT_TRUE(ui.messages.empty());
    a.DispatchCommand(4242);  // no such command
}

// As a new user would: New opens the sheet on the Form page; the form made
// there survives OK, Save As and reopening.
TEST_F(ApplicationTest, AFormMadeAfterNewIsSavedAndReopened) {
    Application& a = Started();
    // New opens the sheet. The action fills one row on page 0 with a type, a prompt and a maximum
    // length, then confirms.
    frame.editorActions.push_back([](EditorSheet& sheet) {
        Dialog& page = sheet.PageDialog(0);
        page.UserSelects(kRowTypeBase + 1, kRowTypeText);
        page.UserEditsText(kRowPromptBase + 1, "Kód:");
        page.UserEditsText(kRowMaxBase + 1, "8");
        sheet.Ok();
    });
    a.DispatchCommand(kCmdNew);
    ui.chosenFiles = {Path("sklad.ZMX")};
    a.DispatchCommand(kCmdSaveAs);
    ASSERT_FALSE(a.store.modified);
    std::string prompt, maximum;
    // Open shows the editor again, and this action reads the row back and cancels, so the checks
    // see exactly what the file held.
    frame.editorActions.push_back([&](EditorSheet& sheet) {
        prompt = sheet.PageDialog(0).Text(kRowPromptBase + 1);
        maximum = sheet.PageDialog(0).Text(kRowMaxBase + 1);
        sheet.Cancel();
    });
    ui.chosenFiles = {Path("sklad.ZMX")};
    a.DispatchCommand(kCmdOpen);
    EXPECT_EQ(prompt, "Kód:");
    EXPECT_EQ(maximum, "8");
    EXPECT_EQ(a.store.tmpl.forms[0].rowType[0], kRowTypeText);
}

}  // namespace
}  // namespace zemlix

namespace zemlix {
namespace {

TEST_F(ApplicationTest, ExportPictureWritesThePngOrHtmlChosenInItsDialog) {
    Application& a = Started();
    // Setting a row type directly leaves modified false, and the export must keep it so.
    a.store.tmpl.forms[0].rowType[0] = kRowTypeText;
    struct Case {
        std::optional<std::string> chosen;
        std::string written;  // empty: nothing
        const char* starts;
    };
    // The extension chooses the format, .HTM in capitals included. A name without an extension
    // gets .png, and a cancelled dialog writes nothing.
    const Case cases[] = {
        {Path("app.png"), Path("app.png"), "\x89PNG"},
        {Path("app.HTM"), Path("app.HTM"), "<!DOCTYPE html>"},
        {Path("plain"), Path("plain.png"), "\x89PNG"},
        {std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        ui.chosenFiles.push_back(c.chosen);
        a.DispatchCommand(kCmdExportPicture);
        const FileDialogRequest& request = ui.fileDialogs.back().request;
        EXPECT_TRUE(ui.fileDialogs.back().save);
        ASSERT_EQ(request.filters.size(), 2u);
        EXPECT_EQ(request.filters[0].pattern, "*.png");
        EXPECT_EQ(request.filters[1].label, "Stránky HTML (*.html)");
        if (!c.written.empty()) {
            // rfind at position 0 can only match at the start, so this checks that the file begins
            // with the PNG or HTML signature.
            EXPECT_EQ(ReadAll(c.written).rfind(c.starts, 0), 0u) << c.written;
        }
    }
    // Exports show no message, mark nothing as modified and leave the simulator on the main
    // screen.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(a.store.modified);
    EXPECT_EQ(a.sim.screenState, kScreenMain) << "the simulator is left as it was";

    // A folder that is not there: reported, and nothing is written.
    ui.chosenFiles.push_back(Path("gone/app.png"));
    a.DispatchCommand(kCmdExportPicture);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The failure is reported with the cannot-create text, and the missing folder is not created.
    EXPECT_EQ(ui.messages[0].textNumber, kTextCannotCreate);
    EXPECT_FALSE(fs::exists(Path("gone")));
}

}  // namespace
}  // namespace zemlix
