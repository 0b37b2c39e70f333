// The whole desktop program on the offscreen platform: the Application with
// the Qt main window, face, dialogs and platform services; the test answers
// the boxes and dialogs as a user would.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <stdexcept>

#include "editor/FormPage.h"
#include "editor/view/EditorSheetView.h"
#include "shell/Application.h"
#include "shell/CommandMenu.h"
#include "base/MessageText.h"
#include "base/Version.h"
#include "shell/view/BackgroundTerminalLink.h"
#include "base/view/DialogView.h"
#include "shell/view/MainWindow.h"
#include "base/view/ModalAnswer.h"
#include "base/view/QtPlatformServices.h"
#include "base/view/Screenshots.h"
#include "simulator/SimFixture.h"
#include "simulator/view/TerminalFace.h"

namespace zemlix {
namespace {

// A link that only records how a transfer ran; the test gives it the work.
class ScriptedLink : public TerminalLink {
public:
    // The transfer's body, set by the test; Run calls it after recording the command, so a test
    // can open progress windows, ask questions or throw from inside a transfer.
    std::function<void()> work;
    std::vector<int> transfers;
    // Overwritten by each Run with a thread comparison; the worker test expects false, which shows
    // the call reached this link off the GUI thread.
    bool ranOnGuiThread = true;
    void DownloadTemplate(const DownloadImage&, const std::string&, const LinkRequest&, LineSettings&) override {
        // Each override records a distinct number for its kind of transfer; choosing the template
        // download command is expected to record 3020.
        Run(3020);
    }
    void DownloadLookupFile(const std::string&, const LinkRequest&, LineSettings&) override { Run(3040); }
    void ReceiveData(const std::string&, const LinkRequest&, LineSettings&) override { Run(3030); }
    void DownloadTemplateToMany(const DownloadImage&, const std::vector<std::string>&, const LinkRequest&) override {
        Run(3050);
    }

private:
    // Records the command before running the work, so a transfer that throws still shows in
    // transfers.
    void Run(int command) {
        transfers.push_back(command);
        // Compared with the application object's thread, not the window's, so this holds for any
        // widget.
        ranOnGuiThread = QThread::currentThread() == qApp->thread();
        if (work) work();
    }
};

// Members are built in declaration order, and that order is needed: the temporary folder before
// the Application that takes its path, the window before the services and link that take it, and
// the scripted link before the background link that wraps it.
struct AppBench {
    QTemporaryDir dir;
    MainWindow window;
    QtPlatformServices ui{&window};
    SetClock clock;
    ScriptedLink link;
    BackgroundTerminalLink background{link, window, ui};
    // The folder path gets a trailing slash; Ini() expects ZEMLIX.ini directly inside this folder.
    Application app{ui, window, background, clock, (dir.path() + "/").toStdString()};

    // The face and the command, close and drop handlers are attached before Start and show, so
    // anything Start or the first show triggers already reaches the Application.
    AppBench() {
        window.AttachFace(app.sim);
        window.SetCommandHandler([this](int command) { app.DispatchCommand(command); });
        window.SetCloseHandler([this] { return app.RequestClose(); });
        window.SetDropHandler([this](const std::string& file) { app.OpenDroppedFile(file); });
        app.Start();
        window.show();
    }
    TerminalFace* face() { return window.face(); }
    QString Ini() const { return dir.path() + "/ZEMLIX.ini"; }

