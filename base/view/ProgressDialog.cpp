#include "base/view/ProgressDialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace zemlix {

ProgressDialog::ProgressDialog(QWidget* owner, const QString& caption, const QString& text, int range)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(text, this)),
      bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("ProgressDlg"));
    setWindowTitle(caption);
    setModal(false);
    bar_->setObjectName(QStringLiteral("Nahrávání  "));
    bar_->setRange(0, range);
    bar_->setValue(0);
    bar_->setTextVisible(false);

    // 104 x 40 dialog units: a quarter of the average character width and an
    // eighth of the character height per unit.
    const QFontMetrics metrics(font());
    const QSize size(104 * metrics.averageCharWidth() / 4, 40 * metrics.height() / 8);
    setFixedSize(size.expandedTo(QSize(160, 70)));
    label_->move(10, 8);
    label_->adjustSize();
    if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void ProgressDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    bar_->setGeometry(14, height() / 2, width() - 28, 20);
}

void ProgressDialog::SetPosition(int position) { bar_->setValue(std::min(position, bar_->maximum())); }

}  // namespace zemlix
