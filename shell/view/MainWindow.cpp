#include "shell/view/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QEventLoop>
#include <QIcon>
#include <QPainterPath>
#include <QRegion>
#include <QPixmap>
#include <QShortcut>
#include <QTimer>

#include <thread>

#include "editor/EditorSheet.h"
#include "editor/view/EditorSheetView.h"
#include "shell/CommandMenu.h"
#include "base/MessageText.h"
#include "base/PlatformServices.h"
#include "base/view/DialogView.h"
#include "base/view/WindowPlacement.h"
#include "simulator/FaceKeys.h"
#include "simulator/view/FaceArtwork.h"
#include "simulator/view/TerminalFace.h"

namespace zemlix {

MainWindow::MainWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), menu_(CommandMenu({})) {
    setObjectName(QStringLiteral("ZEMLIX"));
    setWindowTitle(QString::fromUtf8(kMainWindowText));
    QIcon icon;
    for (int size : {16, 32, 64}) icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
    setWindowIcon(icon);
    // Every dialog of the program shows the same icon (the About box draws it).
    QApplication::setWindowIcon(icon);
    setFixedSize(kFaceWidth, kFaceHeight);
    move(300, 50);
    // The window has the rounded outline of the terminal's housing.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, kFaceWidth, kFaceHeight), 24, 24);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    setAcceptDrops(true);

    // The accelerator table.
    const struct {
        QKeySequence keys;
        int command;
    } accelerators[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), kCmdNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), kCmdOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), kCmdSave},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), kCmdSaveAs},
        {QKeySequence(Qt::CTRL | Qt::Key_E), kCmdEdit},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), kCmdExit},
        {QKeySequence(Qt::Key_F1), kCmdHelp},
    };
    for (const auto& accelerator : accelerators) {
        auto* shortcut = new QShortcut(accelerator.keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, c = accelerator.command] { RunCommand(c); });
    }
}

void MainWindow::AttachFace(SimRuntime& runtime, const ArtworkCache& artworkCache) {
    face_ = new TerminalFace(runtime, this, artworkCache);
    face_->move(0, 0);
    face_->setFocus();
    connect(face_, &TerminalFace::commandChosen, this, &MainWindow::RunCommand);
    face_->SetMenu(menu_);
}

void MainWindow::RunCommand(int command) {
    if (busy_ || !commandHandler_) return;
    commandHandler_(command);
    if (face_) face_->FlushRedraws();
}

void MainWindow::ShowActive() {
    show();
    raise();
    activateWindow();
    if (face_) face_->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::PlaceWindow(int x, int y, bool topmost) {
    // A position kept from another screen layout must not hide the window.
    const QRect wanted(x, y, kFaceWidth, kFaceHeight);
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersected(wanted).width() >= kFaceWidth / 2;
    if (!onScreen) {
        x = kMainWindowX;
        y = kMainWindowY;
    }
    const bool shown = isVisible();
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != topmost) setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    setGeometry(x, y, kFaceWidth, kFaceHeight);
    if (shown && !isVisible()) show();  // changing the flags hides the window
}

std::optional<std::string> MainWindow::RunOffEventLoop(const std::function<void()>& work) {
    busy_ = true;
    setEnabled(false);
    QEventLoop loop;
    std::optional<std::string> failure;
    std::thread worker([&] {
        // Nothing may leave the thread: an escaping exception would end the
        // program.
        try {
            work();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "neznámá chyba";
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    setEnabled(true);
    busy_ = false;
    // The transfer's windows had the focus; without a window manager nobody
    // would give it back.
    if (!QApplication::activeModalWidget()) activateWindow();
    return failure;
}

QWidget* MainWindow::DialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return this;
}

void MainWindow::RunEditor(EditorSheet& sheet) {
    EditorSheetView view(sheet, DialogOwner());
    CentreOver(&view, this);
    view.exec();
}

int MainWindow::RunDialog(Dialog& dialog) { return DialogView::Run(dialog, DialogOwner()); }

void MainWindow::SetCommandMenu(const std::vector<MenuItem>& menu) {
    menu_ = menu;
    if (face_) face_->SetMenu(menu_);
}

void MainWindow::CloseWindow() {
    closing_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // A close request (Alt+F4, the window menu): the handler decides, and
    // closes the window through CloseWindow, after this event is done.
    event->ignore();
    if (!busy_ && closeHandler_) QTimer::singleShot(0, this, [this] { closeHandler_(); });
}

QString MainWindow::DroppedTemplate(const QMimeData* data) {
    if (!data || data->urls().size() != 1 || !data->urls().first().isLocalFile()) return QString();
    const QString path = data->urls().first().toLocalFile();
    return path.endsWith(QStringLiteral(".zmx"), Qt::CaseInsensitive) ? path : QString();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!busy_ && dropHandler_ && !DroppedTemplate(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedTemplate(event->mimeData());
    if (busy_ || !dropHandler_ || path.isEmpty()) return;
    event->acceptProposedAction();
    // The drag ends first: the save question may be shown on the way.
    QTimer::singleShot(0, this, [this, file = QFile::encodeName(path).toStdString()] {
        if (!busy_) dropHandler_(file);
        if (face_) face_->FlushRedraws();
    });
}

void MainWindow::PostCommand(int command) {
    // After the key press that asked for it has been handled completely.
    QTimer::singleShot(0, this, [this, command] { RunCommand(command); });
}

void MainWindow::ReleasePointer() {
    if (face_) face_->ReleasePointer();
}

}  // namespace zemlix