    // Chooses a command in the face's popup menu, as the user does.
    void Choose(int command) {
        // A right press at (20, 40) on the face opens its popup; the entry is then looked up by
        // the command number kept in its data.
        QTest::mousePress(face(), Qt::RightButton, {}, QPoint(20, 40));
        QMenu* menu = face()->menu();
        ASSERT_TRUE(menu->isVisible());
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->data().toInt() == command) chosen = action;
        ASSERT_NE(chosen, nullptr) << "no menu entry for " << command;
        // The popup is hidden before the action fires, as after a real pick, so the command runs
        // with no menu still open.
        menu->hide();
        chosen->trigger();
    }
    QStringList MenuTexts() {
        QStringList texts;
        // Separators become "-", so tests can count entries and find the recent-file block around
        // kRecentMenuPosition.
        for (QAction* action : face()->menu()->actions()) texts << (action->isSeparator() ? "-" : action->text());
        return texts;
    }
    void ClickKey(int x, int y) {
        // Press and release at one point make a full click; the first sheet test checks afterwards
        // that no key is left held.
        QTest::mousePress(face(), Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseRelease(face(), Qt::LeftButton, {}, QPoint(x, y));
    }
};


struct BoxSeen {
    QString caption, text;
};

// Answers the next message box with the button of that text.
void AnswerBox(const QString& button, BoxSeen* seen = nullptr) {
    // Must be called before the action that shows the box, since that action blocks until the
    // modal box is answered.
    WhenModal<QMessageBox>([button, seen](QMessageBox* box) {
        // Caption and text are copied before the click, while the box still exists.
        if (seen) *seen = {box->windowTitle(), box->text()};
        ClickButton(box, button);
    });
}

TEST(ApplicationWindow, FirstStartShowsTheTerminalWithoutRecentFiles) {
    AppBench b;
    // Without a preferences file the window opens at (300, 50) and is not kept on top.
    EXPECT_EQ(b.window.pos(), QPoint(300, 50));
    EXPECT_FALSE(b.window.windowFlags() & Qt::WindowStaysOnTopHint);
    const QStringList texts = b.MenuTexts();
    // Nothing follows the separator before kRecentMenuPosition except Help and the last entries:
    // no recent files yet.
    ASSERT_EQ(texts.size(), kRecentMenuPosition + 3);
    EXPECT_EQ(texts[kRecentMenuPosition - 1], "-");
    EXPECT_EQ(texts[kRecentMenuPosition], "Nápo&věda\tF1") << "no recent entries and no separator before Help";
    EXPECT_EQ(b.app.sim.screenState, kScreenMain);
}

TEST(ApplicationWindow, NewOpensTheSheetAndCollectingWithTheDefaultTemplateWarnsThenNew) {
    AppBench b;
    QString caption;
    QStringList tabs;
    QString notice;
    // Registered before Choose, because the modal sheet keeps Choose from returning until it is
    // closed.
    WhenModal<EditorSheetView>([&](EditorSheetView* sheet) {
        caption = sheet->windowTitle();
        for (int i = 0; i < sheet->tabs()->count(); ++i) tabs << sheet->tabs()->tabText(i);
        notice = qobject_cast<QComboBox*>(sheet->page(0)->Control(kFormList))->currentText();
        auto* esc = qobject_cast<QComboBox*>(sheet->page(0)->Control(kFormEsc));
        esc->setFocus();
        QTest::keyClick(esc, Qt::Key_Down);  // a change, so OK marks the template modified
        EXPECT_TRUE(FindButton(sheet, "Storno"));
        EXPECT_FALSE(FindButton(sheet, "Použít")) << "no Apply button";
        // Stores a picture of the sheet for later viewing; the test does not check it.
        SaveScreenshot(sheet->grab().toImage(), "editor-sheet.png");
        ClickButton(sheet, "OK");
    });
    b.Choose(kCmdNew);
    EXPECT_EQ(caption, "Aplikační generátor - [Nový]");
    EXPECT_EQ(tabs, (QStringList{"Formulář", "Menu", "Lookup", "Čárový kód", "Nastavení", "Při startu"}));
    EXPECT_EQ(notice, "formulář 1") << "the sheet opens on the Form page";
    EXPECT_TRUE(b.app.store.modified) << "OK applies the changed form page";

    // 1 = "Sběr dat" on the main screen: nothing runnable, so a warning and New.
    BoxSeen warning, question;
    bool sheetAgain = false;
    // Two box handlers are set up in the order the boxes are expected: first the warning, then the
    // save question.
    AnswerBox("OK", &warning);
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        question = {box->windowTitle(), box->text()};
        ClickButton(box, "&Ne");
        // Set up only once No has been clicked, so it applies to the sheet that New opens after
        // the question.
        WhenModal<EditorSheetView>([&](EditorSheetView* sheet) {
            sheetAgain = true;
            ClickButton(sheet, "Storno");
        });
    });
    b.ClickKey(50, 320);
    // Waits up to 5 s, since the chain of boxes and the sheet may still be running after the click
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetAgain; }, 5000));
    EXPECT_EQ(warning.text, QString::fromUtf8(MessageText(11102)));
    EXPECT_EQ(warning.caption, QString::fromUtf8(MessageText(11004)));
    EXPECT_EQ(question.caption, "Kestravon T650 Aplikační generátor");
    EXPECT_EQ(question.text, "Uložit aktuální šablonu?");
    EXPECT_FALSE(b.app.store.modified) << "No discards the changes";
    EXPECT_EQ(b.face()->heldKey(), 0) << "the box took the pointer";
}

