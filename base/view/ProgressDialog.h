#pragma once
// The transfer progress window "ProgressDlg": a modeless window with a short
// text, a progress bar and a Cancel button, centred on the screen. Cancel,
// Esc and the close box ask the transfer to stop (cancelled()); the transfer
// that opened the window closes it.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zemlix {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(QWidget* owner, const QString& caption, const QString& text, int range);

    void SetPosition(int position);
    QProgressBar* bar() const { return bar_; }
    QLabel* label() const { return label_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void cancelled();

protected:
    void reject() override { Q_EMIT cancelled(); }  // Esc and the close box; the window stays
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace zemlix
