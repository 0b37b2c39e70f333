#pragma once
// The record counter shown while data arrives: a small light-yellow box with
// a black outline, centred on the screen above every other window, sized by
// the text "Přijatá data : 0    " in the default font plus 20 pixels and 40
// pixels high. It never takes the focus and leaves nothing behind when it is
// removed.
#include <QWidget>

namespace zemlix {

class CounterDisplay : public QWidget {
    Q_OBJECT
public:
    CounterDisplay();

    void ShowCount(long count);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace zemlix
