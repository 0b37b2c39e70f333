/*
 * Drives the reader page, a symbology length dialog and the startup page through live Qt widgets
 * with simulated keystrokes and clicks, checking the rules each widget applies as the user types,
 * and saves every screen at scale 1 and 2. Each page test builds a Bench, wraps the page in a
 * Dialog made from the page's template, opens the dialog and then shows a DialogPanel over it. The
 * length dialog test builds its procedure from reset ReaderSettings and shows it in a DialogView.
 * Widget finds a control by id and casts it to the expected type.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "editor/ReaderPage.h"
#include "editor/StartupPage.h"
#include "editor/SymbologyDialogs.h"
#include "model/ReaderSettings.h"
#include "base/view/DialogView.h"
#include "base/view/Screenshots.h"

namespace zemlix {
namespace {

template <typename W>
W* Widget(DialogPanel& panel, int id) {
    // A missing control or one of another type casts to null. The failure is recorded with the id,
    // without stopping the test, and the null pointer is still returned.
    W* widget = qobject_cast<W*>(panel.Control(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// The panel drawn at a device pixel ratio, as on a screen scaled that much.
void Screenshot(QWidget& widget, qreal scale, const char* name) {
    widget.ensurePolished();
    // The image is sized in physical pixels, while the device pixel ratio lets render work in
    // logical ones. For example, a 400x300 panel at scale 2 gives an 800x600 image saved under the
    // "@2x.png" name.
    QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A QImage's pixels are not set by its constructor, so the image is filled white first and
    // shows white wherever the widget paints nothing.
    image.fill(Qt::white);
    widget.render(&image);
    const std::string file = std::string(name) + (scale > 1 ? "@2x.png" : ".png");
    EXPECT_TRUE(SaveScreenshot(image, file.c_str())) << file;
}

// Runs nothing: the page view tests open no sub-dialog.
struct NoRunner : DialogRunner {
    int RunDialog(Dialog&) override {
        // Any call means an action in the test opened a sub-dialog. The test fails, and cancel is
        // returned so the caller goes on as if the user had dismissed it.
        ADD_FAILURE() << "unexpected dialog";
        return kCancelId;
    }
};

struct Bench {
    TemplateStore store;
    testing::FakePlatform ui;
    NoRunner runner;
    EditorMemory memory;
    // The context is built from references to the four members above it, so it must be declared
    // after them: members are constructed in declaration order.
    EditorContext context{store, ui, runner, memory};
    Bench() {
        // The reader settings are reset first and then the whole template.
        ResetReaderSettings(store.tmpl.readerSettings);
        ResetTemplate(store.tmpl);
    }
};

TEST(ReaderStartupView, ReaderPageRulesOnTheWidgets) {
    Bench b;
    ReaderPage page(b.context);
    Dialog dialog(ReaderPageTemplate(), page);
    DialogPanel panel(dialog, nullptr);
    dialog.Open();
    panel.ShowAll();

    // Keystroke by keystroke: emptying the box gives 1, the next digit follows it.
    auto* delay = Widget<QLineEdit>(panel, kReaderDelay);
    // Selecting all and pressing Backspace empties the box, which the box turns into 1 rather than
    // leaving it blank.
    delay->selectAll();
    QTest::keyClick(delay, Qt::Key_Backspace);
    EXPECT_EQ(delay->text(), "1");
    QTest::keyClicks(delay, "5");
    EXPECT_EQ(delay->text(), "15");
    delay->selectAll();
    // The keystrokes go 3, 30, 300, and the box ends at 255, so it holds no value above 255.
    QTest::keyClicks(delay, "300");
    EXPECT_EQ(delay->text(), "255");

    auto* code39 = Widget<QCheckBox>(panel, 101);
    EXPECT_TRUE(code39->isChecked());
    code39->click();
    EXPECT_FALSE(code39->isChecked());
    // Qt treats a single & in button text as a mnemonic mark, so "&&" is how a literal ampersand
    // is stored.
    EXPECT_EQ(Widget<QCheckBox>(panel, 119)->text(), "EAN13  &&  UPCA");
    EXPECT_EQ(Widget<QComboBox>(panel, kReaderScanMode)->currentText(), "Laser");

    // Reset reaches the widgets already on screen: the cleared box is checked again and the delay
    // shows its default of 3.
    Widget<QPushButton>(panel, kReaderReset)->click();
    EXPECT_TRUE(code39->isChecked());
    EXPECT_EQ(delay->text(), "3");
    // The screenshots are taken after the reset, so they show the defaults.
    for (qreal scale : {1.0, 2.0}) Screenshot(panel, scale, "editor-reader-page");
}

TEST(ReaderStartupView, LengthDialogLabelsAndBoxes) {
    ReaderSettings settings{};
    ResetReaderSettings(settings);
    auto procedure = MakeSymbologyProcedure(204, settings);
    Dialog dialog(*SymbologyDialogTemplate(204), *procedure);
    DialogView view(dialog, nullptr);
    EXPECT_EQ(view.windowTitle(), "Parametry Industrial 25 ");
    auto* fixed = qobject_cast<QRadioButton*>(view.Control(304));
    auto* maxLabel = qobject_cast<QLabel*>(view.Control(kLengthMaxLabel));
    ASSERT_TRUE(fixed && maxLabel);
    EXPECT_EQ(maxLabel->text(), "Max. délka: ");
    // Picking control 304 unchecks control 305 in the same group and relabels the max label as the
    // first fixed length.
    fixed->click();
    EXPECT_TRUE(fixed->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(view.Control(305))->isChecked());
    EXPECT_EQ(maxLabel->text(), "Fixní délka 1: ");
    auto* maxBox = qobject_cast<QLineEdit*>(view.Control(kLengthMaxBox));
    maxBox->selectAll();
    // After select-all, a non-digit keystroke leaves 127 in the box.
    QTest::keyClicks(maxBox, "x");
    EXPECT_EQ(maxBox->text(), "127");
    QTest::keyClicks(maxBox, "5");
    // Appending 5 would give 1275, which is over 127, so the keystroke is refused and a tooltip
    // popup states the limit. The box's own tooltip stays empty.
    EXPECT_EQ(maxBox->text(), "127") << "a keystroke past 127 is refused";
    EXPECT_EQ(QToolTip::text(), "Nejvýše 127");
    EXPECT_TRUE(maxBox->toolTip().isEmpty()) << "no mark";
    // The popup is hidden before the screenshots.
    QToolTip::hideText();
    for (qreal scale : {1.0, 2.0}) Screenshot(view, scale, "editor-industrial25-dialog");

    // This second dialog is only drawn, with no further checks.
    auto msi = MakeSymbologyProcedure(208, settings);
    Dialog msiDialog(*SymbologyDialogTemplate(208), *msi);
    DialogView msiView(msiDialog, nullptr);
    for (qreal scale : {1.0, 2.0}) Screenshot(msiView, scale, "editor-msi-dialog");
}

TEST(ReaderStartupView, StartupPageRulesOnTheWidgets) {
    Bench b;
    StartupPage page(b.context);
    Dialog dialog(StartupPageTemplate(), page);
    DialogPanel panel(dialog, nullptr);
    dialog.Open();
    panel.ShowAll();
    for (qreal scale : {1.0, 2.0}) Screenshot(panel, scale, "editor-startup-page");

    auto* number = Widget<QLineEdit>(panel, kStartDelimiter1Number);
    auto* character = Widget<QLineEdit>(panel, kStartDelimiter1Char);
    number->selectAll();
    // The number and character boxes mirror each other as ASCII codes: 59 shows ';'.
    QTest::keyClicks(number, "59");
    EXPECT_EQ(character->text(), ";");
    character->selectAll();
    // The character box keeps one character. Of "ab" only 'a' stays, and the number follows as 97.
    QTest::keyClicks(character, "ab");
    EXPECT_EQ(character->text(), "a");
    EXPECT_EQ(number->text(), "97");

    auto* count = Widget<QComboBox>(panel, kStartDelimiterCount);
    // Moving the count back one entry, to no delimiter, disables the delimiter's number box.
    QTest::keyClick(count, Qt::Key_Up);  // " 1 " to "nic"
    EXPECT_FALSE(number->isEnabled());

    auto* category = Widget<QComboBox>(panel, kStartCategory);
    QTest::keyClick(category, Qt::Key_Down);
    EXPECT_EQ(category->currentText(), "Utility (8x16)");
    auto* row0 = Widget<QLineEdit>(panel, kStartFirstRowBox);
    row0->selectAll();
    // The row box keeps the first 16 characters: "Settings of the " is exactly 16, trailing space
    // included.
    QTest::keyClicks(row0, "Settings of the terminal");
    EXPECT_EQ(row0->text(), "Settings of the ");
    // Label ids start at the first row's label, with offset 6 giving the seventh row, whose text
    // is numbered from 1.
    EXPECT_EQ(Widget<QLabel>(panel, kStartFirstRowLabel + 6)->text(), "7. Paměť && baterie");

    // Turning on large fonts changes the category entry to 8x12 and replaces the typed first row
    // with another text.
    Widget<QCheckBox>(panel, kStartLargeFonts)->click();
    EXPECT_TRUE(Widget<QCheckBox>(panel, kStartLargeFonts)->isChecked());
    EXPECT_EQ(category->currentText(), "Utility (8x12)");
    EXPECT_EQ(row0->text(), "1.Nastavení ");
    for (qreal scale : {1.0, 2.0}) Screenshot(panel, scale, "editor-prompt-editor-large-fonts");
}

}  // namespace
}  // namespace zemlix
