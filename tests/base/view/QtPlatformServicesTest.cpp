/*
 * Tests QtPlatformServices against real Qt widgets on the offscreen platform. Each test gives the
 * services a bare main QWidget as parent and checks the message boxes, file dialogs, progress
 * window, counter box and viewer launch they produce. A modal dialog is answered by a handler
 * passed to WhenModal before the blocking call that opens it; the handler reads the dialog and
 * then clicks, accepts or rejects it. OnWorker makes calls from a second thread while the GUI
 * thread spins an event loop, and RunOnGuiThread lets the worker read widgets on the GUI thread.
 */
#include "base/view/QtPlatformServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/view/CounterDisplay.h"
#include "base/view/GuiThread.h"
#include "base/view/ModalAnswer.h"
#include "base/view/ProgressDialog.h"
#include "base/view/Screenshots.h"

namespace zemlix {
namespace {

// Runs `work` on a worker thread, keeping the event loop running until it
// ends, as the program does for a transfer.
template <typename Work>
void OnWorker(Work work) {
    // Atomic because the worker writes it and the GUI thread reads it after the join.
    std::atomic<bool> done{false};
    QEventLoop loop;
    // The lambda captures by reference; `loop` and `done` outlive the thread because the join
    // comes before the function returns.
    std::thread worker([&] {
        work();
        done = true;
        // A queued call lands in the loop's thread. If the worker ends before exec starts, the
        // quit waits in the queue and ends the loop as soon as it runs, so the loop cannot hang.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Blocks this thread but keeps dispatching events, which work that hands itself to the GUI
    // thread and waits for the answer needs; without the loop, such work would deadlock.
    loop.exec();
    worker.join();
    // Fails the test if the worker never finished its work.
    ASSERT_TRUE(done);
}


// Each case names the buttons and icon to request, the button texts expected (with their &
// mnemonics), the text to click and the answer that click must map to.
TEST(QtPlatformServices, MessageBoxesShowCaptionTextButtonsAndIcon) {
    QWidget main;
    QtPlatformServices services(&main);
    struct Case {
        MessageButtons buttons;
        MessageIcon icon;
        QStringList texts;
        QString click;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {MessageButtons::Ok, MessageIcon::Warning, {"OK"}, "OK", MessageAnswer::Ok},
        {MessageButtons::YesNoCancel, MessageIcon::Warning, {"&Ano", "&Ne", "Storno"}, "&Ne", MessageAnswer::No},
        {MessageButtons::YesNoCancel, MessageIcon::Warning, {"&Ano", "&Ne", "Storno"}, "Storno",
         MessageAnswer::Cancel},
        {MessageButtons::YesNo, MessageIcon::Question, {"&Ano", "&Ne"}, "&Ano", MessageAnswer::Yes},
        {MessageButtons::YesNo, MessageIcon::None, {"&Ano", "&Ne"}, "&Ne", MessageAnswer::No},
        {MessageButtons::RetryCancel, MessageIcon::Error, {"&Opakovat", "Storno"}, "&Opakovat",
         MessageAnswer::Retry},
    };
    for (const Case& c : cases) {
        QString caption, text;
        QStringList shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Registered before ShowMessageBox, which blocks until the handler clicks a button, so the
        // values below are filled in by the time it returns.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // Button order is left to the box's layout, so the texts are compared after sorting
            // both lists.
            for (QAbstractButton* button : box->buttons()) shown << button->text();
            ClickButton(box, c.click);
        });
        const MessageAnswer answer =
            services.ShowMessageBox({"Chyba", "Nahrávání hotovo!     ", c.buttons, c.icon});
        EXPECT_EQ(answer, c.answer) << c.click.toStdString();
        EXPECT_EQ(caption, "Chyba");
        EXPECT_EQ(text, "Nahrávání hotovo!     ") << "trailing blanks are kept";
        shown.sort();
        QStringList expected = c.texts;
        expected.sort();
        EXPECT_EQ(shown, expected);
        // Error maps to QMessageBox::Critical and None to NoIcon; Warning and Question keep their
        // names.
        const QMessageBox::Icon expectedIcon = c.icon == MessageIcon::Warning    ? QMessageBox::Warning
                                               : c.icon == MessageIcon::Question ? QMessageBox::Question
                                               : c.icon == MessageIcon::Error    ? QMessageBox::Critical
                                                                                 : QMessageBox::NoIcon;
        EXPECT_EQ(icon, expectedIcon);
    }
}

// The handler records which thread runs it. The answer starts as Cancel, so an unanswered box
// could not pass as Yes.
TEST(QtPlatformServices, QuestionsFromAWorkerThreadAreAskedOnTheGuiThread) {
    QWidget main;
    QtPlatformServices services(&main);
    bool onGuiThread = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        onGuiThread = QThread::currentThread() == qApp->thread();
        ClickButton(box, "&Ano");
    });
    MessageAnswer answer = MessageAnswer::Cancel;
    OnWorker([&] {
        answer = services.ShowMessageBox({"Chyba", "Chyba při nahrávání, zkusit znovu?          ",
                                         MessageButtons::YesNo, MessageIcon::Question});
    });
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(answer, MessageAnswer::Yes);
}

