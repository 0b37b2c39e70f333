#include "editor/view/EditorSheetView.h"

#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "FakeRunner.h"
#include "editor/EditorSheet.h"
#include "model/ReaderSettings.h"

namespace zemlix {
namespace {

struct SheetBench {
    TemplateStore store;
    testing::FakePlatform ui;
    testing::FakeRunner runner;
    EditorMemory memory;
    EditorContext context{store, ui, runner, memory};
    int formsApplied = 0;
    EditorSheet sheet{context, [this] { ++formsApplied; }};
    SheetBench() {
        ResetNewTemplate(store.tmpl);
    }
};

TEST(EditorSheetView, OpensOnTheFirstPageAndOpensOthersWhenShown) {
    SheetBench b;
    b.store.currentFileName = "/data/sablony/SKLAD.ZMX";
    EditorSheetView view(b.sheet, nullptr);
    EXPECT_EQ(view.windowTitle(), "Aplikační generátor - [/data/sablony/SKLAD.ZMX]");
    EXPECT_TRUE(view.windowIcon().isNull());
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
        QTimer::singleShot(0, &view, [&] { QTest::keyClick(&view, Qt::Key_Escape); });
        EXPECT_EQ(view.exec(), QDialog::Rejected);
        EXPECT_FALSE(b.store.modified);
        EXPECT_EQ(b.formsApplied, 0);
    }
    SheetBench b;
    EditorSheetView view(b.sheet, nullptr);
    QTimer::singleShot(0, &view, [&] { QTest::keyClick(&view, Qt::Key_Return); });
    EXPECT_EQ(view.exec(), QDialog::Accepted);
    EXPECT_TRUE(b.store.modified) << "OK without changes still marks the template modified";
    EXPECT_EQ(b.formsApplied, 1) << "the simulator goes back to its main screen";
}

}  // namespace
}  // namespace zemlix
