#pragma once
// The one Qt view of every dialog described as data (base/Dialog.h): it
// builds the widgets from the template, forwards the user's actions to the
// Dialog by control number and shows the state the procedure keeps.
#include <QDialog>
#include <QHash>

#include "base/Dialog.h"

class QFontMetrics;
class QLineEdit;

namespace zemlix {

// The trailing blanks of a dialog's texts only pad them: they need no room.
int TrailingBlanksWidth(const QFontMetrics& metrics, const QString& text);

// The controls of one dialog on a plain widget: the body of a DialogView and
// of each page of the editor sheet.
class DialogPanel : public QWidget {
    Q_OBJECT
public:
    // Builds the widgets and listens to the dialog; the caller opens it.
    DialogPanel(Dialog& dialog, QWidget* parent);
    ~DialogPanel() override;

    // The widget of a control, for tests and for custom drawing.
    QWidget* Control(int id) const { return widgets_.value(id); }
    // Shows the whole state, e.g. after the dialog was opened.
    void ShowAll();
    // Forwards a click on control `id`, as Esc and the close box do for 2.
    void Click(int id);

    // Called when a forwarded action has ended the dialog.
    std::function<void()> onEnded;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    QWidget* CustomControl(const ControlTemplate& control);
    void Show(int id);
    void Forward(const std::function<void()>& action);
    void ShowRefusal(QLineEdit* edit, int id, int cursor);
    void StepUpDown(const ControlTemplate& upDown, int step);
    QRect ToPixels(const DialogRect& rect) const;

    Dialog& dialog_;
    QHash<int, QWidget*> widgets_;
    bool showing_ = false;  // the view is setting widgets from the state
};

// A dialog described as data, as a modal window of its own.
class DialogView : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog's widgets and opens it.
    DialogView(Dialog& dialog, QWidget* owner);

    // Runs the dialog modally in a view of its own; returns its result.
    static int Run(Dialog& dialog, QWidget* owner);

    QWidget* Control(int id) const { return panel_->Control(id); }

protected:
    void reject() override;  // Esc and the close box: a click on control 2

private:
    Dialog& dialog_;
    DialogPanel* panel_;
};

}  // namespace zemlix
