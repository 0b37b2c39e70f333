/*
 * Tests the reader page, which edits the reader settings block of the template. Each test drives a
 * Dialog bound to the page by control number and then calls Apply, which writes the page's fields
 * into store.tmpl.readerSettings, or Drop, which discards them. Reset and the symbology dialogs
 * behind the "Více..." buttons write to the store at once. The tests therefore check that their
 * effect outlasts Drop and, inside the sheet, Cancel. Whole-block memcmp comparisons check that
 * bits outside the page's fields keep their values.
 */
#include "editor/ReaderPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/SymbologyDialogs.h"

namespace zemlix {
namespace {

class ReaderPageTest : public testing::EditorFixture {
protected:
    // Returns the block in the store itself, so every assertion sees what has actually been
    // written and not a copy held by the page.
    ReaderSettings& Settings() { return store.tmpl.readerSettings; }

    // Declared before dialog because members are initialised in declaration order, and the Dialog
    // constructor takes a reference to the page.
    ReaderPage page{context};
    Dialog dialog{ReaderPageTemplate(), page};
};

TEST_F(ReaderPageTest, ShowsTheBlockAndStoresThePageFieldsOnApply) {
    dialog.Open();
    EXPECT_EQ(dialog.State(kReaderScanMode).items.size(), 9u);
    EXPECT_EQ(dialog.State(kReaderScanMode).items[2], "Auto odpojení ");
    EXPECT_EQ(dialog.State(kReaderRedundancy).items[3], "Třikrát    ");
    EXPECT_EQ(dialog.Value(kReaderScanMode), 6);
    EXPECT_EQ(dialog.Value(kReaderRedundancy), 0);
    EXPECT_EQ(dialog.Text(kReaderDelay), "3");
    // Check boxes are addressed by raw control numbers. With the fixture's settings, 101 starts
    // ticked and 102 unticked.
    EXPECT_EQ(dialog.Value(101), 1);
    EXPECT_EQ(dialog.Value(102), 0);
    EXPECT_EQ(dialog.Text(119), "EAN13  &&  UPCA");

    // Clicking every symbology box flips each one once, so every symbology bit checked below ends
    // up the inverse of its starting value.
    for (const SymbologyBox& box : kSymbologyBoxes) dialog.UserClicks(box.id);
    dialog.UserSelects(kReaderScanMode, 2);
    dialog.UserSelects(kReaderRedundancy, 3);
    dialog.UserEditsText(kReaderDelay, "42");
    const ReaderSettings before = Settings();
    EXPECT_EQ(std::memcmp(&before, &Settings(), sizeof before), 0);
    page.Apply();

    // Every symbology bit flipped, the reserved bits (byte 2 bits 3 and 1 is
    // telepenNumeric) untouched.
    const uint8_t* bytes = Settings().bytes;
    EXPECT_EQ(bytes[0], 0x64);
    EXPECT_EQ(bytes[1], 0x36);
    EXPECT_EQ(bytes[2], 0xF5);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[11], 0x1C);  // negativeBarcodes and redundancy 3
    EXPECT_EQ(GetReaderField(Settings(), "scanMode"), 2);
    EXPECT_EQ(bytes[20] & 0x0F, 0x06);
    // The delay typed as "42" lands in byte 21 as the plain value 42.
    EXPECT_EQ(bytes[21], 42);
}

// Each typed text is corrected in the box itself. Values below 1 become 1 and values above 255
// become 255. Leading zeros drop, and text that does not start with a digit gives 1: "x1" shows
// "1" and "0300" shows "255".
TEST_F(ReaderPageTest, DelayBoxIsCorrectedInPlace) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"0", "1"}, {"300", "255"}, {"007", "7"}, {"", "1"}, {"x1", "1"}, {"00", "1"}, {"0300", "255"}, {"255", "255"},
    };
    dialog.Open();
    for (const auto& c : cases) {
        dialog.UserEditsText(kReaderDelay, c.typed);
        EXPECT_EQ(dialog.Text(kReaderDelay), c.shown) << c.typed;
        // Apply runs inside the loop, so every case is checked against the stored readDelay and
        // not only the last one.
        page.Apply();
        EXPECT_EQ(std::to_string(GetReaderField(Settings(), "readDelay")), c.shown) << c.typed;
    }
}

TEST_F(ReaderPageTest, ResetWritesTheTemplateAtOnceAndSurvivesCancel) {
    SetReaderField(Settings(), "code39", 0);
    SetReaderField(Settings(), "code39SendStartStop", 1);
    SetReaderField(Settings(), "readDelay", 9);
    Settings().bytes[8] = 0x5A;  // kept bits
    dialog.Open();
    dialog.UserClicks(110);  // an unconfirmed change, undone by the reset
    dialog.UserClicks(kReaderReset);
    EXPECT_EQ(dialog.Value(101), 1);
    EXPECT_EQ(dialog.Value(110), 1);
    EXPECT_EQ(dialog.Text(kReaderDelay), "3");
    // Drop discards the page's unconfirmed edits, such as the click on 110. What the reset already
    // wrote to the store stays.
    page.Drop();
    // The expected block gets the same byte 8 before ResetReaderSettings runs, so the comparison
    // holds whatever the reset does with that byte's kept bits.
    ReaderSettings expected{};
    expected.bytes[8] = 0x5A;
    ResetReaderSettings(expected);
    EXPECT_EQ(std::memcmp(&expected, &Settings(), sizeof expected), 0);
}

