/*
 * Shows an EditorSheet as a modal Qt dialog with one DialogPanel tab per sheet page and OK and
 * Storno buttons; tab changes, OK and cancel reach the sheet before the window reacts.
 */
#include "editor/view/EditorSheetView.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/EditorSheet.h"
#include "base/view/DialogView.h"

namespace zemlix {

EditorSheetView::EditorSheetView(EditorSheet& sheet, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      sheet_(sheet),
      tabs_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("EditorSheet"));
    setModal(true);
    setWindowTitle(QString::fromStdString(sheet.Caption()));
    setWindowIcon(QIcon());
    for (int i = 0; i < sheet.PageCount(); ++i) {
        auto* panel = new DialogPanel(sheet.PageDialog(i), tabs_);
        pages_.push_back(panel);
        tabs_->addTab(panel, QString::fromStdString(sheet.PageTemplate(i).caption));
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditorSheetView::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditorSheetView::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);

    // Called directly, before currentChanged is connected, because the signal QTabWidget sends
    // when its first tab is added came before the connection; the first page is thus opened once.
    PageShown(0);
    connect(tabs_, &QTabWidget::currentChanged, this, &EditorSheetView::PageShown);
}

void EditorSheetView::PageShown(int index) {
    // -1 arrives when no tab is current.
    if (index < 0) return;
    sheet_.ShowPage(index);
    pages_.at(index)->ShowAll();
}

void EditorSheetView::accept() {
    sheet_.Ok();
    QDialog::accept();
}

void EditorSheetView::reject() {
    // A false Cancel keeps the window open.
    if (!sheet_.Cancel()) return;
    QDialog::reject();
}

}  // namespace zemlix
