// Every dialog of the program as the generic view builds it, at the scale the
// process runs at: no text is wider than its control and no two controls
// overlap, measured with the widgets' own font metrics. The test runs itself
// again at scale 2. A screenshot of each dialog goes to build/screenshots.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "base/view/DialogView.h"
#include "base/view/Screenshots.h"
#include "editor/CharPicker.h"
#include "editor/EditorSheet.h"
#include "editor/FieldPropertyDialogs.h"
#include "editor/StartupPage.h"
#include "editor/SymbologyDialogs.h"
#include "editor/view/EditorSheetView.h"
#include "model/ReaderSettings.h"
#include "shell/AboutBox.h"
#include "shell/Preferences.h"
#include "shell/PreferencesDialog.h"

namespace zemlix {
namespace {

// Names a control in a fault message: by its id, or by its quoted text when it has none (kNoId).
std::string Describe(const ControlTemplate& c) {
    return c.id == kNoId ? "\"" + c.text + "\"" : std::to_string(c.id);
}

// The least room between two controls on one line.
constexpr int kSideGap = 3;

// Gives a rectangle's size for fault messages, e.g. an overlap of 4x12 px.
std::string Size(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " px";
}

// The room a label's or button's text needs.
QSize Need(QWidget* widget, const QString& text) {
    // The size hint covers the whole text and the control's own frame or indicator.
    const QSize hint = widget->sizeHint();
    // Takes off the width that TrailingBlanksWidth returns for this text under the widget's font,
    // so only the visible part of the text counts as needed room.
    return {hint.width() - TrailingBlanksWidth(widget->fontMetrics(), text), hint.height()};
}

// True only when the needed width and height both fit the widget's current size; a label one pixel
// narrower than its hint fails.
bool Fits(QWidget* widget, const QString& text) {
    const QSize need = Need(widget, text);
    return need.width() <= widget->width() && need.height() <= widget->height();
}

// The part of a control that shows something: a left-aligned text ends
// where its text ends, whatever room the control has.
QRect Shown(QWidget* widget, ControlKind kind) {
    // Other kinds, such as buttons, edits and group boxes, keep their whole geometry.
    QRect r = widget->geometry();
    // The width is only ever narrowed, never widened: a label 200 px wide whose text needs 80 px
    // counts as 80 px in the gap check.
    if (kind == ControlKind::Label)
        r.setWidth(std::min(r.width(), Need(widget, static_cast<QLabel*>(widget)->text()).width()));
    else if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton)
        r.setWidth(std::min(r.width(), Need(widget, static_cast<QAbstractButton*>(widget)->text()).width()));
    return r;
}

// Whether the entry a drop-down list shows fits its text field.
bool ShownEntryFits(QComboBox* combo) {
    // The option is set up as the combo's own painting sets it, with a frame, so subControlRect
    // returns the edit field the style really draws into, without the arrow.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = true;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    // Only the entry shown now is measured; longer entries further down the list are not checked
    // here.
    return combo->fontMetrics().horizontalAdvance(combo->currentText()) <= field.width();
}

// What is wrong with the layout of one panel: texts cut by their control,
// controls that overlap, controls that cross a group box or its title.
std::vector<std::string> LayoutFaults(DialogPanel* panel, const Dialog& dialog) {
    const DialogTemplate& t = dialog.Template();
    // Direct children only, so the inner widgets of a composite control are not counted.
    const QList<QWidget*> widgets = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Widgets are paired with controls by index, which needs one direct child per control in
    // template order. When the counts differ, this single fault is all that is reported.
    if (widgets.size() != static_cast<qsizetype>(t.controls.size())) return {"the widgets do not match the template"};
    std::vector<std::string> faults;
    const size_t count = t.controls.size();
    // Each control is first checked on its own, then against every later control, so each pair is
    // tested once.
    for (size_t i = 0; i < count; ++i) {
        const ControlTemplate& c = t.controls[i];
        QWidget* w = widgets[static_cast<qsizetype>(i)];
        switch (c.kind) {
            case ControlKind::Label:
                // Labels marked elideMiddle are exempt from the cut-text check.
                if (!c.elideMiddle && !Fits(w, static_cast<QLabel*>(w)->text()))
                    faults.push_back(Describe(c) + ": text cut");
                break;
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
            case ControlKind::Button:
            case ControlKind::DefaultButton:
                if (!Fits(w, static_cast<QAbstractButton*>(w)->text())) faults.push_back(Describe(c) + ": text cut");
                break;
            case ControlKind::GroupBox:
                // A group box is cut when even its minimum size hint, which covers the title, is
                // wider than the box.
                if (w->minimumSizeHint().width() > w->width()) faults.push_back(Describe(c) + ": title cut");
                break;
            case ControlKind::DropDownList:
                if (!ShownEntryFits(static_cast<QComboBox*>(w)))
                    faults.push_back(Describe(c) + ": \"" + static_cast<QComboBox*>(w)->currentText().toStdString() +
                                     "\" cut");
                break;
            case ControlKind::Custom:
                if (c.text == kGridWidget) {
                    // The extra column holds the row headings: a grid 300 px wide with 9 column
                    // headings gets 30 px cells.
                    const int cellWidth = w->width() / (static_cast<int>(c.columnHeadings.size()) + 1);
                    // Items from the dialog's state and both heading lists must each fit one cell,
                    // with 2 px to spare.
                    std::vector<std::string> texts = dialog.State(c.id).items;
                    texts.insert(texts.end(), c.columnHeadings.begin(), c.columnHeadings.end());
                    texts.insert(texts.end(), c.rowHeadings.begin(), c.rowHeadings.end());
                    for (const std::string& text : texts) {
                        const int need = w->fontMetrics().horizontalAdvance(QString::fromStdString(text)) + 2;
                        if (need > cellWidth)
                            faults.push_back(Describe(c) + ": cell \"" + text + "\" needs " + std::to_string(need) +
                                             " px of " + std::to_string(cellWidth));
                    }
                }
                break;
            default:
                break;
        }
        for (size_t j = i + 1; j < count; ++j) {
            const ControlTemplate& d = t.controls[j];
            const QRect a = w->geometry(), b = widgets[static_cast<qsizetype>(j)]->geometry();
            // An up-down control and the box it is buddy to may lie on top of each other.
            const bool arrowsOfBox = (c.kind == ControlKind::UpDown && c.buddy == d.id) ||
                                     (d.kind == ControlKind::UpDown && d.buddy == c.id);
            if (arrowsOfBox) continue;
            const bool cIsGroup = c.kind == ControlKind::GroupBox, dIsGroup = d.kind == ControlKind::GroupBox;
            // Two controls of the same sort, both group boxes or both not, must not overlap. Their
            // shown parts must also keep kSideGap free pixels to the left and right.
            if (cIsGroup == dIsGroup) {
                // Side by side, a text that reaches the next control reads as one with it.
                if (a.intersects(b))
                    faults.push_back(Describe(c) + " and " + Describe(d) + " overlap by " + Size(a.intersected(b)));
                else if (const QRect sa = Shown(w, c.kind), sb = Shown(widgets[static_cast<qsizetype>(j)], d.kind);
                         sa.adjusted(-kSideGap, 0, kSideGap, 0).intersects(sb))
                    faults.push_back(Describe(c) + " and " + Describe(d) + " are " +
                                     std::to_string(std::max(sb.left() - sa.right(), sa.left() - sb.right()) - 1) +
                                     " px apart");
                continue;
            }
            // A group box and a control that do not touch are not checked further.
            if (!a.intersects(b)) continue;
            // A control that touches a group box lies inside it, below its title.
            const QRect group = cIsGroup ? a : b, inner = cIsGroup ? b : a;
            // The title is taken to fill three quarters of a line of control i's font: with a 16
            // px line, the first 12 px of the group.
            const int titleBottom = group.top() + w->fontMetrics().height() * 3 / 4;
            // The control must lie wholly inside the group and start no higher than the title's
            // bottom.
            if (!group.contains(inner) || inner.top() < titleBottom)
                faults.push_back(Describe(cIsGroup ? d : c) + " crosses group " + Describe(cIsGroup ? c : d));
        }
    }
    return faults;
}

// Screenshots taken at scale 2 get their own names, so they do not overwrite those taken at scale
// 1.
std::string ScaleSuffix() { return qApp->devicePixelRatio() > 1.5 ? "@2x" : ""; }

// Reports every fault of the panel in one expectation, as a list with one fault per line.
void ExpectFits(DialogPanel* panel, const Dialog& dialog, const std::string& what) {
    const std::vector<std::string> faults = LayoutFaults(panel, dialog);
    std::string list;
    for (const std::string& fault : faults) list += "\n  " + fault;
    // The scale, font family, point size and character size go into the message, so a failure
    // caused by another machine's font can be told apart.
    const QFontMetrics metrics(panel->font());
    EXPECT_TRUE(faults.empty()) << what << " at scale " << qApp->devicePixelRatio() << " in "
                                << QFontInfo(panel->font()).family().toStdString() << " "
                                << panel->font().pointSizeF() << " pt (a character " << metrics.averageCharWidth()
                                << "x" << metrics.height() << " px):" << list;
}

void Screenshot(QWidget* window, const std::string& name) {
    const std::string file = "layout-" + name + ScaleSuffix() + ".png";
    // A failed save is reported with the file name.
    EXPECT_TRUE(SaveScreenshot(Render(window, window->devicePixelRatioF()), file.c_str())) << file;
}

// A dialog in a view of its own: checked and photographed.
void CheckDialogView(Dialog& dialog, const std::string& name) {
    // The view has no parent and lives only for this check.
    DialogView view(dialog, nullptr);
    // Shown first, so the layout has set the geometry that the checks read.
    view.show();
    // ASSERT_NE returns from this void function, so no screenshot is taken without a panel.
    auto* panel = view.findChild<DialogPanel*>();
    ASSERT_NE(panel, nullptr);
    ExpectFits(panel, dialog, name);
    Screenshot(&view, name);
}

// The sheet opens on a new template, as after New.
struct SheetBench : testing::EditorBench {
    // The sheet is built from the bench's context and an empty second argument.
    EditorSheet sheet{context, {}};
};

TEST(DialogLayout, EveryDialogFitsItsTexts) {
    SheetBench b;
    {
        // The block ends the sheet view before the separate dialogs are shown.
        EditorSheetView view(b.sheet, nullptr);
        view.show();
        for (int i = 0; i < b.sheet.PageCount(); ++i) {
            // The tab is made current so that the screenshot shows this page.
            view.tabs()->setCurrentIndex(i);
            const std::string name = b.sheet.PageTemplate(i).name;
            ExpectFits(view.page(i), b.sheet.PageDialog(i), name);
            Screenshot(&view, name);
        }
        // The prompt editor shows each category's reference texts in turn.
        Dialog& startup = b.sheet.PageDialog(5);
        const int categories = static_cast<int>(startup.State(kStartCategory).items.size());
        for (int k = 0; k < categories; ++k) {
            // Each selection changes the texts the page shows, so the same panel is checked again
            // after each one.
            startup.UserSelects(kStartCategory, k);
            ExpectFits(view.page(5), startup, "STARTUPDLG, category " + std::to_string(k));
        }
    }

    FormRecord form{};
    // Row 0 is made a text row and row 1 a lookup row. dialogRow is set to 0 before the advance
    // dialog and to 1 before the lookup advance dialog.
    ResetFormRecord(form, 1);
    form.rowType[0] = kRowTypeText;
    form.rowType[1] = kRowTypeLookup;
    b.memory.dialogRow = 0;
    AdvanceProcedure advance(b.context, form, 0);
    Dialog advanceDialog(AdvanceTemplate(), advance);
    CheckDialogView(advanceDialog, "ADVANCEDLG");
    b.memory.dialogRow = 1;
    LookupAdvanceProcedure lookupAdvance(b.context, form, 0);
    Dialog lookupAdvanceDialog(LookupAdvanceTemplate(), lookupAdvance);
    CheckDialogView(lookupAdvanceDialog, "LOOKUPADVANCEDLG");
    DateTimeStampProcedure stamp(form);
    Dialog stampDialog(DateTimeStampTemplate(), stamp);
    CheckDialogView(stampDialog, "DATETIMESTAMPDLG");

    // A zeroed buffer of kPickLimit bytes is handed to the picker.
    uint8_t buffer[kPickLimit]{};
    CharPickerProcedure picker(b.ui, buffer);
    Dialog pickerDialog(CharPickerTemplate(), picker);
    CheckDialogView(pickerDialog, "GRIDDLG");

    ReaderSettings settings{};
    ResetReaderSettings(settings);
    int symbologies = 0;
    // Ids 200 to 299 are probed; ids with no template return nullptr and are skipped. Each dialog
    // found gets its procedure from MakeSymbologyProcedure over the same settings.
    for (int button = 200; button < 300; ++button) {
        const DialogTemplate* symbology = SymbologyDialogTemplate(button);
        if (symbology == nullptr) continue;
        ++symbologies;
        std::unique_ptr<DialogProcedure> procedure = MakeSymbologyProcedure(button, settings);
        Dialog dialog(*symbology, *procedure);
        CheckDialogView(dialog, symbology->name + "-" + std::to_string(button));
    }
    // Without at least one symbology, the loop above would pass without checking anything.
    EXPECT_GT(symbologies, 0);

    // The ini path points into a temporary folder.
    QTemporaryDir dir;
    Preferences preferences;
    PreferencesProcedure preferencesProcedure(preferences, (dir.path() + "/ZEMLIX.ini").toStdString());
    Dialog preferencesDialog(PreferencesDialogTemplate(), preferencesProcedure);
    CheckDialogView(preferencesDialog, "PREFERENCESDLG");
    AboutBoxProcedure about;
    Dialog aboutDialog(AboutBoxTemplate(), about);
    CheckDialogView(aboutDialog, "ABOUTBOX");
}

// The same check in a process of its own that runs at scale 2.
TEST(DialogLayout, EveryDialogFitsItsTextsAtScale2) {
    // This guard stops the test from starting itself again in a process that already runs at scale
    // 2.
    if (qApp->devicePixelRatio() > 1.5) GTEST_SKIP() << "this process already runs at scale 2";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_SCALE_FACTOR makes Qt run the child process at scale 2.
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    process.setProcessEnvironment(environment);
    // Merged channels let readAll return both the child's standard output and its error output for
    // the failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The test binary starts itself, filtered to the first test only.
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=DialogLayout.EveryDialogFitsItsTexts")});
    // The child gets 100 s to finish; a nonzero exit code means one of its expectations failed.
    ASSERT_TRUE(process.waitForFinished(100000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
}

}  // namespace
}  // namespace zemlix