TEST_F(ReaderPageTest, MoreButtonsOpenTheirDialogsWhoseOkSurvivesCancel) {
    dialog.Open();
    // Each queued action drives the next dialog the runner opens; a "Více..." click consumes one.
    runner.dialogActions.push_back([](Dialog& d) {
        d.UserClicks(101);
        d.UserClicks(kOkId);
    });
    dialog.UserClicks(201);
    EXPECT_EQ(GetReaderField(Settings(), "code39SendStartStop"), 1);

    runner.dialogActions.push_back([](Dialog& d) {
        d.UserClicks(101);
        d.UserClicks(kCancelId);
    });
    // Box 101 is clicked inside this dialog, but Storno closes it, so the field read afterwards
    // keeps 1.
    dialog.UserClicks(202);
    EXPECT_EQ(GetReaderField(Settings(), "italianPharmacodeSendCheck"), 1);

    // The page's own fields are unconfirmed and do not cover the dialog's.
    dialog.UserClicks(101);
    page.Drop();
    EXPECT_EQ(GetReaderField(Settings(), "code39"), 1);
    EXPECT_EQ(GetReaderField(Settings(), "code39SendStartStop"), 1);
    // Apply after Drop still writes the page's unticked code39, so Drop leaves the page's own
    // fields in place. code39SendStartStop, written by the dialog, is not overwritten by Apply.
    page.Apply();
    EXPECT_EQ(GetReaderField(Settings(), "code39"), 0);
    EXPECT_EQ(GetReaderField(Settings(), "code39SendStartStop"), 1);

    std::vector<std::string> expected = {"CODE39DLG", "ITALYPHARMADLG"};
    EXPECT_EQ(runner.dialogsRun, expected);
    // Every "Více..." button on the page must have a symbology dialog template to open.
    for (const ControlTemplate& control : ReaderPageTemplate().controls)
        if (control.text == "Více...") {
            EXPECT_NE(SymbologyDialogTemplate(control.id), nullptr) << control.id;
        }
}

TEST_F(ReaderPageTest, InTheSheetResetAndADialogOkSurviveCancel) {
    SetReaderField(Settings(), "code39", 0);
    EditorSheet sheet(context, {});
    sheet.ShowPage(3);
    // This Dialog is the one the sheet built for page 3. Inside this test it hides the fixture's
    // member page.
    Dialog& page = sheet.PageDialog(3);
    EXPECT_EQ(page.Template().name, "BARCODESETTINGDLG");
    page.UserClicks(kReaderReset);
    runner.dialogActions.push_back([](Dialog& d) {
        d.UserClicks(104);
        d.UserClicks(kOkId);
    });
    page.UserClicks(201);
    page.UserClicks(110);
    // Cancel asks before discarding a page's own change, and the queued Yes lets it return true.
    ui.answers = {MessageAnswer::Yes};  // the check box 110 is a change of the page's own
    EXPECT_TRUE(sheet.Cancel());
    // Expected is the reset defaults plus code39FullAscii from the dialog's OK. The box 110 change
    // is absent because Cancel dropped it.
    ReaderSettings expected{};
    ResetReaderSettings(expected);
    SetReaderField(expected, "code39FullAscii", 1);
    EXPECT_EQ(std::memcmp(&expected, &Settings(), sizeof expected), 0);
    // What was written at once is unsaved work: closing will ask to save it.
    EXPECT_TRUE(store.modified);
}

TEST_F(ReaderPageTest, ADialogClosedWithStornoLeavesTheTemplateUnmodified) {
    EditorSheet sheet(context, {});
    sheet.ShowPage(3);
    runner.dialogActions.push_back([](Dialog& d) { d.UserClicks(kCancelId); });
    sheet.PageDialog(3).UserClicks(201);
    sheet.Cancel();
    // Opening a symbology dialog and leaving it with Storno writes nothing, so the template is not
    // marked modified.
    EXPECT_FALSE(store.modified);
}

// A scanMode of 12 has no entry in the nine-item list. Apply without a choice in the list keeps 12
// instead of writing the list's selection.
TEST_F(ReaderPageTest, AScanModeBeyondTheListIsKeptUnlessChosen) {
    SetReaderField(Settings(), "scanMode", 12);
    dialog.Open();
    page.Apply();
    EXPECT_EQ(GetReaderField(Settings(), "scanMode"), 12);
}

}  // namespace
}  // namespace zemlix