TEST(ApplicationWindow, SaveAsAddsTheRecentEntryAndWritesThePreferences) {
    AppBench b;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The dialog is pointed at the temporary folder and given "sklad" with no extension; the
        // saved file is expected as sklad.ZMX there.
        dialog->setDirectory(b.dir.path());
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("sklad");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    b.Choose(kCmdSaveAs);
    const QString path = b.dir.path() + "/sklad.ZMX";
    // A new template saved unchanged has this fixed size.
    EXPECT_EQ(QFile(path).size(), 18942);
    const QStringList texts = b.MenuTexts();
    const int p = kRecentMenuPosition;
    // Now the recent entry and a separator come before Help, two more entries than at first start.
    ASSERT_EQ(texts.size(), p + 5);
    EXPECT_EQ(texts[p].toStdString(), RecentMenuEntryText(0, path.toStdString()));
    EXPECT_EQ(texts[p + 1], "-");
    EXPECT_EQ(texts[p + 2], "Nápo&věda\tF1");
    QFile ini(b.Ini());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The preferences file keeps one value per '\r'-ended line; the saved path is expected as both
    // the first and the eighth value.
    const QList<QByteArray> lines = ini.readAll().split('\r');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], path.toUtf8());
    EXPECT_EQ(lines[7], path.toUtf8());

    // Loading it again from the menu keeps one entry.
    b.Choose(kCmdRecentFirst);
    // Reopening the file already first in the list leaves the entry count unchanged, so no
    // duplicate is added.
    EXPECT_EQ(b.MenuTexts().size(), p + 5);
    EXPECT_EQ(b.app.store.currentFileName, path.toStdString());

    // Open through the dialog loads it and opens the editor on it.
    QString sheetCaption;
    // The sheet handler is set up inside the file dialog handler, so it catches the editor that
    // Open shows after loading.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        dialog->setDirectory(b.dir.path());
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("sklad.ZMX");
        QMetaObject::invokeMethod(dialog, "accept");
        WhenModal<EditorSheetView>([&](EditorSheetView* sheet) {
            sheetCaption = sheet->windowTitle();
            ClickButton(sheet, "Storno");
        });
    });
    b.Choose(kCmdOpen);
    EXPECT_EQ(sheetCaption, "Aplikační generátor - [" + path + "]");
    EXPECT_EQ(b.MenuTexts().size(), p + 5);
}

