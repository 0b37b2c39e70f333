/*
 * Tests the Qt view of an EditorSheet: its window title, pages opening as their tabs are shown, OK
 * and Esc results, and the Esc and close-box paths when a drop-down is open or the template has
 * changes. SheetBench extends EditorBench with a sheet whose forms-applied callback is counted.
 * Queued key presses run inside exec, and answers placed in the fake platform reply to the sheet's
 * questions.
 */
#include "editor/view/EditorSheetView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

#include "editor/EditorFixture.h"
#include "base/view/DialogView.h"
#include "editor/EditorSheet.h"
#include "editor/FormPage.h"
#include "model/ReaderSettings.h"

namespace zemlix {
namespace {

// The sheet opens on a new template, as after New.
struct SheetBench : testing::EditorBench {
    // Counts calls of the callback given to the sheet; OK is expected to call it once and Esc not
    // at all.
    int formsApplied = 0;
    // Declared after formsApplied, so the counter already exists when the sheet takes the lambda.
    EditorSheet sheet{context, [this] { ++formsApplied; }};
};

TEST(EditorSheetView, OpensOnTheFirstPageAndOpensOthersWhenShown) {
    SheetBench b;
    // Set before the view is built; the title shows the path inside brackets.
    b.store.currentFileName = "/data/sablony/SKLAD.ZMX";
    EditorSheetView view(b.sheet, nullptr);
    EXPECT_EQ(view.windowTitle(), "Aplikační generátor - [/data/sablony/SKLAD.ZMX]");
    EXPECT_TRUE(view.windowIcon().isNull());
    // Only page 0 is shown at first; selecting tab 2 shows that page and leaves page 1 unshown.
    EXPECT_TRUE(b.sheet.PageShown(0));
    EXPECT_FALSE(b.sheet.PageShown(2));
    view.tabs()->setCurrentIndex(2);
    EXPECT_TRUE(b.sheet.PageShown(2));
    EXPECT_FALSE(b.sheet.PageShown(1));
}

TEST(EditorSheetView, OkAppliesAndEscCancels) {
    {
        SheetBench b;
        EditorSheetView view(b.sheet, nullptr);
        // A zero-delay timer fires only once exec has started its event loop, so the key arrives
        // while the dialog is modal.
        QTimer::singleShot(0, &view, [&] { QTest::keyClick(&view, Qt::Key_Escape); });
        EXPECT_EQ(view.exec(), QDialog::Rejected);
        EXPECT_FALSE(b.store.modified);
        EXPECT_EQ(b.formsApplied, 0);
    }
    SheetBench b;
    EditorSheetView view(b.sheet, nullptr);
    QTimer::singleShot(0, &view, [&] { QTest::keyClick(&view, Qt::Key_Return); });
    EXPECT_EQ(view.exec(), QDialog::Accepted);
    EXPECT_FALSE(b.store.modified) << "OK without changes leaves the template unmodified";
    EXPECT_EQ(b.formsApplied, 1) << "the simulator goes back to its main screen";
}

// Esc on an open drop-down list closes the list; Esc on the sheet asks before
// a change is discarded.
TEST(EditorSheetView, EscClosesAnOpenListThenAsksBeforeDiscarding) {
    SheetBench b;
    // Copied so that the discard can be checked byte for byte at the end.
    const Template before = b.store.tmpl;
    EditorSheetView view(b.sheet, nullptr);
    view.show();
    // The popup and the key presses need the window to be mapped first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto* type = qobject_cast<QComboBox*>(view.page(0)->Control(kRowTypeBase + 1));
    ASSERT_NE(type, nullptr);
    type->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(type->view()->window()));
    // Esc sent to the popup's list closes only the list: the sheet stays visible and no question
    // is asked.
    QTest::keyClick(type->view(), Qt::Key_Escape);
    EXPECT_FALSE(type->view()->isVisible());
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(b.ui.messages.empty());

    // The change is made through the page's dialog model; Esc on the sheet must still notice it.
    b.sheet.PageDialog(0).UserEditsText(kRowPromptBase + 1, "Kód:");
    b.ui.answers = {MessageAnswer::No};
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_EQ(b.ui.messages.size(), 1u);
    EXPECT_EQ(b.ui.messages[0].textNumber, kTextDiscardChanges);
    EXPECT_TRUE(view.isVisible()) << "No keeps the sheet open with its changes";

    // Yes answers the discard question that the close box raises; the result is Rejected and the
    // template keeps its earlier bytes.
    b.ui.answers = {MessageAnswer::Yes};
    view.close();  // the close box
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.result(), QDialog::Rejected);
    EXPECT_EQ(std::memcmp(&before, &b.store.tmpl, sizeof before), 0);
}

}  // namespace
}  // namespace zemlix
