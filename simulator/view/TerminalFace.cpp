#include "simulator/view/TerminalFace.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QToolTip>

#include <algorithm>

#include "base/Commands.h"
#include "simulator/DisplayPicture.h"
#include "simulator/FaceKeys.h"
#include "simulator/FormEntry.h"
#include "simulator/SimRuntime.h"

namespace zemlix {
namespace {

// The rectangle that follows the pointer while the window is dragged: only
// its two-pixel border is part of the window (a mask), so it hides nothing
// of what lies under it, with or without a compositor.
class DragOutline : public QWidget {
public:
    DragOutline() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        setMask(QRegion(rect()) - QRegion(rect().adjusted(2, 2, -2, -2)));
    }
    void paintEvent(QPaintEvent*) override {
        // Black outside, white inside: seen on dark and light ground alike.
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    }
};

struct PcKey {
    int qtKey;
    int code;
};

const PcKey kPcKeys[] = {
    {Qt::Key_1, kKey1},         {Qt::Key_2, kKey2},        {Qt::Key_3, kKey3},
    {Qt::Key_4, kKey4},         {Qt::Key_5, kKey5},        {Qt::Key_6, kKey6},
    {Qt::Key_7, kKey7},         {Qt::Key_8, kKey8},        {Qt::Key_9, kKey9},
    {Qt::Key_0, kKey0},         {Qt::Key_Tab, kKeyAlpha},  {Qt::Key_F10, kKeyPower},
    {Qt::Key_Menu, kKeyPower},  {Qt::Key_Minus, kKeyMinus}, {Qt::Key_Up, kKeyUp},
    {Qt::Key_Down, kKeyDown},   {Qt::Key_Period, kKeyPoint}, {Qt::Key_Comma, kKeyPoint},
    {Qt::Key_Escape, kKeyEsc},  {Qt::Key_Backspace, kKeyBackspace},
    {Qt::Key_Return, kKeyEnterLeft}, {Qt::Key_Enter, kKeyEnterLeft},
};

// What each key is, in Czech, and the PC key that works it.
QString ToolTipOf(int code) {
    static const char* const kTips[kFaceKeyCount + 1] = {
        "",
        "1, mezera (SP)\nKlávesnice: 1",
        "2, ABC\nKlávesnice: 2",
        "3, DEF\nKlávesnice: 3",
        "4, GHI\nKlávesnice: 4",
        "5, JKL\nKlávesnice: 5",
        "6, MNO\nKlávesnice: 6",
        "7, PQRS\nKlávesnice: 7",
        "8, TUV\nKlávesnice: 8",
        "9, WXYZ\nKlávesnice: 9",
        "FN / ALPHA: režim písmen\nKlávesnice: Tab",
        "0, / *\nKlávesnice: 0",
        "Vypínač: nabídka příkazů\nKlávesnice: F10 nebo Menu",
        "Mínus (+ $)\nKlávesnice: -",
        "Nahoru\nKlávesnice: šipka nahoru",
        "Dolů\nKlávesnice: šipka dolů",
        "Tečka (% #)\nKlávesnice: tečka nebo čárka",
        "ESC\nKlávesnice: Esc",
        "BS: smazat znak\nKlávesnice: Backspace",
        "Enter (levá boční klávesa)\nKlávesnice: Enter",
        "Enter (pravá boční klávesa)\nKlávesnice: Enter",
    };
    return code >= 1 && code <= kFaceKeyCount ? QString::fromUtf8(kTips[code]) : QString();
}

}  // namespace

TerminalFace::TerminalFace(SimRuntime& runtime, QWidget* parent, const ArtworkCache& artworkCache)
    : QWidget(parent),
      runtime_(runtime),
      artworkCache_(artworkCache),
      bitmaps_(LoadFaceBitmaps(devicePixelRatioF(), artworkCache)),
      menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("Client"));
    setFixedSize(kFaceWidth, kFaceHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    menu_->setObjectName(QStringLiteral("PopMenuT650"));
    clock_.setInterval(100);
    connect(&clock_, &QTimer::timeout, this, [this] {
        ClockTick(runtime_);
        FlushRedraws();
    });
    clock_.start();
}

