#include "base/view/CounterDisplay.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace zemlix {

CounterDisplay::CounterDisplay()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("CounterDisplay"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QApplication::font());
    const int width = QFontMetrics(font()).horizontalAdvance(QStringLiteral("Přijatá data : 0    ")) + 20;
    setFixedSize(width, 40);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width / 2, 20));
}

void CounterDisplay::ShowCount(long count) {
    text_ = QStringLiteral("Přijatá data : %1 ").arg(count);
    if (!isVisible()) show();
    update();
}

void CounterDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 100));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace zemlix
