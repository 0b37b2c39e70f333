#include "shell/PreferencesDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zemlix {
namespace {

namespace fs = std::filesystem;

class PreferencesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/zemlix-prefdlg-XXXXXX";
        dir = mkdtemp(name);
        path = (dir / "ZEMLIX.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteFile(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    fs::path dir;
    std::string path;
    Preferences preferences;
};

TEST_F(PreferencesDialogTest, OpensFromTheFileWithItsLists) {
    WriteFile("/x.ZMX\r1\r0\r7\r3\r1\r0\r");
    PreferencesProcedure procedure(preferences, path, [](long n) { return "/dev/ttyS" + std::to_string(n - 1); });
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
}

TEST_F(PreferencesDialogTest, PortNumberRules) {
    PreferencesProcedure procedure(preferences, path);
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    dialog.Open();
    const struct {
        const char* typed;
        const char* shown;
        long value;
    } steps[] = {
        {"7", "7", 7},     {"300", "7", 7},   {"07", "7", 7},   {"", "1", 1},     {"25", "25", 25},
        {"255", "255", 255}, {"256", "255", 255}, {"0", "1", 1}, {"abc", "1", 1}, {"007", "7", 7},
    };
    for (const auto& s : steps) {
        dialog.UserEditsText(kPrefComPort, s.typed);
        EXPECT_EQ(dialog.Text(kPrefComPort), s.shown) << s.typed;
        EXPECT_EQ(procedure.Working().comPort, s.value) << s.typed;
    }
}

TEST_F(PreferencesDialogTest, OutOfRangePortFromAHandEditedFileSettles) {
    WriteFile("/x.ZMX\r0\r0\r300\r0\r0\r0\r");
    PreferencesProcedure procedure(preferences, path);
    Dialog dialog(PreferencesDialogTemplate(), procedure);
    dialog.Open();
    EXPECT_EQ(dialog.Text(kPrefComPort), "1");
}

TEST_F(PreferencesDialogTest, ApplyStoresAndWritesCancelKeepsEverything) {
    WriteFile("/x.ZMX\r0\r0\r1\r0\r0\r0\r/x.ZMX\r");
    for (int button : {kOkId, kCancelId}) {
        PreferencesProcedure procedure(preferences, path);
        Dialog dialog(PreferencesDialogTemplate(), procedure);
        dialog.Open();
        dialog.UserSelects(kPrefDownloadVia, 1);
        dialog.UserSelects(kPrefSpeed, 2);
        dialog.UserEditsText(kPrefComPort, "12");
        dialog.UserClicks(kPrefAlwaysOnTop);
        EXPECT_EQ(dialog.Value(kPrefAlwaysOnTop), 1);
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
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "/x.ZMX\r1\r0\r12\r2\r0\r1\r/x.ZMX\r");
            // Reset the file for the Cancel round.
            WriteFile("/x.ZMX\r0\r0\r1\r0\r0\r0\r/x.ZMX\r");
        } else {
            EXPECT_EQ(dialog.Result(), 0);
            EXPECT_EQ(preferences.alwaysOnTop, 0);
            EXPECT_EQ(preferences.comPort, 1);
        }
    }
}

}  // namespace
}  // namespace zemlix
