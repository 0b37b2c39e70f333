#pragma once
// The terminal face: the picture of the terminal covering the main window.
// A left click on a key shows it pressed and passes its code to the
// simulated runtime; a left press anywhere else drags the whole window with
// a rubber-band outline, moving it once at the release; the right button and
// the released power key open the command menu. The PC keyboard works the
// pictured keys while the face has the focus, and on the form screen the
// letters too. A 100 ms timer drives the runtime's clock.
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "simulator/view/FaceArtwork.h"

namespace zemlix {

struct MenuItem;
struct SimRuntime;

class TerminalFace : public QWidget {
    Q_OBJECT
public:
    TerminalFace(SimRuntime& runtime, QWidget* parent, const ArtworkCache& artworkCache = {});
    ~TerminalFace() override;

    // Rebuilds the command menu, e.g. after the recent files changed.
    void SetMenu(const std::vector<MenuItem>& items);
    QMenu* menu() const { return menu_; }

    // The key code a PC key works; 0 for none.
    static int KeyForPcKey(int qtKey);

    // A character typed on the PC keyboard into a row of the form screen
    // (a letter, a blank, / * + $ % #), entered as the multi-tap keys enter
    // it. False when the screen or the character takes no such entry.
    bool TypeCharacter(const QString& typed);

    // Ends a key press or drag without its release: a message box has taken
    // the pointer.
    void ReleasePointer();

    // Redraws what the runtime asked for since the last call.
    void FlushRedraws();

    // Stops the 100 ms clock, for a caller that ticks the runtime itself.
    void StopClock() { clock_.stop(); }

    int heldKey() const { return heldKey_; }
    QWidget* dragOutline() const { return outline_; }

Q_SIGNALS:
    // A command chosen in the menu, for the main window to carry out.
    void commandChosen(int command);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is the alpha key

private:
    void PressFaceKeyCode(int code);
    void ReleaseFaceKey();
    void PopupMenuAt(const QPoint& globalPos);
    void PaintDisplay(QPainter& painter, const QRect& area);
    const QImage& PressedPicture(int code);

    SimRuntime& runtime_;
    ArtworkCache artworkCache_;
    FaceBitmaps bitmaps_;
    QMenu* menu_;
    QTimer clock_;
    int heldKey_ = 0;          // key shown pressed, 0 none
    int lastPressedKey_ = 0;   // key of the last press, for its release
    bool dragging_ = false;
    QPoint dragStartGlobal_;
    QRect windowAtPress_;
    QPointer<QWidget> outline_;
};

}  // namespace zemlix
