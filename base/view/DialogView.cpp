#include "base/view/DialogView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>


namespace zemlix {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

bool IsZero(const DialogRect& r) { return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0; }

// A label's mnemonic moves the focus to the control that follows it, as
// on the dialogs' home platform.
QWidget* NextFocusable(const DialogTemplate& t, size_t index, const QHash<int, QWidget*>& widgets) {
    for (size_t i = index + 1; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.id == kNoId || c.kind == ControlKind::Label || c.kind == ControlKind::GroupBox) continue;
        if (QWidget* w = widgets.value(c.id)) return w;
    }
    return nullptr;
}

}  // namespace

// Controls with a drawing of their own, named by the template's text.
QWidget* DialogPanel::CustomControl(const ControlTemplate& c) {
    if (c.text == "icon:ZEMLIX") {
        // The program's icon, as the main window set it for the application.
        auto* icon = new QLabel(this);
        const QRect r = ToPixels(c.rect);
        icon->setPixmap(QApplication::windowIcon().pixmap(std::max(32, std::min(r.width(), r.height()))));
        return icon;
    }
    return new QWidget(this);
}

DialogPanel::DialogPanel(Dialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName(Q(dialog.Template().name));
    Build();
    dialog_.SetChangeListener([this](int id) { Show(id); });
}

void DialogPanel::ShowAll() {
    for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it) Show(it.key());
}

void DialogPanel::Click(int id) {
    Forward([&] { dialog_.UserClicks(id); });
}

