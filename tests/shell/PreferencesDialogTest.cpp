/*
 * Drives the preferences dialog the way a user would. A Dialog is built from
 * PreferencesDialogTemplate and a PreferencesProcedure, which is bound to a Preferences object and
 * a ZEMLIX.ini in a fresh temporary folder. Each test opens the dialog, feeds it edits, selections
 * and clicks, then checks the shown controls, the procedure's Working() copy, the bound
 * Preferences and the exact bytes written. Optional callables passed to the procedure supply the
 * device behind a port name and the list of serial ports present, so no real hardware is touched.
 */
#include "shell/PreferencesDialog.h"

#include "link/SerialPort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zemlix {
namespace {

namespace fs = std::filesystem;

class PreferencesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX of this buffer in place, giving each test its own folder.
        char name[] = "/tmp/zemlix-prefdlg-XXXXXX";
        dir = mkdtemp(name);
        path = (dir / "ZEMLIX.ini").string();
    }
    // Removes the folder with the settings file and anything a test linked into it.
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode keeps the CR separators exactly as given, with no newline translation.
    void WriteFile(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    fs::path dir;
    std::string path;
    Preferences preferences;
};

TEST_F(PreferencesDialogTest, OpensFromTheFileWithItsLists) {
    // The fields, in order: last file, download via, receive via, COM port, speed index,
    // auto-open-last, always-on-top; a line after them would be a recent file.
    WriteFile("/x.ZMX\r1\r0\r7\r3\r1\r0\r");
    // With an empty folder the port lookup is expected to turn COM port 7 into /dev/ttyS6, as the
    // device check below shows.
    PreferencesProcedure procedure(preferences, path, [](const std::string& port) { return PortDevice(port, ""); });
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    dialog.Open();
    EXPECT_EQ(dialog.Caption(), "Předvolby ZEMLIX");
    EXPECT_EQ(dialog.State(kPrefDownloadVia).items, (std::vector<std::string>{"Cradle-IR", "IrDA"}));
    EXPECT_EQ(dialog.State(kPrefSpeed).items.size(), 5u);
    EXPECT_EQ(dialog.State(kPrefSpeed).items[4], "9600 bps");
    EXPECT_EQ(dialog.Value(kPrefDownloadVia), 1);
    EXPECT_EQ(dialog.Value(kPrefReceiveVia), 0);
    EXPECT_EQ(dialog.Value(kPrefSpeed), 3);
    EXPECT_EQ(dialog.Text(kPrefComPort), "7");
    EXPECT_EQ(dialog.Text(kPrefPortDevice), "/dev/ttyS6");
    EXPECT_EQ(dialog.Value(kPrefAutoOpenLast), 1);
    EXPECT_EQ(dialog.Value(kPrefAlwaysOnTop), 0);
    EXPECT_EQ(dialog.State(kPrefReceivedEncoding).items, (std::vector<std::string>{"Windows-1250", "UTF-8"}));
    EXPECT_EQ(dialog.Value(kPrefReceivedEncoding), 0);
}

// The steps run in order on one dialog, so each expectation depends on the value left by the step
// before. A number above 255 shows the previous accepted value again (300 after 7 shows 7; 256
// after 255 shows 255). 0 becomes 1, and leading zeros drop ("007" shows 7). Empty or non-numeric
// text stays on screen while the stored value keeps its last accepted number.
TEST_F(PreferencesDialogTest, PortNumberRules) {
    PreferencesProcedure procedure(preferences, path);
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    dialog.Open();
    const struct {
        const char* typed;
        const char* shown;
        long value;
    } steps[] = {
        {"7", "7", 7},     {"300", "7", 7},   {"07", "7", 7},   {"", "", 7},      {"25", "25", 25},
        {"255", "255", 255}, {"256", "255", 255}, {"0", "1", 1}, {"abc", "abc", 1}, {"007", "7", 7},
    };
    for (const auto& s : steps) {
        dialog.UserEditsText(kPrefComPort, s.typed);
        EXPECT_EQ(dialog.Text(kPrefComPort), s.shown) << s.typed;
        EXPECT_EQ(procedure.Working().comPort, s.value) << s.typed;
    }
}

