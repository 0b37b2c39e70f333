#pragma once
// Answers a modal window from the test: waits in the event loop until a
// modal widget of the wanted type is on top, then acts on it once. Works
// for boxes opened from a worker thread too, whatever the order in which the
// events arrive.
#include <QApplication>
#include <QTimer>

#include <functional>

namespace zemlix {

template <typename Widget>
void WhenModal(std::function<void(Widget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(widget);
        }
    });
    timer->start();
}

}  // namespace zemlix
