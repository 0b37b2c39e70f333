// zemlix-cli edit on the reader page, its dialogs and the start-up page;
// info and image then show what the scripts changed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cli/CliFixture.h"
#include "model/DownloadImage.h"
#include "model/Template.h"
#include "model/TemplateFile.h"

namespace zemlix {
namespace {

// Each test starts from a freshly made a.ZMX in the fixture's folder. A fatal failure in SetUp
// ends the test before its body, so no script ever runs against a missing file.
class ReaderStartupEdit : public testing::CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    }
    // Edits a.ZMX in place by the script, then returns what info prints.
    std::string EditAndInfo(const std::string& script) {
        std::ofstream(Path("script")) << script;
        // EXPECT rather than ASSERT lets info still run after a failed edit, so the caller gets
        // info's output and err_ shows in the failure message.
        EXPECT_EQ(Run("edit '" + Path("a.ZMX") + "' --script-file '" + Path("script") + "'"), 0) << err_;
        EXPECT_EQ(Run("info '" + Path("a.ZMX") + "'"), 0) << err_;
        return out_;
    }
    // Matches only a whole line, bounded by line breaks on both sides, so "  code39 0" does not
    // match "  code39 01". A line can only match when a break precedes it, so the first line of
    // the output is never found.
    static bool Has(const std::string& out, const std::string& line) {
        return out.find("\n" + line + "\n") != std::string::npos;
    }
};

TEST_F(ReaderStartupEdit, ReaderPageAndDialogsReachInfoAndImage) {
    // A dialog opened by a click on the page takes the clicks that follow it until click 1 (OK) or
    // click 2 (cancel) closes it. Only a dialog closed with OK changes the template, so
    // codabarSendStartStop is expected at 0 after the cancel.
    const std::string info = EditAndInfo(
        "page 4\n"
        "click 101\n"           // Code 39 off
        "pick 601 2\n"          // scan mode
        "set 501 042\n"         // delay, rewritten as 42
        "click 201; click 101; click 1\n"                              // CODE39DLG: start/stop on, OK
        "click 204; click 304; set 501 200; set 502 50; click 1\n"   // INDUSTRIAL25DLG: fixed 127 and 50
        "click 207; click 303; click 2\n"                              // CODABARDLG: Storno
        "ok\n");
    // The two leading spaces belong to each expected line, as info indents these members.
    for (const char* line : {"  code39 0", "  scanMode 2", "  readDelay 42", "  code39SendStartStop 1",
                             "  industrial25LengthMode 0", "  industrial25MaxLength 127", "  industrial25MinLength 50",
                             "  codabarSendStartStop 0"})
        EXPECT_TRUE(Has(info, line)) << line << "\n" << info;

    ASSERT_EQ(Run("image '" + Path("a.ZMX") + "' '" + Path("a.BIN") + "'"), 0) << err_;
    const std::vector<uint8_t> image = Bytes(Path("a.BIN"));
    // Checking the size first keeps the reads at offsets 0 to 21 inside the image.
    ASSERT_GT(image.size(), kImageReaderSettings + 21u);
    // Code 39 switched off leaves the top bit of the first reader byte clear. Start/stop on sets
    // the top bit of byte 5, and byte 21 holds the delay typed as 042.
    EXPECT_EQ(image[kImageReaderSettings + 0] & 0x80, 0) << "code39";
    EXPECT_EQ(image[kImageReaderSettings + 5] & 0x80, 0x80) << "code39SendStartStop";
    EXPECT_EQ(image[kImageReaderSettings + 12], 127) << "fixed lengths, first 127";
    EXPECT_EQ(image[kImageReaderSettings + 21], 42);
}

TEST_F(ReaderStartupEdit, ReaderResetAndADialogOkSurviveTheSheetsCancel) {
    // The first run turns Code 39 off and confirms a dialog with OK. The second run cancels the
    // sheet and then saves, yet code39 reads 1 again, so the effect of clicks 224 and 110 survives
    // the cancel.
    EditAndInfo("page 4; click 101; click 213; click 101; click 1; ok");
    const std::string info = EditAndInfo("page 4; click 224; click 110; cancel; save");
    EXPECT_TRUE(Has(info, "  code39 1")) << info;
    EXPECT_TRUE(Has(info, "  upceToUpca 0")) << info;
    EXPECT_TRUE(Has(info, "  code93 1")) << info;
}