TEST_F(PreferencesDialogTest, PortsPresentCurrentFirstAndAChoiceStoredByItsPath) {
    // COM3 of the settings folder leads to the second adapter.
    std::ofstream(dir / "ttyUSB1") << "";
    fs::create_symlink(dir / "ttyUSB1", dir / "COM3");
    WriteFile("/x.ZMX\r0\r0\r3\r0\r0\r0\r");
    std::vector<SerialPortInfo> present(2);
    present[0].path = "/dev/serial/by-id/usb-A";
    present[0].device = "/dev/ttyUSB0";
    present[0].usb = true;
    present[0].product = "Adapter A";
    present[1].path = "/dev/serial/by-id/usb-B";
    // The canonical path lets the dialog match COM3, followed through its link, against this
    // adapter's device.
    present[1].device = fs::canonical(dir / "ttyUSB1").string();
    present[1].usb = true;
    present[1].product = "Adapter B";
    const std::string folder = dir.string();
    PreferencesProcedure procedure(
        preferences, path, [folder](const std::string& port) { return PortDevice(port, folder); },
        [&present] { return present; });
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    dialog.Open();
    EXPECT_EQ(dialog.Text(kPrefComPort), "3");
    // Entries read as product, two spaces, path. Adapter B is listed first because it is the
    // device behind the current setting, COM3.
    EXPECT_EQ(dialog.State(kPrefPortList).items,
              (std::vector<std::string>{"Adapter B  /dev/serial/by-id/usb-B", "Adapter A  /dev/serial/by-id/usb-A"}));
    EXPECT_EQ(dialog.Value(kPrefPortList), 0) << "COM3 is the adapter behind its entry";

    // Choosing Adapter A stores its stable by-id path, not its device node, both as the port text
    // and as the device shown.
    dialog.UserSelects(kPrefPortList, 1);
    EXPECT_EQ(dialog.Text(kPrefComPort), "/dev/serial/by-id/usb-A");
    EXPECT_EQ(dialog.Text(kPrefPortDevice), "/dev/serial/by-id/usb-A");

    // An adapter plugged in meanwhile appears after "Obnovit".
    present.push_back(present[0]);
    // A copy of Adapter A with a new path stands for a newly plugged adapter; after the refresh
    // Adapter A is the current choice, so it leads the three entries.
    present[2].path = present[2].device = "/dev/ttyACM0";
    dialog.UserClicks(kPrefRefresh);
    EXPECT_EQ(dialog.State(kPrefPortList).items.size(), 3u);
    EXPECT_EQ(dialog.Value(kPrefPortList), 0) << "the current choice comes first";

    // A typed path is taken as it is, listed or not; a text that is no port is not.
    dialog.UserEditsText(kPrefComPort, "ttyUSB9");
    EXPECT_TRUE(dialog.Marked(kPrefComPort));
    EXPECT_EQ(procedure.Working().portPath, "/dev/serial/by-id/usb-A");
    dialog.UserEditsText(kPrefComPort, "/dev/ttyUSB9");
    EXPECT_FALSE(dialog.Marked(kPrefComPort));
    // An absolute path that no listed adapter has is accepted but selects no list entry (-1).
    EXPECT_EQ(dialog.Value(kPrefPortList), -1);
    dialog.UserClicks(kOkId);
    EXPECT_EQ(preferences.portPath, "/dev/ttyUSB9");
    std::ifstream in(path, std::ios::binary);
    // The port line of the written file carries the typed path in place of a number.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "/x.ZMX\r0\r0\r/dev/ttyUSB9\r0\r0\r0\r");
}

// A value from the file outside 1..255 is shown as 1. Typing the same 300 instead brings back the
// previous value.
TEST_F(PreferencesDialogTest, OutOfRangePortFromAHandEditedFileSettles) {
    WriteFile("/x.ZMX\r0\r0\r300\r0\r0\r0\r");
    PreferencesProcedure procedure(preferences, path);
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    dialog.Open();
    EXPECT_EQ(dialog.Text(kPrefComPort), "1");
}

// Both rounds start from the same file and make the same changes, with a new procedure and dialog
// each time; only the closing button differs.
TEST_F(PreferencesDialogTest, ApplyStoresAndWritesCancelKeepsEverything) {
    WriteFile("/x.ZMX\r0\r0\r1\r0\r0\r0\r/x.ZMX\r");
    for (int button : {kOkId, kCancelId}) {
        PreferencesProcedure procedure(preferences, path);
        Dialog dialog(PreferencesDialogTemplate(), procedure);
        dialog.Open();
        dialog.UserSelects(kPrefDownloadVia, 1);
        dialog.UserSelects(kPrefSpeed, 2);
        dialog.UserSelects(kPrefReceivedEncoding, 1);
        dialog.UserEditsText(kPrefComPort, "12");
        dialog.UserClicks(kPrefAlwaysOnTop);
        EXPECT_EQ(dialog.Value(kPrefAlwaysOnTop), 1);
        // Two clicks on the same check box cancel out, so auto-open-last must end at 0 in both
        // rounds.
        dialog.UserClicks(kPrefAutoOpenLast);
        dialog.UserClicks(kPrefAutoOpenLast);
        EXPECT_EQ(dialog.Value(kPrefAutoOpenLast), 0);
        dialog.UserClicks(button);
        ASSERT_TRUE(dialog.Ended());
        if (button == kOkId) {
            EXPECT_EQ(dialog.Result(), 1);
            EXPECT_EQ(preferences.alwaysOnTop, 1);
            EXPECT_EQ(preferences.comPort, 12);
            std::ifstream in(path, std::ios::binary);
            // Encoding choice 1 rides on the receive line as "0 utf-8"; speed 2, port 12 and
            // always-on-top 1 take their places, and the recent file line is carried over
            // unchanged.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "/x.ZMX\r1\r0 utf-8\r12\r2\r0\r1\r/x.ZMX\r");
            // Reset the file for the Cancel round.
            WriteFile("/x.ZMX\r0\r0\r1\r0\r0\r0\r/x.ZMX\r");
        } else {
            EXPECT_EQ(dialog.Result(), 0);
            // The same preferences object serves both rounds, so these values match the reset file
            // rather than what the OK round stored.
            EXPECT_EQ(preferences.alwaysOnTop, 0);
            EXPECT_EQ(preferences.comPort, 1);
        }
    }
}

}  // namespace
}  // namespace zemlix
