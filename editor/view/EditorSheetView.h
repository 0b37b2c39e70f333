#pragma once
// The editor sheet as a modal tabbed window: one tab per page in order,
// OK and Cancel, no Apply button and no icon. A page is opened the first
// time its tab is shown; OK applies the shown pages, Storno, Esc and the
// close box drop them after the question the sheet may ask.
#include <QDialog>

#include <vector>

class QTabWidget;

namespace zemlix {

class DialogPanel;
class EditorSheet;

class EditorSheetView : public QDialog {
    Q_OBJECT
public:
    EditorSheetView(EditorSheet& sheet, QWidget* owner);

    QTabWidget* tabs() const { return tabs_; }
    DialogPanel* page(int index) const { return pages_.at(index); }

    void accept() override;
    void reject() override;

private:
    void PageShown(int index);

    EditorSheet& sheet_;
    QTabWidget* tabs_;
    std::vector<DialogPanel*> pages_;
};

}  // namespace zemlix