// The filter uses braces, not parentheses, around its pattern, and the typed name has no
// extension, so both the filter text and the default extension are checked.
TEST(QtPlatformServices, FileDialogsUseFiltersDefaultExtensionAndCancel) {
    QWidget main;
    QtPlatformServices services(&main);
    QTemporaryDir dir;
    FileDialogRequest request;
    request.filters = {{"Datové soubory {*.TXT}", "*.TXT"}};
    request.defaultExtension = "TXT";
    request.initialPath = dir.path().toStdString();

    QStringList filters;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        // Types a bare name into the dialog's name edit, found by its object name; the services
        // must add ".TXT" to it.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("zaznamy");
        // Accepts by slot name, as a user pressing Save would.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<std::string> chosen = services.SaveFileDialog(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (dir.path() + "/zaznamy.TXT").toStdString());
    EXPECT_EQ(filters, QStringList{"Datové soubory (*.TXT *.txt)"});

    // The same request, rejected this time: OpenFileDialog gives an empty optional.
    WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(services.OpenFileDialog(request));
}

// Traced: braces become parentheses, and each pattern gets a lowercase twin after it. A pattern
// already in the description is not added again. "*.*" has no distinct lowercase form, so it stays
// alone. Patterns separated by ';' are split, each followed by its twin.
TEST(QtPlatformServices, FilterTextsShowTheirPatternsOnce) {
    const struct {
        FileFilter filter;
        const char* text;
    } cases[] = {
        {{"Aplikační generátor (*.ZMX)", "*.ZMX"}, "Aplikační generátor (*.ZMX *.zmx)"},
        {{"Lookup soubory {*.TXT}", "*.TXT"}, "Lookup soubory (*.TXT *.txt)"},
        {{"Všechny soubory (*.*)", "*.*"}, "Všechny soubory (*.*)"},
        {{"Šablony", "*.ZMX;*.BAK"}, "Šablony (*.ZMX *.zmx *.BAK *.bak)"},
    };
    for (const auto& c : cases) EXPECT_EQ(QtFilterText(c.filter), QString::fromUtf8(c.text)) << c.text;
}