// Started as the program starts: the window is active with the face
// focused, so a key works before any click; its title names the template,
// and a template file dropped onto it opens.
TEST(ApplicationWindow, KeysWorkAtOnceTheTitleNamesTheFileAndADropOpensIt) {
    AppBench b;
    // The window is shown and activated as at program start; without that, the F1 key would have
    // no focused face to reach.
    b.window.ShowActive();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b.window));
    EXPECT_EQ(QApplication::focusWidget(), b.face());
    EXPECT_EQ(b.window.windowTitle(), "Nový — ZEMLIX");
    BoxSeen help;
    AnswerBox("OK", &help);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(help.caption, "Nápověda");

    // A template with escTarget set to 12 is written to disk, so the drop can be proven by reading
    // that value back.
    TemplateStore saved;
    ResetNewTemplate(saved.tmpl);
    saved.tmpl.forms[0].escTarget = 12;
    const std::string path = (b.dir.path() + "/SKLAD.zmx").toStdString();
    ASSERT_TRUE(WriteTemplateFile(saved, path, nullptr).ok);
    const auto drop = [&](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(100, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The enter event is ignored first, so isAccepted afterwards reflects only the window's
        // own decision; a refused enter means no drop is sent.
        enter.ignore();
        QApplication::sendEvent(&b.window, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(100, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&b.window, &dropped);
        return true;
    };
    // The name alone decides this: data.txt is refused without ever being created.
    EXPECT_FALSE(drop(b.dir.path() + "/data.txt")) << "only a template file is taken";
    ASSERT_TRUE(drop(QString::fromStdString(path)));
    // Opening the dropped file may finish after sendEvent returns, so the test waits for the store
    // to name it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.app.store.currentFileName == path; }, 5000));
    EXPECT_EQ(b.app.store.tmpl.forms[0].escTarget, 12);
    EXPECT_EQ(b.window.windowTitle(), "SKLAD.zmx — ZEMLIX");
}

TEST(ApplicationWindow, DialogsOpenCentredOverTheWindow) {
    AppBench b;
    // Moving the window away from its default spot shows that dialogs follow the window, not a
    // fixed position.
    b.window.move(150, 80);
    for (int command : {kCmdPreferences, kCmdAbout}) {
        QPoint centre;
        WhenModal<DialogView>([&](DialogView* dialog) {
            centre = dialog->frameGeometry().center();
            // Control 1 is the dialog's closing button; the centre is read first, while the dialog
            // is shown.
            qobject_cast<QPushButton*>(dialog->Control(1))->click();
        });
        b.Choose(command);
        // Within the rounding of halved sizes once the dialog has laid itself out.
        EXPECT_LE((centre - b.window.frameGeometry().center()).manhattanLength(), 6) << command;
    }
}

TEST(ApplicationWindow, ExitAsksToSaveAModifiedTemplate) {
    AppBench b;
    b.app.store.modified = true;
    BoxSeen question;
    // Storno on the save question cancels Exit, so the window must stay visible.
    AnswerBox("Storno", &question);
    b.Choose(kCmdExit);
    EXPECT_EQ(question.text, "Uložit aktuální šablonu?");
    EXPECT_TRUE(b.window.isVisible()) << "Cancel keeps the window";

    // A close request of the window system asks the same.
    AnswerBox("&Ne");
    // A close from the window system goes through the close handler to the same question; "&Ne"
    // lets it close without saving.
    b.window.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.window.isVisible(); }, 5000));
}

