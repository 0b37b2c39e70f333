/*
 * Builds Qt widgets for a Dialog from its template and keeps them in step with the dialog's state.
 * DialogPanel::Build creates a widget per control, keeps those with an id in widgets_ and places
 * them by turning dialog units into pixels. It wires each widget's signals through Forward into
 * the Dialog's User* methods. The Dialog's change listener calls Show, which copies one control's
 * state back into its widget, while showing_ keeps the signals this raises from being forwarded.
 * Forward calls onEnded once an action has ended the dialog, and DialogView uses that to close its
 * modal window.
 */
#include "base/view/DialogView.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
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
#include <QToolTip>

#include <optional>

#include "base/view/WindowPlacement.h"

namespace zemlix {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// A rectangle of all zeros means the template gave the control no position, and Build then stacks
// it below the previous unplaced control.
bool IsZero(const DialogRect& r) { return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0; }

// A label's mnemonic moves the focus to the control that follows it, as
// on the dialogs' home platform.
QWidget* NextFocusable(const DialogTemplate& t, size_t index, const QHash<int, QWidget*>& widgets) {
    // Labels, group boxes, controls without an id and ids with no widget are passed over, so the
    // buddy is the first later control that has a widget; the result is nullptr if there is none.
    for (size_t i = index + 1; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.id == kNoId || c.kind == ControlKind::Label || c.kind == ControlKind::GroupBox) continue;
        if (QWidget* w = widgets.value(c.id)) return w;
    }
    return nullptr;
}

// A label on the line of the control it names stands level with that
// control's text, whatever the heights the font gives them.
void LevelWithBuddy(QLabel* label, const QWidget* buddy) {
    const QRect l = label->geometry(), b = buddy->geometry();
    // Same line means the label ends left of the buddy and their vertical spans overlap. A box at
    // y 8 with height 24 has its centre at 19, so a label with a hint height of 16 is placed at y
    // 11.
    const bool sameLine = l.right() < b.left() && l.top() <= b.bottom() && b.top() <= l.bottom();
    if (!sameLine) return;
    const int height = label->sizeHint().height();
    label->setGeometry(l.x(), b.center().y() - height / 2, l.width(), height);
}

// The keys a custom control reports; the others go on to the dialog (Enter
// on a sunken text still presses the default button).
std::optional<DialogKey> KeyOf(const QKeyEvent* event, bool arrowsAndActivate) {
    // Backspace is always reported. Arrows, Enter and Space are reported only when
    // arrowsAndActivate is set, which keyPressEvent does only for the grid.
    switch (event->key()) {
        case Qt::Key_Backspace:
            return DialogKey::Backspace;
        case Qt::Key_Left:
            return arrowsAndActivate ? std::optional(DialogKey::Left) : std::nullopt;
        case Qt::Key_Right:
            return arrowsAndActivate ? std::optional(DialogKey::Right) : std::nullopt;
        case Qt::Key_Up:
            return arrowsAndActivate ? std::optional(DialogKey::Up) : std::nullopt;
        case Qt::Key_Down:
            return arrowsAndActivate ? std::optional(DialogKey::Down) : std::nullopt;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            return arrowsAndActivate ? std::optional(DialogKey::Activate) : std::nullopt;
        default:
            return std::nullopt;
    }
}

const QColor kGridLineGrey(196, 196, 196);
const QColor kSunkenGrey(128, 128, 128);
const QColor kPickBlue(0, 0, 255);
const QColor kMarkedBackground(255, 200, 200);
constexpr int kRefusalTipMilliseconds = 2500;

// A custom control's widget: draws from the control's state and reports
// clicks and keys through the callbacks.
class CustomWidget : public QWidget {
public:
    CustomWidget(const Dialog& dialog, const ControlTemplate& control, QWidget* parent)
        : QWidget(parent), dialog_(dialog), control_(control) {
        // StrongFocus lets the widget take the focus by Tab and by click, so it receives the keys
        // handled below.
        setFocusPolicy(Qt::StrongFocus);
    }
    std::function<void(int column, int row)> onCell;
    std::function<void(DialogKey)> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const std::optional<DialogKey> key = KeyOf(event, control_.text == kGridWidget);
        // Keys that are not reported, or that arrive with no onKey set, go to QWidget's handling,
        // which ignores them so that they pass on to the parent.
        if (!key || !onKey) return QWidget::keyPressEvent(event);
        onKey(*key);
    }
    // These are references, so the Dialog and its template must outlive the widget.
    const Dialog& dialog_;
    const ControlTemplate& control_;
};