TerminalFace::~TerminalFace() { delete outline_.data(); }

void TerminalFace::SetMenu(const std::vector<MenuItem>& items) {
    menu_->clear();
    for (const MenuItem& item : items) {
        if (item.command == 0) {
            menu_->addSeparator();
            continue;
        }
        // A TAB separates the accelerator shown at the right, as QMenu does.
        QAction* action = menu_->addAction(QString::fromStdString(item.text));
        action->setData(item.command);
        connect(action, &QAction::triggered, this, [this, command = item.command] { Q_EMIT commandChosen(command); });
    }
}

int TerminalFace::KeyForPcKey(int qtKey) {
    for (const PcKey& key : kPcKeys)
        if (key.qtKey == qtKey) return key.code;
    return kKeyNone;
}

const QImage& TerminalFace::PressedPicture(int code) {
    QImage& picture = bitmaps_.keyPressed[code];
    if (picture.isNull()) picture = DrawKeyPicture(code, true, bitmaps_.picture.devicePixelRatio());
    return picture;
}

void TerminalFace::paintEvent(QPaintEvent* event) {
    // The pictures are drawn for the screen's pixel ratio, again when the
    // window has moved to a screen of another ratio.
    if (bitmaps_.picture.devicePixelRatio() != devicePixelRatioF())
        bitmaps_ = LoadFaceBitmaps(devicePixelRatioF(), artworkCache_);
    QPainter p(this);
    const QRect area = event->rect();
    const qreal ratio = bitmaps_.picture.devicePixelRatio();
    // The picture already shows every key up.
    p.drawImage(QRectF(area), bitmaps_.picture,
                QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    if (heldKey_) p.drawImage(bitmaps_.keyArea[heldKey_].topLeft(), PressedPicture(heldKey_));
    PaintDisplay(p, area);
}

void TerminalFace::PaintDisplay(QPainter& p, const QRect& area) {
    const QRect glass(kDisplayGlass.left, kDisplayGlass.top, kDisplayGlassWidth, kDisplayGlassHeight);
    if (!area.intersects(glass)) return;
    // The core draws the display; at a higher pixel ratio its pixels are
    // scaled up by a whole factor, so the glyphs stay sharp.
    const int scale = std::max(1, qRound(bitmaps_.picture.devicePixelRatio()));
    const PixelImage screen = DrawDisplayPicture(runtime_.display).Scaled(scale);
    QImage image(screen.rgb.data(), screen.width, screen.height, screen.width * 3, QImage::Format_RGB888);
    image.setDevicePixelRatio(scale);
    p.drawImage(glass.topLeft(), image);
}

void TerminalFace::FlushRedraws() {
    for (const RedrawRequest& request : TakeRedrawRequests(runtime_.display)) {
        const DisplayRect r = RedrawRect(runtime_.display, request);
        update(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
    }
}

void TerminalFace::PressFaceKeyCode(int code) {
    heldKey_ = code;
    lastPressedKey_ = code;
    update(bitmaps_.keyArea[code]);
    PressFaceKey(runtime_, code);
    FlushRedraws();
}

void TerminalFace::ReleaseFaceKey() {
    if (heldKey_) update(bitmaps_.keyArea[heldKey_]);
    heldKey_ = 0;
}

void TerminalFace::ReleasePointer() {
    ReleaseFaceKey();
    lastPressedKey_ = 0;
    dragging_ = false;
    if (outline_) outline_->hide();
    releaseMouse();
}

void TerminalFace::PopupMenuAt(const QPoint& globalPos) {
    menu_->popup(globalPos);
}

void TerminalFace::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        PopupMenuAt(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const KeyHit hit = HitTestKey(pos.x(), pos.y());
    if (hit.code != kKeyNone) {
        PressFaceKeyCode(hit.code);
        return;
    }
    lastPressedKey_ = 0;
    dragging_ = true;
    dragStartGlobal_ = event->globalPosition().toPoint();
    windowAtPress_ = window()->frameGeometry();
    if (!outline_) outline_ = new DragOutline;
    outline_->setGeometry(windowAtPress_);
    outline_->show();
}

void TerminalFace::mouseMoveEvent(QMouseEvent* event) {
    if (heldKey_ || !dragging_) return;
    const QPoint delta = event->globalPosition().toPoint() - dragStartGlobal_;
    outline_->setGeometry(windowAtPress_.translated(delta));
}

void TerminalFace::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int released = lastPressedKey_;
    if (released) {
        ReleaseFaceKey();
    } else if (dragging_) {
        const QRect target = outline_->geometry();
        outline_->hide();
        window()->move(target.topLeft());
        window()->show();
    }
    dragging_ = false;
    lastPressedKey_ = 0;
    if (released == kKeyPower) PopupMenuAt(mapToGlobal(bitmaps_.keyArea[kKeyPower].topLeft()));
}

bool TerminalFace::TypeCharacter(const QString& typed) {
    if (runtime_.screenState != kScreenForm || typed.size() != 1 || typed[0].unicode() > 0x7F) return false;
    const char wanted = static_cast<char>(typed[0].toUpper().unicode());
    for (int code = 1; code <= kFaceKeyCount; ++code) {
        for (int phase = 0; phase < 4; ++phase) {
            // The first phase that shows it: later ones wrap round to it.
            if (KeyCharacter(code, true, phase) != wanted) continue;
            // As the keys would enter it: alpha mode, the key pressed until
            // the character shows, then taken at once instead of after the
            // multi-tap pause. The mode is given back afterwards, so the
            // digit keys keep working as digits.
            const bool alphaBefore = runtime_.alphaMode;
            if (runtime_.tapPending) EnterPendingChar(runtime_);
            if (!alphaBefore) PressFaceKey(runtime_, kKeyAlpha);
            for (int press = 0; press <= phase; ++press) PressKey(runtime_, code);
            if (runtime_.tapPending) EnterPendingChar(runtime_);
            if (!alphaBefore) {
                // Also when the row refused the character and the error screen shows.
                runtime_.alphaMode = false;
                runtime_.display.alphaShown = false;
                RequestRedraw(runtime_.display, RedrawArea::AlphaIndicator);
            }
            FlushRedraws();
            return true;
        }
    }
    return false;
}

void TerminalFace::keyPressEvent(QKeyEvent* event) {
    const int code = KeyForPcKey(event->key());
    if (code == kKeyNone && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !heldKey_ &&
        !dragging_ && TypeCharacter(event->text())) {
        return;
    }
    if (code == kKeyNone || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat() && !heldKey_ && !dragging_) PressFaceKeyCode(code);
}

void TerminalFace::keyReleaseEvent(QKeyEvent* event) {
    const int code = KeyForPcKey(event->key());
    if (code == kKeyNone || event->isAutoRepeat() || code != heldKey_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    ReleaseFaceKey();
    lastPressedKey_ = 0;
    if (code == kKeyPower) PopupMenuAt(mapToGlobal(bitmaps_.keyArea[kKeyPower].topLeft()));
}

// A dialog opened by a key press (the start warning, the editor) takes the
// key's release with it: without this the key would stay pressed and block
// every further key from the PC keyboard.
void TerminalFace::focusOutEvent(QFocusEvent* event) {
    ReleaseFaceKey();
    QWidget::focusOutEvent(event);
}

bool TerminalFace::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const KeyHit hit = HitTestKey(help->pos().x(), help->pos().y());
        if (hit.code != kKeyNone) QToolTip::showText(help->globalPos(), ToolTipOf(hit.code), this);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace zemlix
