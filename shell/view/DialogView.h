#pragma once
// The one Qt view of every dialog described as data (shell/Dialog.h): it
// builds the widgets from the template, forwards the user's actions to the
// Dialog by control number and shows the state the procedure keeps.
#include <QDialog>
#include <QHash>

#include "shell/Dialog.h"

namespace zemlix {

class DialogView : public QDialog {
    Q_OBJECT
public:
    DialogView(Dialog& dialog, QWidget* owner);

    // The widget of a control, for tests and for custom drawing.
    QWidget* Control(int id) const { return widgets_.value(id); }

protected:
    void reject() override;  // Esc and the close box: a click on control 2

private:
    void Build();
    void Show(int id);
    void Forward(const std::function<void()>& action);
    void StepUpDown(const ControlTemplate& upDown, int step);
    QRect ToPixels(const DialogRect& rect) const;

    Dialog& dialog_;
    QHash<int, QWidget*> widgets_;
    bool showing_ = false;  // the view is setting widgets from the state
};

// Runs dialogs modally in a DialogView owned by the given window.
class QtDialogRunner : public DialogRunner {
public:
    explicit QtDialogRunner(QWidget* owner) : owner_(owner) {}
    int RunDialog(Dialog& dialog) override;

private:
    QWidget* owner_;
};

}  // namespace zemlix
