#include "base/view/ProgressDialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace zemlix {

ProgressDialog::ProgressDialog(QWidget* owner, const QString& caption, const QString& text, int range)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(text, this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Storno"), this)) {
    setObjectName(QStringLiteral("ProgressDlg"));
    setWindowTitle(caption);
    setModal(false);
    bar_->setObjectName(QStringLiteral("Nahrávání  "));
    bar_->setRange(0, range);
    bar_->setValue(0);
    bar_->setTextVisible(false);

    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::cancelled);

    // 104 x 40 dialog units (a quarter of the average character width and an
    // eighth of the character height per unit), and a row for Cancel.
    const QFontMetrics metrics(font());
    const QSize size(104 * metrics.averageCharWidth() / 4, 40 * metrics.height() / 8);
    setFixedSize(size.expandedTo(QSize(160, 70)) + QSize(0, cancel_->sizeHint().height() + 8));
    label_->move(10, 8);
    label_->adjustSize();
    if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void ProgressDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int buttonHeight = cancel_->sizeHint().height();
    const int barTop = (height() - buttonHeight - 8) / 2;
    bar_->setGeometry(14, barTop, width() - 28, 20);
    const int buttonWidth = cancel_->sizeHint().width();
    cancel_->setGeometry((width() - buttonWidth) / 2, height() - buttonHeight - 6, buttonWidth, buttonHeight);
}

void ProgressDialog::SetPosition(int position) { bar_->setValue(std::min(position, bar_->maximum())); }

}  // namespace zemlix