// Headings in the top row and left column, the body cells column by column.
class CellGrid : public CustomWidget {
public:
    using CustomWidget::CustomWidget;

protected:
    // One extra column and one extra row hold the headings, so 3 column headings and 4 row
    // headings give 4 by 5 cells.
    int Columns() const { return static_cast<int>(control_.columnHeadings.size()) + 1; }
    int Rows() const { return static_cast<int>(control_.rowHeadings.size()) + 1; }

    void paintEvent(QPaintEvent*) override {
        const ControlState& state = dialog_.State(control_.id);
        // Cells are whole pixels, so fewer than Columns() pixels at the right and fewer than
        // Rows() at the bottom stay unpainted; right and bottom are the grid's real extent.
        const int cw = width() / Columns(), ch = height() / Rows();
        const int right = cw * Columns(), bottom = ch * Rows();
        QPainter p(this);
        p.fillRect(0, 0, right, bottom, QColor(192, 192, 192));
        p.fillRect(cw, ch, right - cw, bottom - ch, Qt::white);
        p.setPen(kGridLineGrey);
        // Inner body lines start at the second body column and row in light grey. The black
        // borders of the heading row and column are drawn over them below.
        for (int u = 2; u < Columns(); ++u) p.drawLine(u * cw, ch, u * cw, bottom);
        for (int v = 2; v < Rows(); ++v) p.drawLine(cw, v * ch, right, v * ch);
        p.setPen(Qt::white);
        p.drawLine(1, 1, right - 1, 1);
        p.drawLine(1, 1, 1, bottom - 1);
        p.setPen(Qt::black);
        p.drawRect(0, 0, right - 1, bottom - 1);
        p.drawLine(cw, 0, cw, bottom);
        p.drawLine(0, ch, right, ch);
        for (int u = 2; u < Columns(); ++u) p.drawLine(u * cw, 0, u * cw, ch);
        for (int v = 2; v < Rows(); ++v) p.drawLine(0, v * ch, cw, v * ch);
        // Column and row 0 are the corner cell, hence the index minus 1 into the headings.
        for (int u = 1; u < Columns(); ++u)
            p.drawText(QRect(u * cw, 0, cw, ch), Qt::AlignCenter, Q(control_.columnHeadings[u - 1]));
        for (int v = 1; v < Rows(); ++v)
            p.drawText(QRect(0, v * ch, cw, ch), Qt::AlignCenter, Q(control_.rowHeadings[v - 1]));
        const int bodyRows = Rows() - 1;
        for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
            // Items fill the body column by column. With 3 body rows, item 4 has column 4 / 3 + 1
            // = 2 and row 4 % 3 + 1 = 2, counting the headings.
            const QRect cell((i / bodyRows + 1) * cw, (i % bodyRows + 1) * ch, cw, ch);
            if (i == state.value) {
                p.fillRect(cell.adjusted(1, 1, 0, 0), kPickBlue);
                p.setPen(Qt::white);
            } else {
                // The picked item, state.value, is drawn white on blue. An empty itemEnabled list
                // means that every item is enabled.
                const bool enabled = state.itemEnabled.empty() || state.itemEnabled[i];
                p.setPen(enabled ? QColor(Qt::black) : kGridLineGrey);
            }
            p.drawText(cell, Qt::AlignCenter, Q(state.items[i]));
        }
    }

    // A cell's tip, when the state gives one.
    bool event(QEvent* event) override {
        // Only tooltip events are handled here. A heading, a point outside the body or an empty
        // tip hides any tip shown before, and the event counts as handled either way.
        if (event->type() != QEvent::ToolTip) return CustomWidget::event(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = BodyIndex(help->pos());
        const std::vector<std::string>& tips = dialog_.State(control_.id).itemTips;
        if (index >= 0 && index < static_cast<int>(tips.size()) && !tips[index].empty())
            QToolTip::showText(help->globalPos(), Q(tips[index]), this);
        else
            QToolTip::hideText();
        return true;
    }

    // The item of the body cell at `pos`, -1 for a heading or outside.
    int BodyIndex(QPoint pos) const {
        const int cw = width() / Columns(), ch = height() / Rows();
        // A widget narrower than its column count, or lower than its row count, gives a cell size
        // of 0; returning -1 avoids dividing by it.
        if (cw == 0 || ch == 0) return -1;
        const int p = pos.x() / cw, q = pos.y() / ch;
        if (p < 1 || q < 1 || p >= Columns() || q >= Rows()) return -1;
        // This is the inverse of the painting order: cell column p and row q, counted with the
        // headings, give (p - 1) * bodyRows + (q - 1), so cell (2, 2) with 3 body rows is item 4.
        return (p - 1) * (Rows() - 1) + (q - 1);
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Only the left button picks a cell. The click also takes the focus, so the arrow keys
        // then reach the grid.
        if (event->button() != Qt::LeftButton) return;
        setFocus();
        const int cw = width() / Columns(), ch = height() / Rows();
        if (cw == 0 || ch == 0) return;
        const int p = event->position().toPoint().x() / cw, q = event->position().toPoint().y() / ch;
        // Unlike BodyIndex, this passes heading cells on to onCell as column or row -1. Clicks in
        // the unpainted remainder are dropped.
        if (p >= Columns() || q >= Rows()) return;
        if (onCell) onCell(p - 1, q - 1);
    }
};