TEST(ApplicationWindow, PreferencesAndAbout) {
    AppBench b;
    WhenModal<DialogView>([](DialogView* dialog) {
        EXPECT_EQ(dialog->objectName(), "PREFERENCESDLG");
        SaveScreenshot(dialog->grab().toImage(), "preferences.png");
        // Control 102 is clicked before OK; the window's stay-on-top flag checked afterwards shows
        // its effect.
        qobject_cast<QAbstractButton*>(dialog->Control(102))->click();
        qobject_cast<QPushButton*>(dialog->Control(1))->click();
    });
    b.Choose(kCmdPreferences);
    EXPECT_TRUE(b.window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(b.window.isVisible());
    QFile ini(b.Ini());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The whole preferences file is compared byte for byte, each value ended by '\r'.
    EXPECT_EQ(ini.readAll(), QByteArray("Unknow\r0\r0\r1\r0\r0\r1\r"));

    bool stillOpenAfterEsc = false;
    WhenModal<DialogView>([&](DialogView* about) {
        EXPECT_EQ(about->windowTitle(), "VRN T650 Aplikační generátor");
        QStringList lines;
        for (const QLabel* label : about->findChildren<QLabel*>()) lines << label->text();
        EXPECT_TRUE(lines.contains("     VRN T650 Aplikační generátor (Ver 2.01)")) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Program ZEMLIX, verze ") + QLatin1String(kVersion)))
            << lines.join('|').toStdString();
        SaveScreenshot(about->grab().toImage(), "about.png");
        // Both Esc and close() are tried before checking visibility; only the button with id 1
        // closes the About box.
        QTest::keyClick(about, Qt::Key_Escape);
        about->close();
        stillOpenAfterEsc = about->isVisible();
        qobject_cast<QPushButton*>(about->Control(1))->click();
    });
    b.Choose(kCmdAbout);
    EXPECT_TRUE(stillOpenAfterEsc) << "the About box ignores Esc and its close box";
}

TEST(ApplicationWindow, TransferRunsOnAWorkerWhileTheWindowStaysAlive) {
    AppBench b;
    bool busyMeanwhile = false, paintedMeanwhile = false;
    MessageAnswer answer = MessageAnswer::Cancel;
    // The work opens a progress window, moves it to 40 and asks a Yes/No question from the worker
    // thread, then closes the window.
    b.link.work = [&] {
        b.ui.ProgressOpen("Průběh", "Nahrávám...   ", 100);
        b.ui.ProgressSet(40);
        // A question from the worker is shown and answered while it waits.
        answer = b.ui.ShowMessageBox({"Chyba", "Chyba při nahrávání, zkusit znovu?          ",
                                     MessageButtons::YesNo, MessageIcon::Question});
        b.ui.ProgressClose();
    };
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        // Read while the worker's question is showing: the window must be marked busy and
        // disabled, so no second command can start.
        busyMeanwhile = b.window.busy() && !b.window.isEnabled();
        // A non-null grab, with the progress window visible and its cancel button enabled, shows
        // the GUI kept painting during the transfer.
        paintedMeanwhile = !b.window.grab().isNull() && b.ui.progress() && b.ui.progress()->isVisible() &&
                           b.ui.progress()->cancelButton()->isEnabled();
        ClickButton(box, "&Ne");
    });
    b.Choose(kCmdDownloadTemplate);
    EXPECT_EQ(b.link.transfers, std::vector<int>{3020});
    EXPECT_FALSE(b.link.ranOnGuiThread);
    EXPECT_TRUE(busyMeanwhile) << "no second command during a transfer";
    EXPECT_TRUE(paintedMeanwhile);
    // No clicked in the GUI thread is the answer the worker received.
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_FALSE(b.window.busy());
    EXPECT_TRUE(b.window.isEnabled());
}

TEST(ApplicationWindow, AnExceptionInATransferIsReportedNotFatal) {
    AppBench b;
    b.link.work = [&] {
        b.ui.ProgressOpen("Průběh", "Nahrávám...   ", 100);
        // Throws with the progress window still open, so the test can check the failure path
        // closes it.
        throw std::runtime_error("out of memory");
    };
    QString report;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        report = box->text();
        // Clicks whatever button the report box has first, since only its text matters here.
        box->buttons().front()->click();
    });
    b.Choose(kCmdDownloadTemplate);
    // The exception's message is reported after a fixed prefix instead of ending the program.
    EXPECT_EQ(report, "Přenos selhal: out of memory");
    EXPECT_EQ(b.ui.progress(), nullptr) << "the transfer's window is closed";
    EXPECT_FALSE(b.window.busy());
    EXPECT_TRUE(b.window.isEnabled());
}

TEST(ApplicationWindow, ProgressWindowCancelAndEscAskTheTransferToStop) {
    AppBench b;
    int cancels = 0;
    // Counts each stop request the progress window sends.
    b.ui.cancelTransfer = [&] { ++cancels; };
    b.ui.ProgressOpen("Průběh", "Nahrávám...   ", 100);
    ProgressDialog* progress = b.ui.progress();
    ASSERT_NE(progress, nullptr);
    progress->cancelButton()->click();
    QTest::keyClick(progress, Qt::Key_Escape);
    // The cancel button and Esc each request a stop once, two in all.
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(progress->isVisible()) << "the transfer closes its window";
    // The window stays open after a stop request, so the test closes it itself.
    b.ui.ProgressClose();
}

}  // namespace
}  // namespace zemlix
