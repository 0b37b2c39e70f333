// The Menu, Lookup and Terminal settings pages on the real widgets of the
// editor sheet.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "FakeRunner.h"
#include "base/view/DialogView.h"
#include "editor/EditorSheet.h"
#include "editor/LookupPage.h"
#include "editor/MenuPage.h"
#include "editor/SettingsPage.h"
#include "editor/view/EditorSheetView.h"
#include "model/TextField.h"
#include "base/view/Screenshots.h"

namespace zemlix {
namespace {

// Tab indexes used by these tests; tabs 0 and 3 are not touched here.
constexpr int kMenuTab = 1, kLookupTab = 2, kSettingsTab = 4;

struct PagesBench {
    TemplateStore store;
    testing::FakePlatform ui;
    testing::FakeRunner runner;
    EditorMemory memory;
    EditorContext context{store, ui, runner, memory};
    // Held by pointer so that both are built in the constructor, after ResetNewTemplate. Being
    // declared after the sheet, the view is destroyed first.
    std::unique_ptr<EditorSheet> sheet;
    std::unique_ptr<EditorSheetView> view;

    PagesBench() {
        ResetNewTemplate(store.tmpl);
        sheet = std::make_unique<EditorSheet>(context, [] {});
        view = std::make_unique<EditorSheetView>(*sheet, nullptr);
    }
    // The widget of control `id` on tab `tab`, shown as the user would.
    template <class Widget>
    Widget* On(int tab, int id) {
        // Selects the tab first, because a page opens when its tab is shown.
        view->tabs()->setCurrentIndex(tab);
        auto* widget = qobject_cast<Widget*>(view->page(tab)->Control(id));
        // EXPECT rather than ASSERT, since gtest's ASSERT can only return from a void function;
        // the result is null when the cast fails.
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    // Picks entry `index` of a drop-down list from the keyboard.
    void Pick(int tab, int id, int index) {
        // Moves only by Down and Up presses, so the page sees the same changes a user's keyboard
        // would produce.
        QComboBox* combo = On<QComboBox>(tab, id);
        combo->setFocus();
        while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
    }
};

// An image of a widget at the given device pixel ratio.
QImage Shot(QWidget* widget, qreal scale) {
    // Sized in device pixels; the pixel ratio makes render draw at the widget's logical size.
    QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // Filled with the window colour first so that areas the widget does not paint are not left
    // transparent.
    image.fill(widget->palette().window().color());
    widget->render(&image);
    return image;
}

TEST(MenuPageView, LongNamesFallBackAndTheStoreFlagsEnablePassOn) {
    PagesBench b;
    QLineEdit* name = b.On<QLineEdit>(kMenuTab, kMenuItemName + 1);
    QTest::keyClicks(name, "Seventeen chars!!");
    // Menu item names keep 16 characters, so the seventeenth is dropped.
    EXPECT_EQ(name->text(), "Seventeen chars!");

    QCheckBox* passOn = b.On<QCheckBox>(kMenuTab, kMenuPassOn);
    // Pass-on stays disabled until the store-name box is checked.
    EXPECT_FALSE(passOn->isEnabled());
    QTest::mouseClick(b.On<QCheckBox>(kMenuTab, kMenuStoreName), Qt::LeftButton);
    EXPECT_TRUE(passOn->isEnabled());
    EXPECT_FALSE(passOn->isChecked());
    // Separate files disables pass-on again and leaves it checked.
    QTest::mouseClick(b.On<QCheckBox>(kMenuTab, kMenuSeparateFiles), Qt::LeftButton);
    EXPECT_FALSE(passOn->isEnabled());
    EXPECT_TRUE(passOn->isChecked());
}

TEST(LookupPageView, DelimitedModeAndARefusedNumber) {
    PagesBench b;
    // Entry 2 of the field count enables the offset box of the second field (id + 1) used below.
    b.Pick(kLookupTab, kLookupFieldCount, 2);
    QLineEdit* offset = b.On<QLineEdit>(kLookupTab, kLookupOffset + 1);
    EXPECT_TRUE(offset->isEnabled());
    // Delimited mode clears the fixed radio, disables the offset and renames the length heading.
    QTest::mouseClick(b.On<QRadioButton>(kLookupTab, kLookupDelimited), Qt::LeftButton);
    EXPECT_TRUE(b.On<QRadioButton>(kLookupTab, kLookupDelimited)->isChecked());
    EXPECT_FALSE(b.On<QRadioButton>(kLookupTab, kLookupFixed)->isChecked());
    EXPECT_FALSE(offset->isEnabled());
    EXPECT_EQ(b.On<QLabel>(kLookupTab, kLookupLengthHeading)->text(), "Max délka ");

    QLineEdit* length = b.On<QLineEdit>(kLookupTab, kLookupLength + 2);
    // With the box cleared, "30" is accepted and the last 0 is refused because 300 is over 255.
    length->clear();
    QTest::keyClicks(length, "300");
    EXPECT_EQ(length->text(), "30");
    EXPECT_EQ(QToolTip::text(), "Nejvýše 255");
    // The refusal shows only the transient QToolTip; the box keeps no tooltip of its own.
    EXPECT_EQ(length->toolTip(), "") << "no mark";
    QToolTip::hideText();
}

TEST(SettingsPageView, ModemEnablesThePhoneAndAPasswordLosesABadCharacter) {
    PagesBench b;
    QLineEdit* phone = b.On<QLineEdit>(kSettingsTab, kSettingsPhone);
    EXPECT_FALSE(phone->isEnabled());
    // Entry 2 of the send port enables the phone box.
    b.Pick(kSettingsTab, kSettingsSendPort, 2);
    EXPECT_TRUE(phone->isEnabled());

    QLineEdit* password = b.On<QLineEdit>(kSettingsTab, kSettingsPassword);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password) << "the terminal password is not shown";
    // '#' is dropped with one message, and the other characters stay in order.
    QTest::keyClicks(password, "ab#c");
    EXPECT_EQ(password->text(), "abc");
    EXPECT_EQ(b.ui.MessageTexts(), std::vector<std::string>{"Chybný znak!!!"});

