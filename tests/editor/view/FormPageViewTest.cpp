// The Form page, its dialogs and the character picker in the real widgets.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstring>

#include "FakePlatform.h"
#include "base/view/DialogView.h"
#include "base/view/ModalAnswer.h"
#include "base/view/Screenshots.h"
#include "editor/EditorSheet.h"
#include "editor/FieldPropertyDialogs.h"
#include "editor/FormPage.h"
#include "editor/view/EditorSheetView.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

// Runs the dialogs a page opens as the desktop does.
class ViewRunner : public DialogRunner {
public:
    // Shows a page's nested dialogs as real DialogViews over the current modal widget, so
    // WhenModal handlers can reach their controls.
    int RunDialog(Dialog& dialog) override { return DialogView::Run(dialog, QApplication::activeModalWidget()); }
};

struct FormBench {
    // Declared before context, which refers to store, ui, runner and memory.
    TemplateStore store;
    testing::FakePlatform ui;
    ViewRunner runner;
    EditorMemory memory;
    EditorContext context{store, ui, runner, memory};
    // The sheet gets an empty forms-applied callback.
    EditorSheet sheet{context, {}};
    // Runs after the members are built, so the sheet exists before the template is reset, and no
    // view exists yet.
    FormBench() { ResetNewTemplate(store.tmpl); }
};

// Clicks the centre of body cell (column, row) of the picker's grid.
void ClickCell(QWidget* grid, int column, int row) {
    // The grid is 17 by 17 with a header row and column first, so body cell (c, r) sits at grid
    // cell (c + 1, r + 1). On a grid 170 pixels wide, cw is 10 and column 2 is clicked at x = 35.
    const int cw = grid->width() / 17, ch = grid->height() / 17;
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint((column + 1) * cw + cw / 2, (row + 1) * ch + ch / 2));
}

void SaveAtBothScales(QWidget* widget, const std::string& name) {
    // Renders at scale 1 and 2 and saves the second with an "@2x" suffix.
    EXPECT_TRUE(SaveScreenshot(Render(widget, 1), (name + ".png").c_str()));
    EXPECT_TRUE(SaveScreenshot(Render(widget, 2), (name + "@2x.png").c_str()));
}

TEST(FormPageView, TypingAndChoosingRunTheRules) {
    FormBench b;
    EditorSheetView view(b.sheet, nullptr);
    DialogPanel* page = view.page(0);
    auto* type1 = qobject_cast<QComboBox*>(page->Control(601));
    auto* prompt1 = qobject_cast<QLineEdit*>(page->Control(501));
    auto* max1 = qobject_cast<QLineEdit*>(page->Control(521));
    auto* more1 = page->Control(201);
    ASSERT_TRUE(type1 && prompt1 && max1 && more1);
    // Row 1 starts as "nic", which disables its prompt box.
    EXPECT_FALSE(prompt1->isEnabled());

    QTest::keyClick(type1, Qt::Key_Down);  // "nic" -> "text"
    EXPECT_EQ(type1->currentText(), "text");
    EXPECT_TRUE(prompt1->isEnabled());
    EXPECT_TRUE(max1->isEnabled());
    EXPECT_TRUE(more1->isEnabled());

    QTest::keyClicks(prompt1, "ABCDEFGHIJKLMNOPQ");
    // Sixteen characters are the limit; the extra keystroke is dropped without a message.
    EXPECT_EQ(prompt1->text(), "ABCDEFGHIJKLMNOP") << "the 17th character falls off";

    max1->selectAll();
    QTest::keyClicks(max1, "60");
    // After selectAll, "6" replaces the text, and "0" would make 60, over the limit of 50. The
    // refusal keeps the cursor after the 6 and shows a transient tooltip.
    EXPECT_EQ(max1->text(), "6") << "the keystroke past 50 is refused";
    EXPECT_EQ(max1->cursorPosition(), 1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Nejvýše 50");
    // Typed values are refused rather than marked; the red base is left for values loaded over the
    // limit, such as the 75 in the screenshots.
    EXPECT_NE(max1->palette().color(QPalette::Base), QColor(255, 200, 200)) << "no mark for a typed value";
    // The forms model is updated on each accepted keystroke, before any OK.
    EXPECT_EQ(b.sheet.Forms().Forms()[0].rowMaxLen[0], 6);
    QToolTip::hideText();

    // Eight Down presses move from "text" to "prompt", which keeps the prompt box enabled but
    // disables the max box and the more button.
    for (int i = 0; i < 8; ++i) QTest::keyClick(type1, Qt::Key_Down);  // to "prompt"
    EXPECT_EQ(type1->currentText(), "prompt");
    EXPECT_TRUE(prompt1->isEnabled());
    EXPECT_FALSE(max1->isEnabled());
    EXPECT_FALSE(more1->isEnabled());
    // The row was changed, so rejecting asks whether to discard, and the queued Yes closes the
    // sheet.
    b.ui.answers = {MessageAnswer::Yes};
    view.reject();
}

TEST(FormPageView, PickerOkFillsThePrefixBox) {
    FormBench b;
    EditorSheetView view(b.sheet, nullptr);
    DialogPanel* page = view.page(0);
    // Set through the page model so that the more button (201) is enabled for row 1.
    b.sheet.PageDialog(0).UserSelects(601, kRowTypeText);
    QString prefixShown;
    QColor blueWhileOpen;
    // The outer handler runs when the properties dialog becomes modal. It sets up the inner
    // handler before clicking the prefix box, because the click opens the picker as a further
    // modal dialog.
    WhenModal<DialogView>([&](DialogView* properties) {
        qobject_cast<QAbstractButton*>(properties->Control(kAdvPrefixOn))->click();
        WhenModal<DialogView>([&](DialogView* picker) {
            // Read while the picker is open, because the prefix box turns blue only then.
            blueWhileOpen = properties->Control(kAdvPrefix)->palette().color(QPalette::Base);
            QWidget* grid = picker->Control(401);
            // The two cell clicks and the last click at (0, 9) give the three stored bytes in
            // order; the B picked by Return is removed by Backspace.
            ClickCell(grid, 2, 0);
            ClickCell(grid, 4, 1);
            ClickCell(grid, 0, 0);  // grey: nothing
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);  // picks B, does not close the picker
            QTest::keyClick(grid, Qt::Key_Backspace);
            ClickCell(grid, 0, 9);
            ClickButton(picker, "OK");
        });
        QTest::mouseClick(properties->Control(kAdvPrefix), Qt::LeftButton);
        prefixShown = qobject_cast<QLineEdit*>(properties->Control(kAdvPrefix))->text();
        ClickButton(properties, "OK");
    });
    // Every handler runs inside this click, so the values checked below are already set when it
    // returns.
    qobject_cast<QPushButton*>(page->Control(201))->click();
    EXPECT_EQ(blueWhileOpen, QColor(0, 0, 255));
    EXPECT_EQ(prefixShown, "[SP][A][HT]");
    // The remaining seven bytes are zero, so the 10-byte memcmp also shows that nothing was stored
    // after the third pick.
    const uint8_t expected[10] = {0x20, 0x41, 0x09};
    EXPECT_EQ(std::memcmp(b.sheet.Forms().Forms()[0].rowPrefix[0], expected, 10), 0);
    b.ui.answers = {MessageAnswer::Yes};
    view.reject();
}