// A number past a box's limit is refused as the widget refuses the keystroke.
TEST_F(ReaderStartupEdit, NumbersPastTheLimitAreRefused) {
    // With --state, edit prints each widget after the script as a line of id, kind, state and
    // text. Click 208 opens the dialog whose label is checked below.
    std::ofstream(Path("script")) << "page 4; click 208; set 501 300";
    ASSERT_EQ(Run("edit '" + Path("a.ZMX") + "' --script-file '" + Path("script") + "' --state"), 0) << err_;
    // 300 is refused, so box 501 keeps 127 rather than showing a clipped value.
    EXPECT_NE(out_.find("\n501 text enabled - \"127\"\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("0 label enabled - \"Parametry MSI\""), std::string::npos) << out_;

    std::ofstream(Path("script")) << "page 6; set 501 256";
    ASSERT_EQ(Run("edit '" + Path("a.ZMX") + "' --script-file '" + Path("script") + "' --state"), 0) << err_;
    // 256 does not fit the box on page 6, so it still shows 44, the code of the ',' that box 503
    // shows.
    EXPECT_NE(out_.find("\n501 text enabled - \"44\"\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("\n503 text enabled - \",\"\n"), std::string::npos) << out_;
}

TEST_F(ReaderStartupEdit, StartupPageReachesInfoAndImage) {
    const std::string info = EditAndInfo(
        "page 6\n"
        "pick 690 1\n"
        "pick 601 2\n"
        "set 503 \";\"\n"
        "set 502 35\n"
        "click 101\n"                      // large fonts
        "pick 610 1\n"
        "set 511 \"Nastavení terminálu\"\n"  // cut to 12 with large fonts
        "ok\n");
    // The delimiters read 59 and 35. 59 is the code of the ';' typed into box 503, and 35 is the
    // number typed into box 502.
    EXPECT_TRUE(Has(info, "terminal settings: start \"menu 1\", delimiters 59 35, separate data files 0, large fonts 1"))
        << info;
    EXPECT_NE(info.find("prompts utilityMenu: \"Nastavení te\" \"2.Prohl.Data\""), std::string::npos) << info;

    ASSERT_EQ(Run("image '" + Path("a.ZMX") + "' '" + Path("a.BIN") + "'"), 0) << err_;
    const std::vector<uint8_t> image = Bytes(Path("a.BIN"));
    // The utility menu prompt sits 128 bytes into the prompt area and takes 21 bytes: the 12 kept
    // characters, 8 blanks and a closing NUL (12 + 8 + 1 = 21). The í is the single byte 0xED.
    const size_t utility = kImagePrompts + 128;
    ASSERT_GT(image.size(), utility + 21);
    EXPECT_EQ(std::string(image.begin() + utility, image.begin() + utility + 21),
              "Nastaven\xED te" + std::string(8, ' ') + '\0');
    // Byte 2 of the image's terminal settings holds the first delimiter, here 59.
    EXPECT_EQ(image[kImageTerminalSettings + 2], 59);
    EXPECT_EQ(image[kImageTerminalSettings + 68], 1);
}

TEST_F(ReaderStartupEdit, ImportFromAnotherTemplate) {
    // a.ZMX gets the main menu prompt "Import". The new b.ZMX then points its import at a.ZMX with
    // the file command, and click 201 brings that prompt over.
    EditAndInfo("page 6; set 511 Import; ok");
    ASSERT_EQ(Run("new '" + Path("b.ZMX") + "'"), 0);
    std::ofstream(Path("script")) << "page 6\nfile \"" << Path("a.ZMX") << "\"\nclick 201\nok\n";
    ASSERT_EQ(Run("edit '" + Path("b.ZMX") + "' --script-file '" + Path("script") + "'"), 0) << err_;
    ASSERT_EQ(Run("info '" + Path("b.ZMX") + "'"), 0);
    EXPECT_NE(out_.find("prompts mainMenu: \"Import\""), std::string::npos) << out_;

    // Importing from a file that does not exist is no failure of edit. The exit code stays 0, and
    // message 11300 goes to standard output with the file name and reason after it.
    std::ofstream(Path("script")) << "page 6\nfile \"" << Path("missing.ZMX") << "\"\nclick 201\n";
    ASSERT_EQ(Run("edit '" + Path("b.ZMX") + "' --script-file '" + Path("script") + "'"), 0) << err_;
    // The message's line break is written as \n, so the message stays one line.
    EXPECT_EQ(out_, "message 11300: Nelze otevřít soubor!\\n" + Path("missing.ZMX") + ": soubor nebo složka neexistuje\n");
}

}  // namespace
}  // namespace zemlix