// The text on a sunken white field, in grey, on one line.
class SunkenText : public CustomWidget {
public:
    using CustomWidget::CustomWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width(), h = height();
        // The fill leaves the top and left pixel lines for the grey shadow. Grey top and left
        // edges with white bottom and right edges make the field look sunken.
        p.fillRect(1, 1, w - 1, h - 1, Qt::white);
        p.setPen(kSunkenGrey);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(Qt::white);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.setPen(kSunkenGrey);
        // The text is inset by 5 pixels and drawn in the same grey as the shadow.
        p.drawText(QRect(5, 0, w - 5, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   Q(dialog_.State(control_.id).text));
    }
};

// Error colour and tip for a marked control, blue for a highlighted one; an
// unmarked control shows its template's tip.
void ShowMarks(QWidget* widget, const ControlTemplate& control, const ControlState& state) {
    // A fresh default palette is set each time, so a control whose mark is cleared loses the
    // earlier colours. A highlight wins over a mark.
    QPalette palette;
    if (state.highlighted) {
        palette.setColor(QPalette::Base, kPickBlue);
        palette.setColor(QPalette::Text, Qt::white);
    } else if (state.marked) {
        palette.setColor(QPalette::Base, kMarkedBackground);
    }
    widget->setPalette(palette);
    widget->setToolTip(Q(state.marked ? state.tip : control.tip));
}

}  // namespace

int TrailingBlanksWidth(const QFontMetrics& metrics, const QString& text) {
    // Blanks are counted from the end only. For "OK  " two spaces are measured, for " OK" none,
    // and an all-blank text counts every blank.
    qsizetype blanks = 0;
    while (blanks < text.size() && text[text.size() - 1 - blanks] == QLatin1Char(' ')) ++blanks;
    return metrics.horizontalAdvance(QString(blanks, QLatin1Char(' ')));
}

// Controls with a drawing of their own, named by the template's text.
QWidget* DialogPanel::CustomControl(const ControlTemplate& c) {
    if (c.text == "icon:ZEMLIX") {
        // The program's icon, as the main window set it for the application.
        auto* icon = new QLabel(this);
        const QRect r = ToPixels(c.rect);
        // The icon is drawn at the smaller side of its rectangle, but never under 32 pixels.
        icon->setPixmap(QApplication::windowIcon().pixmap(std::max(32, std::min(r.width(), r.height()))));
        return icon;
    }
    CustomWidget* widget = nullptr;
    // Any other name gets an empty plain widget with no callbacks.
    if (c.text == kGridWidget) widget = new CellGrid(dialog_, c, this);
    else if (c.text == kSunkenTextWidget) widget = new SunkenText(dialog_, c, this);
    else return new QWidget(this);
    // The id is captured by value. Forward drops the call while Show is writing widgets, and it
    // ends the view if the action ended the dialog.
    widget->onCell = [this, id = c.id](int column, int row) {
        Forward([&] { dialog_.UserPicksCell(id, column, row); });
    };
    widget->onKey = [this, id = c.id](DialogKey key) { Forward([&] { dialog_.UserPressesKey(id, key); }); };
    return widget;
}