DialogView::DialogView(Dialog& dialog, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialog_(dialog),
      panel_(new DialogPanel(dialog, this)) {
    setObjectName(Q(dialog.Template().name));
    setModal(true);
    panel_->onEnded = [this] { done(dialog_.Result()); };
    dialog_.Open();
    panel_->ShowAll();
    setWindowTitle(Q(dialog_.Caption()));
    setFixedSize(panel_->size());
}

void DialogView::reject() { panel_->Click(kCancelId); }

QRect DialogPanel::ToPixels(const DialogRect& r) const {
    const QFontMetrics m(font());
    const int cx = m.averageCharWidth(), cy = m.height();
    return QRect(r.x * cx / 4, r.y * cy / 8, r.width * cx / 4, r.height * cy / 8);
}

void DialogPanel::Build() {
    const DialogTemplate& t = dialog_.Template();
    int nextFreeY = 8;  // controls without a position follow one another
    std::vector<std::pair<QLabel*, size_t>> labels;
    for (size_t index = 0; index < t.controls.size(); ++index) {
        const ControlTemplate& c = t.controls[index];
        QWidget* widget = nullptr;
        switch (c.kind) {
            case ControlKind::Label: {
                auto* label = new QLabel(this);
                labels.emplace_back(label, index);
                widget = label;
                break;
            }
            case ControlKind::GroupBox:
                widget = new QGroupBox(Q(c.text), this);
                break;
            case ControlKind::TextBox: {
                auto* edit = new QLineEdit(this);
                if (c.digitsOnly)
                    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
                if (c.maxLength > 0) edit->setMaxLength(c.maxLength);
                connect(edit, &QLineEdit::textEdited, this, [this, id = c.id](const QString& text) {
                    Forward([&] { dialog_.UserEditsText(id, text.toStdString()); });
                });
                widget = edit;
                break;
            }
            case ControlKind::DropDownList: {
                auto* combo = new QComboBox(this);
                connect(combo, &QComboBox::activated, this,
                        [this, id = c.id](int index) { Forward([&] { dialog_.UserSelects(id, index); }); });
                widget = combo;
                break;
            }
            case ControlKind::ListBox: {
                auto* list = new QListWidget(this);
                connect(list, &QListWidget::currentRowChanged, this, [this, id = c.id](int row) {
                    Forward([&] { dialog_.UserSelects(id, row); });
                });
                widget = list;
                break;
            }
            case ControlKind::CheckBox:
            case ControlKind::RadioButton: {
                QAbstractButton* box = c.kind == ControlKind::CheckBox
                                           ? static_cast<QAbstractButton*>(new QCheckBox(Q(c.text), this))
                                           : new QRadioButton(Q(c.text), this);
                box->setAutoExclusive(false);
                connect(box, &QAbstractButton::clicked, this, [this, id = c.id] {
                    Forward([&] { dialog_.UserClicks(id); });
                    Show(id);  // the procedure decides the value, not the click
                });
                widget = box;
                break;
            }
            case ControlKind::Button:
            case ControlKind::DefaultButton: {
                auto* button = new QPushButton(Q(c.text), this);
                button->setAutoDefault(false);
                button->setDefault(c.kind == ControlKind::DefaultButton);
                connect(button, &QPushButton::clicked, this,
                        [this, id = c.id] { Forward([&] { dialog_.UserClicks(id); }); });
                widget = button;
                break;
            }
            case ControlKind::UpDown: {
                auto* arrows = new QWidget(this);
                auto* up = new QToolButton(arrows);
                auto* down = new QToolButton(arrows);
                up->setObjectName(QStringLiteral("up"));
                down->setObjectName(QStringLiteral("down"));
                up->setArrowType(Qt::UpArrow);
                down->setArrowType(Qt::DownArrow);
                up->setAutoRepeat(true);
                down->setAutoRepeat(true);
                const QRect r = ToPixels(c.rect);
                const int half = std::max(r.height() / 2, 8);
                up->setGeometry(0, 0, std::max(r.width(), 14), half);
                down->setGeometry(0, half, std::max(r.width(), 14), half);
                connect(up, &QToolButton::clicked, this, [this, c] { StepUpDown(c, +1); });
                connect(down, &QToolButton::clicked, this, [this, c] { StepUpDown(c, -1); });
                widget = arrows;
                break;
            }
            case ControlKind::Custom:
                widget = CustomControl(c);
                break;
        }
        if (c.id != kNoId) {
            widget->setObjectName(QString::number(c.id));
            widgets_.insert(c.id, widget);
        } else if (c.kind == ControlKind::Label) {
            static_cast<QLabel*>(widget)->setText(Q(c.text));
        }
        if (!IsZero(c.rect)) {
            // The rectangles were laid out for a smaller font than the
            // desktop's: texts keep their full width and lines their height.
            QRect r = ToPixels(c.rect);
            const QSize hint = widget->sizeHint();
            switch (c.kind) {
                case ControlKind::Label:
                case ControlKind::CheckBox:
                case ControlKind::RadioButton:
                case ControlKind::Button:
                case ControlKind::DefaultButton:
                    r.setWidth(std::max(r.width(), hint.width()));
                    r.setHeight(std::max(r.height(), hint.height()));
                    break;
                case ControlKind::TextBox:
                case ControlKind::DropDownList:
                    r.setHeight(hint.height());
                    break;
                case ControlKind::UpDown:
                    r.setWidth(std::max(r.width(), 14));
                    break;
                default:
                    break;
            }
            widget->setGeometry(r);
        } else {
            widget->adjustSize();
            widget->move(8, nextFreeY);
            nextFreeY += widget->height() + 6;
        }
    }
    for (auto [label, index] : labels) {
        if (QWidget* buddy = NextFocusable(t, index, widgets_)) label->setBuddy(buddy);
        else label->setText(label->text().replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                                .remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&')));
    }
    const QRect used = childrenRect();
    QSize size = QSize(used.right() + 10, used.bottom() + 10);
    if (t.width > 0 && t.height > 0) size = size.expandedTo(ToPixels({0, 0, t.width, t.height}).size());
    resize(size);
    setMinimumSize(size);
}

void DialogPanel::Show(int id) {
    if (id == kCaptionId) {
        if (auto* dialog = qobject_cast<DialogView*>(window())) dialog->setWindowTitle(Q(dialog_.Caption()));
        return;
    }
    QWidget* widget = widgets_.value(id);
    const ControlTemplate* c = dialog_.Template().Find(id);
    if (!widget || !c) return;
    const ControlState& state = dialog_.State(id);
    const bool wasShowing = showing_;
    showing_ = true;
    widget->setEnabled(state.enabled);
    switch (c->kind) {
        case ControlKind::Label:
            static_cast<QLabel*>(widget)->setText(Q(state.text));
            break;
        case ControlKind::GroupBox:
            static_cast<QGroupBox*>(widget)->setTitle(Q(state.text));
            break;
        case ControlKind::TextBox: {
            auto* edit = static_cast<QLineEdit*>(widget);
            if (edit->text() != Q(state.text)) edit->setText(Q(state.text));
            break;
        }
        case ControlKind::DropDownList: {
            auto* combo = static_cast<QComboBox*>(widget);
            QStringList items;
            for (const std::string& item : state.items) items << Q(item);
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
            if (shown != items) {
                combo->clear();
                combo->addItems(items);
            }
            combo->setCurrentIndex(state.value);
            break;
        }
        case ControlKind::ListBox: {
            auto* list = static_cast<QListWidget*>(widget);
            QStringList items;
            for (const std::string& item : state.items) items << Q(item);
            QStringList shown;
            for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
            if (shown != items) {
                list->clear();
                list->addItems(items);
            }
            list->setCurrentRow(state.value);
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            static_cast<QAbstractButton*>(widget)->setChecked(state.value != 0);
            break;
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            static_cast<QPushButton*>(widget)->setText(Q(state.text));
            break;
        case ControlKind::UpDown:
        case ControlKind::Custom:
            break;
    }
    showing_ = wasShowing;
}

void DialogPanel::Forward(const std::function<void()>& action) {
    if (showing_) return;
    action();
    if (dialog_.Ended() && onEnded) onEnded();
}

void DialogPanel::StepUpDown(const ControlTemplate& upDown, int step) {
    bool ok = false;
    const long current = Q(dialog_.Text(upDown.buddy)).toLong(&ok);
    long next = ok ? current + step : upDown.minimum;
    next = std::clamp<long>(next, upDown.minimum, upDown.maximum);
    Forward([&] { dialog_.UserEditsText(upDown.buddy, std::to_string(next)); });
    Show(upDown.buddy);  // the box shows the stepped number unless its rule rewrote it
}

}  // namespace zemlix