TEST(FormPageView, Screenshots) {
    FormBench b;
    FormRecord& f = b.store.tmpl.forms[0];
    const struct {
        uint8_t type;
        const char* prompt;
        uint8_t max;
    } rows[] = {{kRowTypeText, "Kód zboží:", 13}, {kRowTypeInteger, "Počet ks:", 4}, {kRowTypeLookup, "Cena", 50},
                {kRowTypePrompt, "Naskladnění", 50}, {kRowTypeExtension, "", 50}, {kRowTypeCounter, "Záznam", 50}};
    // Fills the first six rows with one row of each type before the view copies the template.
    for (int r = 0; r < 6; ++r) {
        f.rowType[r] = rows[r].type;
        SetTextFieldUtf8(f.rowPrompt[r], 21, rows[r].prompt);
        f.rowMaxLen[r] = rows[r].max;
    }
    f.rowMinLen[0] = 13;
    f.rowMaxLen[1] = 75;  // from a file: shown marked
    f.rowLookupField[2] = 2;
    f.lookupFile = 1;
    f.recordAction = 2;
    f.nextTarget = 11;
    EditorSheetView view(b.sheet, nullptr);
    view.show();
    SaveAtBothScales(&view, "editor-form-page");

    // Changes to row 0 made after the sheet view was saved; they show only in the advance dialog
    // built next.
    f.rowPrefix[0][0] = 0x20;
    f.rowPrefix[0][1] = 'A';
    f.rowPrefixOn[0] = 1;
    f.rowFixedLenOn[0] = 1;
    f.rowFixedLen[0] = 13;
    f.rowInputMark[0] = '_';
    // Points at the row whose fields were just set, and is set before each procedure is built.
    b.memory.dialogRow = 0;
    AdvanceProcedure advance(b.context, f, 0);
    Dialog advanceDialog(AdvanceTemplate(), advance);
    DialogView advanceView(advanceDialog, nullptr);
    SaveAtBothScales(&advanceView, "editor-advance-dialog");

    f.rowInitOn[2] = 1;
    f.rowSuffixOn[2] = 1;
    f.rowSuffix[2][0] = 0x0D;
    b.memory.dialogRow = 2;
    LookupAdvanceProcedure lookup(b.context, f, 0);
    Dialog lookupDialog(LookupAdvanceTemplate(), lookup);
    DialogView lookupView(lookupDialog, nullptr);
    SaveAtBothScales(&lookupView, "editor-lookup-advance-dialog");

    f.stampPlacement = 2;
    f.stampDateOrder = 2;
    DateTimeStampProcedure stamp(f);
    Dialog stampDialog(DateTimeStampTemplate(), stamp);
    DialogView stampView(stampDialog, nullptr);
    // A stamp date order of 2 is shown in the group title as DD/MM/YYYY.
    EXPECT_EQ(qobject_cast<QGroupBox*>(stampView.Control(901))->title(), "Formát datumu : DD/MM/YYYY");
    SaveAtBothScales(&stampView, "editor-stamp-dialog");

    uint8_t buffer[10] = {0x20, 0x41};
    // The picker starts from a buffer that already holds two bytes.
    CharPickerProcedure picker(b.ui, buffer);
    Dialog pickerDialog(CharPickerTemplate(), picker);
    DialogView pickerView(pickerDialog, nullptr);
    // Two more cells are picked through the model before rendering, so the image shows a filled
    // buffer.
    pickerDialog.UserPicksCell(kPickerGrid, 0, 9);
    pickerDialog.UserPicksCell(kPickerGrid, 14, 9);
    SaveAtBothScales(&pickerView, "editor-char-picker");
}

}  // namespace
}  // namespace zemlix
