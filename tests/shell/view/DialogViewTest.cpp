/*
 * Drives the preferences dialog through DialogView with real key and button clicks. Typed port
 * numbers are checked on every keystroke, and the device label follows the port through the lookup
 * given to the procedure. A device too long for its label is shortened, with the whole text kept
 * as a tooltip. Esc leaves the preferences and the ini file untouched, while OK stores the choices
 * and writes the file. Each test builds Preferences, then a PreferencesProcedure over an ini path
 * in a temporary folder, then a Dialog from the template and that procedure, and only then the
 * view.
 */
#include "base/view/DialogView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "link/SerialPort.h"
#include "shell/Preferences.h"
#include "shell/PreferencesDialog.h"

namespace zemlix {
namespace {

// The port lookup for the procedure: PortDevice with an empty second argument.
std::string DeviceOf(const std::string& port) { return PortDevice(port, ""); }

TEST(DialogView, PortNumberRulesRunKeystrokeByKeystroke) {
    QTemporaryDir dir;
    const std::string ini = (dir.path() + "/ZEMLIX.ini").toStdString();
    Preferences preferences;
    PreferencesProcedure procedure(preferences, ini, DeviceOf);
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    DialogView view(dialog, nullptr);
    EXPECT_EQ(view.windowTitle(), "Předvolby ZEMLIX");
    auto* port = qobject_cast<QLineEdit*>(view.Control(kPrefComPort));
    auto* device = qobject_cast<QLabel*>(view.Control(kPrefPortDevice));
    ASSERT_TRUE(port && device);
    EXPECT_EQ(port->text(), "1");

    struct Case {
        const char* typed;  // typed over the whole text; "" clears it
        const char* shown;
    };
    // Each row gives what the field holds after the rules have run on every key, e.g. typing "300"
    // stops at "30".
    const Case cases[] = {{"300", "30"}, {"07", "17"}, {"", ""}, {"255", "255"}, {"9", "9"}};
    for (const Case& c : cases) {
        port->selectAll();
        if (*c.typed) QTest::keyClicks(port, c.typed);
        else QTest::keyClick(port, Qt::Key_Delete);
        EXPECT_EQ(port->text(), c.shown) << "typed " << c.typed;
    }
    // The last value typed reaches the procedure's working copy.
    EXPECT_EQ(procedure.Working().comPort, 9);
    // The device label is refreshed from the lookup when the port changes.
    EXPECT_EQ(device->text(), "/dev/ttyS8");

    // The arrow buttons are found by object name inside the up-down control.
    auto* up = view.Control(kPrefComPortUpDown)->findChild<QToolButton*>("up");
    auto* down = view.Control(kPrefComPortUpDown)->findChild<QToolButton*>("down");
    up->click();
    EXPECT_EQ(port->text(), "10");
    // Twelve steps down from 10 would pass below zero; the field stops at 1.
    for (int i = 0; i < 12; ++i) down->click();
    EXPECT_EQ(port->text(), "1") << "the arrows stay within 1..255";
}

TEST(DialogView, APortDeviceTooLongForItsLineShowsWholeAsATooltip) {
    QTemporaryDir dir;
    Preferences preferences;
    const std::string longDevice = "/home/operator/.config/zemlix/a-rather-long-folder-name/COM";
    PreferencesProcedure procedure(preferences, (dir.path() + "/ZEMLIX.ini").toStdString(),
                                   [&](const std::string& port) {
                                       // Port COM1 maps to a short device. Any other port maps to
                                       // the long prefix plus the text after "COM", so port 12
                                       // gives the prefix plus "12".
                                       return port == "COM1" ? "/dev/ttyS0" : longDevice + port.substr(3);
                                   });
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    DialogView view(dialog, nullptr);
    auto* device = qobject_cast<QLabel*>(view.Control(kPrefPortDevice));
    ASSERT_TRUE(device);
    // With the short device of port 1, the label shows it whole and has no tooltip.
    EXPECT_EQ(device->text(), "/dev/ttyS0");
    EXPECT_TRUE(device->toolTip().isEmpty());
    auto* port = qobject_cast<QLineEdit*>(view.Control(kPrefComPort));
    port->selectAll();
    QTest::keyClicks(port, "12");
    EXPECT_EQ(device->toolTip().toStdString(), longDevice + "12");
    // The shortened text keeps both ends and fits the label's width.
    EXPECT_TRUE(device->text().startsWith("/home/")) << device->text().toStdString();
    EXPECT_TRUE(device->text().endsWith("COM12")) << device->text().toStdString();
    EXPECT_LE(device->fontMetrics().horizontalAdvance(device->text()), device->width());
}

TEST(DialogView, ApplyStoresAndWritesEscLeavesAlone) {
    QTemporaryDir dir;
    const std::string ini = (dir.path() + "/ZEMLIX.ini").toStdString();
    Preferences preferences;
    {
        PreferencesProcedure procedure(preferences, ini);
        Dialog dialog(PreferencesDialogTemplate(), procedure);
        DialogView view(dialog, nullptr);
        auto* top = qobject_cast<QCheckBox*>(view.Control(kPrefAlwaysOnTop));
        top->click();
        EXPECT_TRUE(top->isChecked());
        // A zero-time single shot fires only once exec's event loop runs, so Esc reaches the open
        // dialog.
        QTimer::singleShot(0, &view, [&] { QTest::keyClick(&view, Qt::Key_Escape); });
        EXPECT_EQ(view.exec(), 0);
        // After Esc, the preferences keep their old value and no ini file is created.
        EXPECT_EQ(preferences.alwaysOnTop, 0);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(ini)));
    }
    PreferencesProcedure procedure(preferences, ini);
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    DialogView view(dialog, nullptr);
    auto* via = qobject_cast<QComboBox*>(view.Control(kPrefDownloadVia));
    ASSERT_EQ(via->count(), 2);
    EXPECT_EQ(via->itemText(1), "IrDA");
    via->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal a user's choice would send is emitted
    // by hand.
    Q_EMIT via->activated(1);
    auto* speed = qobject_cast<QComboBox*>(view.Control(kPrefSpeed));
    // The speed list is checked after IrDA has been chosen.
    EXPECT_EQ(speed->itemText(4), "9600 bps");
    qobject_cast<QCheckBox*>(view.Control(kPrefAlwaysOnTop))->click();
    // Clicking OK ends exec with 1, after the choices have been stored and written.
    QTimer::singleShot(0, &view, [&] { qobject_cast<QPushButton*>(view.Control(kOkId))->click(); });
    EXPECT_EQ(view.exec(), 1);
    EXPECT_EQ(preferences.downloadVia, 1);
    EXPECT_EQ(preferences.alwaysOnTop, 1);
    QFile file(QString::fromStdString(ini));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The written file holds the values one after another, each ended by "\r".
    EXPECT_EQ(file.readAll(), QByteArray("Unknow\r1\r0\r1\r0\r0\r1\r"));
}

}  // namespace
}  // namespace zemlix