bool DialogPanel::eventFilter(QObject* watched, QEvent* event) {
    // A left click on a text box is a click on its control: some boxes open
    // a dialog for their text.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Build installs this filter on text boxes only. An unknown or disabled widget is ignored,
        // and the event still goes on to the box afterwards.
        const int id = widgets_.key(static_cast<QWidget*>(watched), kNoId);
        if (id != kNoId && static_cast<QWidget*>(watched)->isEnabled()) {
            static_cast<QWidget*>(watched)->setFocus(Qt::MouseFocusReason);
            Forward([&] { dialog_.UserClicks(id); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

DialogPanel::DialogPanel(Dialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName(Q(dialog.Template().name));
    Build();
    // The listener is set only after Build has filled widgets_, and Show ignores any id that has
    // no widget.
    dialog_.SetChangeListener([this](int id) { Show(id); });
}

// The dialog may outlive its view (a page's dialog lives as long as the sheet).
DialogPanel::~DialogPanel() { dialog_.SetChangeListener(nullptr); }

void DialogPanel::ShowAll() {
    // Every widget with an id is refreshed. The caption is not, because DialogView sets it itself.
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
    // done() makes exec() return the dialog's own result code.
    panel_->onEnded = [this] { done(dialog_.Result()); };
    // The dialog is opened before ShowAll, so the widgets show the state that Open set up.
    dialog_.Open();
    panel_->ShowAll();
    setWindowTitle(Q(dialog_.Caption()));
    // The window is fixed to the panel's size, which Build worked out from the controls and the
    // template.
    setFixedSize(panel_->size());
}

int DialogView::Run(Dialog& dialog, QWidget* owner) {
    DialogView view(dialog, owner);
    CentreOver(&view, owner);
    view.exec();
    // Run returns the dialog's Result, whatever exec() returned.
    return dialog.Result();
}

// Esc and the close box do not close the window themselves. They forward a click on the cancel
// control, and the window closes only if that click ends the dialog.
void DialogView::reject() { panel_->Click(kCancelId); }

QRect DialogPanel::ToPixels(const DialogRect& r) const {
    const QFontMetrics m(font());
    const int cx = m.averageCharWidth(), cy = m.height();
    // An x unit is a quarter of the average character width and a y unit an eighth of the line
    // height. With a 7-pixel average width and a 16-pixel height, a control 40 by 14 units is 70
    // by 28 pixels.
    return QRect(r.x * cx / 4, r.y * cy / 8, r.width * cx / 4, r.height * cy / 8);
}

void DialogPanel::Build() {
    const DialogTemplate& t = dialog_.Template();
    // Unplaced controls start 8 pixels down, with 6 pixels between them.
    int nextFreeY = 8;  // controls without a position follow one another
    // Labels are kept with their template index, because their buddies can be found only once
    // every control has its widget.
    std::vector<std::pair<QLabel*, size_t>> labels;
    for (size_t index = 0; index < t.controls.size(); ++index) {
        const ControlTemplate& c = t.controls[index];
        QWidget* widget = nullptr;
        switch (c.kind) {
            case ControlKind::Label: {
                auto* label = new QLabel(this);
                // As static texts are drawn: from the top, so labels that
                // share a line share a baseline whatever their heights.
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                labels.emplace_back(label, index);
                widget = label;
                break;
            }
            case ControlKind::GroupBox:
                widget = new QGroupBox(Q(c.text), this);
                break;
            case ControlKind::TextBox: {
                auto* edit = new QLineEdit(this);
                // A QRegularExpressionValidator set on the QLineEdit refuses anything but digits
                // before the dialog sees it. A maxLength of 0 or less means no limit.
                if (c.digitsOnly)
                    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
                if (c.maxLength > 0) edit->setMaxLength(c.maxLength);
                if (c.secret) edit->setEchoMode(QLineEdit::Password);
                // The filter turns a left click on this box into UserClicks; see eventFilter.
                edit->installEventFilter(this);
                connect(edit, &QLineEdit::textEdited, this, [this, edit, id = c.id](const QString& text) {
                    // The refusal count before and after the edit tells whether the Dialog refused
                    // it. edit->text() is read after Forward, so the cursor moves back by the
                    // length the edit added: typing 2 characters that leave the cursor at 5 gives
                    // 3.
                    const int refusals = dialog_.State(id).refusals;
                    const int cursor = edit->cursorPosition();
                    Forward([&] { dialog_.UserEditsText(id, text.toStdString()); });
                    if (dialog_.State(id).refusals != refusals)
                        ShowRefusal(edit, id, cursor - static_cast<int>(text.size() - edit->text().size()));
                });
                widget = edit;
                break;
            }
            case ControlKind::DropDownList: {
                auto* combo = new QComboBox(this);
                // activated fires only on the user's choice, not when Show calls setCurrentIndex.
                connect(combo, &QComboBox::activated, this,
                        [this, id = c.id](int index) { Forward([&] { dialog_.UserSelects(id, index); }); });
                widget = combo;
                break;
            }
            case ControlKind::ListBox: {
                auto* list = new QListWidget(this);
                // currentRowChanged also fires when Show sets the row or refills the list. Forward
                // drops those calls while showing_ is set.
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
                // Auto-exclusion is off, so Qt never unchecks radio buttons by itself and the
                // Dialog's state alone decides which is checked.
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
                // With auto-default off, only the template's DefaultButton answers Enter.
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
                // Each arrow gets half the height, at least 8 pixels, and a width of at least 14
                // pixels. Auto-repeat keeps stepping while a button is held.
                const int half = std::max(r.height() / 2, 8);
                up->setGeometry(0, 0, std::max(r.width(), 14), half);
                down->setGeometry(0, half, std::max(r.width(), 14), half);
                // The template is captured by value, so StepUpDown gets a copy that lives as long
                // as the connection.
                connect(up, &QToolButton::clicked, this, [this, c] { StepUpDown(c, +1); });
                connect(down, &QToolButton::clicked, this, [this, c] { StepUpDown(c, -1); });
                widget = arrows;
                break;
            }
            case ControlKind::Custom:
                widget = CustomControl(c);
                break;
        }
        // A label without an id gets its fixed text here, while a label with an id gets its text
        // from the state in Show.
        if (c.id != kNoId) {
            widget->setObjectName(QString::number(c.id));
            widgets_.insert(c.id, widget);
        } else if (c.kind == ControlKind::Label) {
            static_cast<QLabel*>(widget)->setText(Q(c.text));
        }
        if (!c.tip.empty()) widget->setToolTip(Q(c.tip));
        if (!IsZero(c.rect)) {
            // The rectangles were laid out for a smaller font than the
            // desktop's: texts keep their full width and lines their height.
            QRect r = ToPixels(c.rect);
            const QSize hint = widget->sizeHint();
            // Texts and buttons grow to their size hint less any trailing blanks, text boxes and
            // drop-down lists take exactly the hint's height, and arrows are at least 14 pixels
            // wide.
            switch (c.kind) {
                case ControlKind::Label:
                case ControlKind::CheckBox:
                case ControlKind::RadioButton:
                case ControlKind::Button:
                case ControlKind::DefaultButton:
                    r.setWidth(std::max(r.width(), hint.width() - TrailingBlanksWidth(widget->fontMetrics(), Q(c.text))));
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
        QWidget* buddy = NextFocusable(t, index, widgets_);
        // Only placed labels are levelled; stacked labels keep their position.
        if (buddy && !IsZero(t.controls[index].rect)) LevelWithBuddy(label, buddy);
        // Without a buddy, each single & is dropped and && becomes a literal &, by way of a
        // placeholder character so that the pairs survive the removal.
        if (buddy) label->setBuddy(buddy);
        else label->setText(label->text().replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                                .remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&')));
    }
    const QRect used = childrenRect();
    // The panel reaches 10 pixels past its rightmost and lowest child, and at least the template's
    // own size when the template gives one.
    QSize size = QSize(used.right() + 10, used.bottom() + 10);
    if (t.width > 0 && t.height > 0) size = size.expandedTo(ToPixels({0, 0, t.width, t.height}).size());
    resize(size);
    setMinimumSize(size);
}

void DialogPanel::Show(int id) {
    // The window title is refreshed only when the panel sits in a DialogView; on other windows the
    // caption is ignored.
    if (id == kCaptionId) {
        if (auto* dialog = qobject_cast<DialogView*>(window())) dialog->setWindowTitle(Q(dialog_.Caption()));
        return;
    }
    QWidget* widget = widgets_.value(id);
    const ControlTemplate* c = dialog_.Template().Find(id);
    if (!widget || !c) return;
    const ControlState& state = dialog_.State(id);
    const bool wasShowing = showing_;
    // showing_ is saved and restored rather than cleared, so a Show nested inside another keeps it
    // set until the outer one ends.
    showing_ = true;
    widget->setEnabled(state.enabled);
    ShowMarks(widget, *c, state);
    switch (c->kind) {
        case ControlKind::Label: {
            auto* label = static_cast<QLabel*>(widget);
            if (!c->elideMiddle) {
                label->setText(Q(state.text));
                break;
            }
            const QString full = Q(state.text);
            // The text is elided to the label's current width. The full text replaces the tip that
            // ShowMarks set, and it does so only when some of the text was cut.
            const QString shown = label->fontMetrics().elidedText(full, Qt::ElideMiddle, label->width());
            label->setText(shown);
            label->setToolTip(shown == full ? QString() : full);
            break;
        }
        case ControlKind::GroupBox:
            static_cast<QGroupBox*>(widget)->setTitle(Q(state.text));
            break;
        case ControlKind::TextBox: {
            auto* edit = static_cast<QLineEdit*>(widget);
            // Setting the same text again would move the cursor to the end, so only a different
            // text is written.
            if (edit->text() != Q(state.text)) edit->setText(Q(state.text));
            break;
        }
        case ControlKind::DropDownList: {
            auto* combo = static_cast<QComboBox*>(widget);
            QStringList items;
            for (const std::string& item : state.items) items << Q(item);
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
            // The items are rebuilt only when they differ, so a refresh with the same items leaves
            // the widget as it is. A value of -1 selects nothing.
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
        case ControlKind::Custom:
            // Custom widgets draw straight from the state, so a repaint is enough.
            widget->update();
            break;
        case ControlKind::UpDown:
            break;
    }
    showing_ = wasShowing;
}

// A refused change: the box shows its old text again, the cursor where the
// change began, and the refusal's tip for a moment.
void DialogPanel::ShowRefusal(QLineEdit* edit, int id, int cursor) {
    // The position is clamped at 0, since the computed cursor can fall below it.
    edit->setCursorPosition(std::max(0, cursor));
    // The tip appears just below the box's left corner, for 2.5 seconds.
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), Q(dialog_.State(id).refusalTip), edit, QRect(),
                       kRefusalTipMilliseconds);
}

void DialogPanel::Forward(const std::function<void()>& action) {
    // While Show is writing widgets, their signals are not the user's and are dropped. After an
    // action, onEnded runs if the Dialog reports Ended.
    if (showing_) return;
    action();
    if (dialog_.Ended() && onEnded) onEnded();
}

void DialogPanel::StepUpDown(const ControlTemplate& upDown, int step) {
    bool ok = false;
    // A box that does not hold a number starts from the minimum. The step is clamped, so with a
    // range of 0..10 a box reading 10 stays at 10 and a box reading x becomes 0.
    const long current = Q(dialog_.Text(upDown.buddy)).toLong(&ok);
    long next = ok ? current + step : upDown.minimum;
    next = std::clamp<long>(next, upDown.minimum, upDown.maximum);
    Forward([&] { dialog_.UserEditsText(upDown.buddy, std::to_string(next)); });
    Show(upDown.buddy);  // the box shows the stepped number unless its rule rewrote it
}

}  // namespace zemlix
