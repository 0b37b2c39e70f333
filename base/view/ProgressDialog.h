#pragma once
// The transfer progress window "ProgressDlg": a modeless window with a short
// text and a progress bar, centred on the screen. The user cannot close it;
// the transfer that opened it closes it.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace zemlix {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(QWidget* owner, const QString& caption, const QString& text, int range);

    void SetPosition(int position);
    QProgressBar* bar() const { return bar_; }
    QLabel* label() const { return label_; }

protected:
    void reject() override {}  // Esc and the close box do nothing
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label_;
    QProgressBar* bar_;
};

}  // namespace zemlix
