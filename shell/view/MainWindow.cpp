#include "shell/view/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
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

    // The accelerator table.
    const struct {
        QKeySequence keys;
        int command;
    } accelerators[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), kCmdNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), kCmdOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), kCmdSave},
        {QKeySequence(Qt::CTRL | Qt::Key_E), kCmdEdit},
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

void MainWindow::PlaceWindow(int x, int y, bool topmost) {
    const bool shown = isVisible();
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != topmost) setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    setGeometry(x, y, kFaceWidth, kFaceHeight);
    if (shown && !isVisible()) show();  // changing the flags hides the window
}

void MainWindow::RunOffEventLoop(const std::function<void()>& work) {
    busy_ = true;
    setEnabled(false);
    if (face_) face_->SetClockRunning(false);
    QEventLoop loop;
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (face_) face_->SetClockRunning(true);
    setEnabled(true);
    busy_ = false;
}

QWidget* MainWindow::DialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return this;
}

void MainWindow::RunEditor(EditorSheet& sheet) {
    EditorSheetView view(sheet, DialogOwner());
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

void MainWindow::PostCommand(int command) {
    // After the key press that asked for it has been handled completely.
    QTimer::singleShot(0, this, [this, command] { RunCommand(command); });
}

void MainWindow::ReleasePointer() {
    if (face_) face_->ReleasePointer();
}

}  // namespace zemlix
