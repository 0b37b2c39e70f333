#pragma once
// The main window: borderless, exactly the size of the terminal picture,
// covered by the TerminalFace. It passes the accelerators and the face's
// menu choices to a command handler, does what the commands ask of the
// window (Frame: placing, dialogs, the editor sheet, the command menu,
// posted commands, closing) and runs long work (a transfer) off the event
// loop so the window stays painted meanwhile.
#include <QWidget>

class QMimeData;

#include <functional>
#include <optional>
#include <string>

#include "shell/Frame.h"
#include "simulator/SimRuntime.h"
#include "simulator/view/FaceArtwork.h"

namespace zemlix {

class TerminalFace;

class MainWindow : public QWidget, public Frame {
    Q_OBJECT
public:
    MainWindow();

    // Creates the face over the simulator; called once before start-up.
    void AttachFace(SimRuntime& runtime, const ArtworkCache& artworkCache = {});
    TerminalFace* face() const { return face_; }

    // Where commands go: the menu, the accelerators and posted commands.
    void SetCommandHandler(std::function<void(int)> handler) { commandHandler_ = std::move(handler); }
    // Runs on a close request; it calls CloseWindow when the window may close.
    void SetCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
    // Where a template file dropped onto the window goes.
    void SetDropHandler(std::function<void(const std::string&)> handler) { dropHandler_ = std::move(handler); }

    // Shows the window and makes it the active one with the face focused, so
    // the accelerators and the PC keys work at once, also when no window
    // manager hands out the focus.
    void ShowActive();

    // The template file a drag carries: one local file named *.ZMX in any
    // letter case; empty otherwise.
    static QString DroppedTemplate(const QMimeData* data);

    // Runs `work` on a worker thread. Meanwhile the event loop runs (the
    // window is painted, boxes the work asks for are shown, the terminal's
    // clock goes on) and the window takes no input, as during any modal
    // command. An exception that leaves `work` ends it there; its text comes
    // back.
    std::optional<std::string> RunOffEventLoop(const std::function<void()>& work);
    bool busy() const { return busy_; }

    // Frame
    void PlaceWindow(int x, int y, bool topmost) override;
    void SetTopmost(bool topmost) override { PlaceWindow(x(), y(), topmost); }
    WindowPosition Position() const override { return {x(), y()}; }
    void RunEditor(EditorSheet& sheet) override;
    void SetCommandMenu(const std::vector<MenuItem>& menu) override;
    void PostCommand(int command) override;
    void ReleasePointer() override;
    void CloseWindow() override;
    void ShowTitle(const std::string& title) override { setWindowTitle(QString::fromStdString(title)); }
    int RunDialog(Dialog& dialog) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void RunCommand(int command);

    QWidget* DialogOwner();

    TerminalFace* face_ = nullptr;
    std::vector<MenuItem> menu_;
    std::function<void(int)> commandHandler_;
    std::function<bool()> closeHandler_;
    std::function<void(const std::string&)> dropHandler_;
    bool busy_ = false;
    bool closing_ = false;
};

}  // namespace zemlix
