#pragma once
// The transfer progress window "ProgressDlg": a modeless window with a short
// text (what is done, and on which file), a progress bar that shows its
// percentage and a Cancel button, centred over its owner. Cancel, Esc and
// the close box ask the transfer to stop (cancelled()); the transfer that
// opened the window closes it.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zemlix {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(QWidget* owner, const QString& caption, const QString& text, int range);

    // The same window for the next step of a transfer: new texts and range,
    // the bar back at 0.
    void Restart(const QString& caption, const QString& text, int range);
    void SetPosition(int position);
    QProgressBar* bar() const { return bar_; }
    QLabel* label() const { return label_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void cancelled();

protected:
    void reject() override { Q_EMIT cancelled(); }  // Esc and the close box; the window stays

private:
    void LayOut();

    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace zemlix
