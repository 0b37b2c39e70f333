// Idle reference: the least the terminal face must do while nothing happens,
// a 100 ms timer and a 144 x 17 strip whose clock text blinks twice a second.
#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QTimer>
#include <QWidget>

class Strip : public QWidget {
public:
    Strip() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setFixedSize(210, 464);
        move(300, 50);
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            phase_ = (phase_ + 1) % 10;
            if (phase_ % 5 == 0) update(kStrip);
        });
        timer_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 195, 166));
        p.setPen(Qt::black);
        const QString time = QTime::currentTime().toString(phase_ < 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH mm"));
        p.drawText(kStrip, Qt::AlignLeft | Qt::AlignVCenter, time);
    }

private:
    const QRect kStrip{29, 126, 144, 17};
    QTimer timer_;
    int phase_ = 0;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Strip strip;
    strip.show();
    return QApplication::exec();
}