    // Entry 0 of record display disables both the keep-shown radio and the display time box.
    b.Pick(kSettingsTab, kSettingsRecordDisplay, 0);
    EXPECT_FALSE(b.On<QRadioButton>(kSettingsTab, kSettingsKeepShown)->isEnabled());
    EXPECT_FALSE(b.On<QLineEdit>(kSettingsTab, kSettingsDisplayTime)->isEnabled());
}

TEST(MenuLookupSettingsView, ScreenshotsWithData) {
    PagesBench b;
    Template& t = b.store.tmpl;
    MenuRecord& menu = t.menus[0];
    menu.titleOn = 1;
    SetTextFieldUtf8(menu.title, sizeof menu.title, "SKLAD");
    const char* items[] = {"Příjem", "Výdej", "Inventura zásob"};
    for (int i = 0; i < 3; ++i) {
        SetTextFieldUtf8(menu.itemName[i], sizeof menu.itemName[i], items[i]);
        menu.itemTarget[i] = static_cast<uint8_t>(i + 1);
    }
    menu.storeSelection = 1;
    LookupRecord& lookup = t.lookups[0];
    lookup.delimiter = 59;
    lookup.fieldCount = 3;
    lookup.keyField = 1;
    const uint8_t lengths[] = {13, 20, 6};
    for (int k = 0; k < 3; ++k) lookup.fieldLength[k] = lengths[k];
    // Run after the field lengths are set, as the delimited layout is computed from them.
    ComputeDelimitedLayout(lookup);
    TerminalSettings& s = t.terminalSettings;
    s.sendPort = 2;
    SetTextFieldUtf8(s.phoneNumber, sizeof s.phoneNumber, "+420 555 123 456");
    SetTextFieldUtf8(s.password, sizeof s.password, "Sklad2026");
    s.protect[0] = s.protect[4] = 1;
    // The pages take their copies now, when first shown.
    const struct {
        int tab;
        const char* name;
    } pages[] = {{kMenuTab, "menu"}, {kLookupTab, "lookup"}, {kSettingsTab, "settings"}};
    for (const auto& p : pages) {
        // Switches tab before showing, so each page is built from the data set above.
        b.view->tabs()->setCurrentIndex(p.tab);
        b.view->show();
        for (qreal scale : {1.0, 2.0}) {
            const std::string file = std::string("editor-") + p.name + "-page@" + std::to_string(int(scale)) + "x.png";
            EXPECT_TRUE(SaveScreenshot(Shot(b.view.get(), scale), file.c_str())) << file;
        }
    }
}

}  // namespace
}  // namespace zemlix