// The whole transfer runs on a worker, and every read of the window goes through RunOnGuiThread.
TEST(QtPlatformServices, ProgressWindowFollowsTheTransferOnAWorker) {
    QWidget main;
    QtPlatformServices services(&main);
    std::vector<int> seen;
    OnWorker([&] {
        services.ProgressOpen("Průběh", "Nahrávám...   ", 100);
        // 120 is past the maximum of 100, so the last value seen is 100.
        for (int position : {5, 60, 100, 120}) {
            services.ProgressSet(position);
            // RunOnGuiThread returns the lambda's result to the worker, so `seen` is filled only
            // from the worker thread.
            seen.push_back(RunOnGuiThread(&main, [&] { return services.progress()->bar()->value(); }));
        }
        RunOnGuiThread(&main, [&] {
            ProgressDialog* dialog = services.progress();
            EXPECT_EQ(dialog->objectName(), "ProgressDlg");
            EXPECT_EQ(dialog->windowTitle(), "Průběh");
            EXPECT_EQ(dialog->label()->text(), "Nahrávám...   ");
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_FALSE(dialog->isModal());
            // A 14-pixel margin at each side: left edge 14 and width equal to the dialog width
            // minus 28.
            EXPECT_EQ(dialog->bar()->geometry().left(), 14);
            EXPECT_EQ(dialog->bar()->width(), dialog->width() - 28);
            EXPECT_EQ(dialog->cancelButton()->text(), "Storno");
            EXPECT_LT(dialog->bar()->geometry().bottom(), dialog->cancelButton()->geometry().top());
            EXPECT_LE(dialog->cancelButton()->geometry().bottom(), dialog->height());
            // The bar shows the clamped 100, not 120.
            EXPECT_EQ(dialog->bar()->text(), "100 %");
        });
        // The next step of the transfer goes on in the same window, which
        // grows to the file name it is given.
        const std::string file = "ceník-" + std::string(60, 'x') + ".TXT";
        // Opening again while the window is up reuses it; the two-line label must still fit.
        services.ProgressOpen("Průběh", "Nahrávám...   \n" + file, 100);
        services.ProgressSet(42);
        RunOnGuiThread(&main, [&] {
            ProgressDialog* dialog = services.progress();
            EXPECT_EQ(dialog->bar()->text(), "42 %");
            EXPECT_TRUE(dialog->label()->text().endsWith(QString::fromStdString(file)));
            // The window widens so that the long label keeps a 14-pixel right margin.
            EXPECT_GE(dialog->width(), dialog->label()->geometry().right() + 14);
            EXPECT_LT(dialog->label()->geometry().bottom(), dialog->bar()->geometry().top());
            SaveScreenshot(dialog->grab().toImage(), "progress-window.png");
        });
        // Closed from the worker; after OnWorker returns, progress() is null.
        services.ProgressClose();
    });
    EXPECT_EQ(seen, (std::vector<int>{5, 60, 100, 100}));
    EXPECT_EQ(services.progress(), nullptr);
}

// Showing 0 and then 17 leaves one display holding the newer count.
TEST(QtPlatformServices, CounterIsCentredYellowAndRemoved) {
    QWidget main;
    QtPlatformServices services(&main);
    services.CounterShow(0);
    services.CounterShow(17);
    CounterDisplay* counter = services.counter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), "Přijatá data : 17 ");
    EXPECT_TRUE(counter->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(counter->windowFlags() & Qt::FramelessWindowHint);
    // The width comes from a fixed sample text with four trailing blanks plus 20 pixels, not from
    // the current count, so a count as short as 17 gets exactly this width.
    const int width = QFontMetrics(QApplication::font()).horizontalAdvance("Přijatá data : 0    ") + 20;
    EXPECT_EQ(counter->width(), width);
    EXPECT_EQ(counter->cancelButton()->geometry().top(), 40) << "the count has its 40 pixels above Cancel";
    EXPECT_LE(counter->cancelButton()->geometry().bottom(), counter->height());
    const QPoint offCentre = counter->geometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    // A tolerance of 2 pixels allows for rounding when centring.
    EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the screen";
    const QImage image = counter->grab().toImage();
    SaveScreenshot(image, "counter-display.png");
    // (2,2) is inside the outline and must be the yellow fill; (0,0) is on the one-pixel border.
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 100));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0)) << "black outline";
    // Any count fits, and the box stays centred.
    services.CounterShow(123456789);
    EXPECT_GE(counter->width(), QFontMetrics(QApplication::font()).horizontalAdvance(counter->text()) + 20);
    EXPECT_LE((counter->geometry().center() - QGuiApplication::primaryScreen()->geometry().center()).manhattanLength(),
              2);
    services.CounterRemove();
    EXPECT_EQ(services.counter(), nullptr);
}

// launchViewer is replaced so that the path is captured instead of launched.
TEST(QtPlatformServices, ViewerGetsTheAbsolutePathAsOneArgument) {
    QWidget main;
    QtPlatformServices services(&main);
    QStringList launched;
    services.launchViewer = [&](const QString& path) { launched << path; };
    // A relative name that starts with '-' and holds shell characters; the viewer must get it made
    // absolute, as one string and otherwise unchanged.
    services.OpenInViewer("-data; rm x.TXT");
    ASSERT_EQ(launched.size(), 1);
    EXPECT_TRUE(launched[0].startsWith('/')) << "never read as an option";
    EXPECT_TRUE(launched[0].endsWith("/-data; rm x.TXT"));
}

}  // namespace
}  // namespace zemlix
