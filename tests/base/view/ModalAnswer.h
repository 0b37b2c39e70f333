#pragma once
// Answers a modal window from the test: waits in the event loop until a
// modal widget of the wanted type is on top, then acts on it once. Works
// for boxes opened from a worker thread too, whatever the order in which the
// events arrive. When the wanted window never comes (another kind of window
// opened instead), the test fails and the window on top is closed, so the
// test ends instead of hanging.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zemlix {

inline constexpr int kModalWaitMs = 20000;

template <typename Widget>
void WhenModal(std::function<void(Widget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* widget = qobject_cast<Widget*>(modal)) {
            timer->stop();
            timer->deleteLater();
            act(widget);
            return;
        }
        if (waited->elapsed() < kModalWaitMs) return;
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << "the expected window did not open; on top: "
                      << (modal ? modal->metaObject()->className() + std::string(" \"") +
                                      modal->windowTitle().toStdString() + "\""
                                : std::string("nothing"));
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else if (modal) modal->close();
    });
    timer->start();
}

// The button of that text in a window, or nullptr.
inline QAbstractButton* FindButton(QWidget* window, const QString& text) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Clicks the button of that text. A window without it fails the test and is
// closed by its first button, so an unexpected box never hangs the test.
inline void ClickButton(QWidget* window, const QString& text) {
    if (QAbstractButton* button = FindButton(window, text)) {
        button->click();
        return;
    }
    ADD_FAILURE() << "no button \"" << text.toStdString() << "\" in \"" << window->windowTitle().toStdString() << "\"";
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    if (!buttons.isEmpty()) buttons.front()->click();
}

}  // namespace zemlix
