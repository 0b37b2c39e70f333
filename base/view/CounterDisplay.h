#pragma once
// The record counter shown while data arrives: a small light-yellow box with
// a black outline, centred on the screen above every other window, sized by
// the text "Přijatá data : 0    " in the default font plus 20 pixels (wider
// when a count needs more) and 40 pixels high, over a row with a Cancel
// button. It never takes the focus and leaves nothing behind when it is
// removed. Cancel, or Esc in any window of the program while it is shown,
// asks the receipt to stop (cancelled()).
#include <QWidget>

class QPushButton;

namespace zemlix {

class CounterDisplay : public QWidget {
    Q_OBJECT
public:
    CounterDisplay();

    void ShowCount(long count);
    QString text() const { return text_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FitWidth(int textWidth);

    QString text_;
    QPushButton* cancel_;
};

}  // namespace zemlix
