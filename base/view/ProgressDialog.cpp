/*
 * Shows a non-modal progress window with a text label, a percentage bar and a Cancel button that
 * emits cancelled(). Restart resets the caption, text and range, sets the bar to 0 and lays the
 * window out again, so one window can serve several runs. SetPosition moves the bar. The window is
 * centred over its owner, or on the primary screen when it has none.
 */
#include "base/view/ProgressDialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "base/view/WindowPlacement.h"

namespace zemlix {

namespace {

constexpr int kMargin = 14;     // the bar's distance from the sides
constexpr int kBarHeight = 20;

}  // namespace

// CustomizeWindowHint with only a title hint gives a title bar without a close button, so Cancel
// is the way to stop.
ProgressDialog::ProgressDialog(QWidget* owner, const QString& caption, const QString& text, int range)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Storno"), this)) {
    setObjectName(QStringLiteral("ProgressDlg"));
    setModal(false);
    bar_->setObjectName(QStringLiteral("Nahrávání  "));
    bar_->setTextVisible(true);
    // %p is the bar's percentage, so a bar at 30 of 120 reads "25 %".
    bar_->setFormat(QStringLiteral("%p %"));
    bar_->setAlignment(Qt::AlignCenter);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::cancelled);
    Restart(caption, text, range);
    if (owner) {
        CentreOver(this, owner);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void ProgressDialog::Restart(const QString& caption, const QString& text, int range) {
    setWindowTitle(caption);
    label_->setText(text);
    bar_->setRange(0, range);
    bar_->setValue(0);
    LayOut();
}

void ProgressDialog::LayOut() {
    // At least 104 x 40 dialog units (a quarter of the average character
    // width and an eighth of the character height per unit), wide enough
    // for the text (a long file name included), with a row for Cancel.
    const QFontMetrics metrics(font());
    label_->adjustSize();
    const int buttonHeight = cancel_->sizeHint().height();
    const int buttonWidth = cancel_->sizeHint().width();
    // With a 6-pixel average character width, 104 units are 156 pixels, so 160 wins unless the
    // label plus its margins is wider.
    const int width = std::max({104 * metrics.averageCharWidth() / 4, 160, label_->width() + 2 * kMargin});
    // The bar sits at half of 40 units of height, or below the label with 8 pixels above and below
    // it, whichever is lower.
    const int barTop = std::max(40 * metrics.height() / 8 / 2, 8 + label_->height() + 8);
    const int height = barTop + kBarHeight + 12 + buttonHeight + 6;
    setFixedSize(width, height);
    label_->move(kMargin, 8);
    bar_->setGeometry(kMargin, barTop, width - 2 * kMargin, kBarHeight);
    cancel_->setGeometry((width - buttonWidth) / 2, height - buttonHeight - 6, buttonWidth, buttonHeight);
}

// A position past the range is held at the maximum.
void ProgressDialog::SetPosition(int position) { bar_->setValue(std::min(position, bar_->maximum())); }

}  // namespace zemlix
