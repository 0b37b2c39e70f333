/*
 * Draws the record counter as a frameless tool window that stays on top. The constructor builds
 * the Cancel button and an Esc shortcut for the whole program, both emitting cancelled(), and
 * sizes the box for a zero count. ShowCount formats the count, widens and re-centres the box
 * through FitWidth when the text outgrows it, shows it on first use and asks for a repaint.
 * paintEvent then draws the box and the text in the top band above the button.
 */
#include "base/view/CounterDisplay.h"

#include <QApplication>

#include <algorithm>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>

namespace zemlix {

namespace {

constexpr int kTextHeight = 40;  // the band the count is drawn in

}  // namespace

CounterDisplay::CounterDisplay()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("CounterDisplay"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QApplication::font());
    cancel_ = new QPushButton(QStringLiteral("Storno"), this);
    cancel_->setFocusPolicy(Qt::NoFocus);
    connect(cancel_, &QPushButton::clicked, this, &CounterDisplay::cancelled);
    // The counter never has the focus, so Esc is taken wherever it is pressed.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::ApplicationShortcut);
    connect(escape, &QShortcut::activated, this, &CounterDisplay::cancelled);
    // The spare blanks in this sample text leave room for a few more digits before ShowCount has
    // to widen the box.
    FitWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("Přijatá data : 0    ")) + 20);
}

void CounterDisplay::FitWidth(int textWidth) {
    // The box is never narrower than the button plus 20 pixels, and its height is the text band
    // plus the button plus 6 pixels below it.
    const int width = std::max(textWidth, cancel_->sizeHint().width() + 20);
    const int buttonHeight = cancel_->sizeHint().height();
    setFixedSize(width, kTextHeight + buttonHeight + 6);
    cancel_->setGeometry((width - cancel_->sizeHint().width()) / 2, kTextHeight, cancel_->sizeHint().width(),
                         buttonHeight);
    // Each refit re-centres the box on the primary screen. With no screen, the position is left as
    // it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width / 2, height() / 2));
}

void CounterDisplay::ShowCount(long count) {
    text_ = QStringLiteral("Přijatá data : %1 ").arg(count);
    // The box grows (and stays centred) when a count needs more room.
    const int needed = QFontMetrics(font()).horizontalAdvance(text_) + 20;
    if (needed > width()) FitWidth(needed);
    if (!isVisible()) show();
    update();
}

void CounterDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 100));
    // The rectangle is shrunk by one pixel so that the outline's right and bottom edges fall
    // inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(QRect(0, 0, width(), kTextHeight), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace zemlix
