/*
 * Tests each symbology dialog, reached by its button number, against its template and against what
 * it writes into ReaderSettings. A procedure from MakeSymbologyProcedure is bound to a settings
 * struct, and a Dialog built on the template and procedure is driven by clicks and text edits
 * through Play. The struct is then compared byte for byte with one built by Defaults and adjusted
 * by the expected field values. The later tests use single dialogs to cover how length boxes are
 * corrected (204), how length labels follow the mode (208, 206), the Codabar none radio (207), and
 * stored codes that no radio represents.
 */
#include "editor/SymbologyDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace zemlix {
namespace {

// A user's action on a dialog: a click, or typing text into a box.
struct Step {
    // Control id that the step clicks or types into.
    int id;
    // Null, the default, makes the step a click, so a brace entry such as {101} is a click and
    // {501, "20"} types "20" into box 501.
    const char* text = nullptr;
};

// Applies the steps strictly in vector order, so a case's list reads as the user's sequence of
// actions.
void Play(Dialog& dialog, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.text != nullptr) dialog.UserEditsText(step.id, step.text);
        else dialog.UserClicks(step.id);
    }
}

// Both the working copies and the expectations come from this function, so the memcmp checks
// compare structs that were built the same way.
ReaderSettings Defaults() {
    ReaderSettings settings{};
    ResetReaderSettings(settings);
    return settings;
}

// Opens the dialog of button over settings, plays the steps and ends it
// with button `end`.
void RunDialog(int button, ReaderSettings& settings, const std::vector<Step>& steps, int end) {
    const DialogTemplate* dialogTemplate = SymbologyDialogTemplate(button);
    // An ASSERT inside a void helper returns only from the helper and the calling test keeps
    // running; the button is streamed so the failure names it.
    ASSERT_NE(dialogTemplate, nullptr) << button;
    // The procedure holds the settings the dialog writes to. It is declared before the dialog, so
    // it is destroyed after the dialog.
    auto procedure = MakeSymbologyProcedure(button, settings);
    Dialog dialog(*dialogTemplate, *procedure);
    dialog.Open();
    Play(dialog, steps);
    // The end button goes through the same click path as the steps; Ended and Result then confirm
    // that this button closed the dialog.
    dialog.UserClicks(end);
    EXPECT_TRUE(dialog.Ended());
    EXPECT_EQ(dialog.Result(), end);
}

// Each case runs its steps twice on the same settings, first ending with Storno and then with OK.
TEST(SymbologyDialogs, EachDialogWritesItsFieldsOnOkAndNothingOnStorno) {
    const struct {
        int button;
        const char* name;
        const char* caption;
        std::vector<Step> steps;
        // The values are ints narrowed to uint8_t when the expectation is built. For example,
        // Matrix 25 with "0" typed into box 501 expects matrix25MaxLength 1, because OK raises a
        // zero maximum to 1.
        std::vector<std::pair<const char*, int>> changed;  // fields that differ from the defaults after OK
    } cases[] = {
        {201, "CODE39DLG", "Parametry Code 39 ", {{101}, {103}}, {{"code39SendStartStop", 1}, {"code39SendCheck", 0}}},
        {202, "ITALYPHARMADLG", "Parametry Italian Pharmacode ", {{101}}, {{"italianPharmacodeSendCheck", 0}}},
        {203, "FRENCHPHARMADLG", "Parametry French Pharmacode ", {{101}}, {{"frenchPharmacodeSendCheck", 0}}},
        {204, "INDUSTRIAL25DLG", "Parametry Industrial 25 ", {{302}, {101}, {304}, {501, "20"}, {502, "10"}},
         {{"industrial25StartStop", 1}, {"industrial25VerifyCheck", 1}, {"industrial25LengthMode", 0},
          {"industrial25MaxLength", 20}, {"industrial25MinLength", 10}}},
        {205, "INTERLEAVE25DLG", "Parametry Interleave 25 ", {{303}, {102}},
         {{"interleave25StartStop", 2}, {"interleave25SendCheck", 0}}},
        {206, "MATRIX25DLG", "Parametry Matrix 25 ", {{301}, {501, "0"}},
         {{"matrix25StartStop", 0}, {"matrix25MaxLength", 1}}},
        {207, "CODABARDLG", "Parametry Codabar ", {{305}}, {{"codabarSendStartStop", 1}, {"codabarStartStopKind", 3}}},
        {208, "MSIDLG", "Parametry MSI", {{302}, {306}, {307}, {501, "30"}},
         {{"msiCheckMode", 1}, {"msiCheckSend", 2}, {"msiLengthMode", 0}, {"msiMaxLength", 30}}},
        {209, "PLESSEYDLG", "Parametry Plessey ", {{101}, {102}}, {{"plesseyToUk", 1}, {"plesseySendCheck", 0}}},
        {213, "UPCEDLG", "Parametry UPCE ", {{101}, {102}, {103}},
         {{"upceToUpca", 1}, {"upceSendSystem", 1}, {"upceSendCheck", 0}}},
        {216, "EAN8DLG", "Parametry EAN 8 ", {{101}, {102}}, {{"ean8ToEan13", 1}, {"ean8SendCheck", 0}}},
        {219, "EAN13DLG", "Parametry EAN 13 a UPCA   ", {{101}, {102}, {103}, {104}, {105}, {106}},
         {{"ean13Isbn", 1}, {"ean13Issn", 1}, {"ean13SendCheck", 0}, {"upcaSendSystem", 0}, {"upcaSendCheck", 0},
          {"upcaToEan13", 0}}},
        {223, "TELEPENDLG", "Parametry Telepen", {{301}}, {{"telepenNumeric", 1}}},
        {225, "RSS14DLG", "Parametry RSS14", {{101}, {102}, {103}},
         {{"rss14SendCodeId", 0}, {"rss14SendAppId", 0}, {"rss14SendCheck", 0}}},
        {226, "RSS14LIMITEDDLG", "Omezené parametry RSS14", {{101}, {102}, {103}},
         {{"rss14LimitedSendCodeId", 0}, {"rss14LimitedSendAppId", 0}, {"rss14LimitedSendCheck", 0}}},
        {227, "RSS14EXPANDEDDLG", "Rozšířené parametry RSS14", {{101}}, {{"rss14ExpandedSendCodeId", 0}}},
    };
    // Collected in table order and compared with SymbologyButtons at the end, so the table must
    // list every dialog in that same order.
    std::vector<int> buttons;
    for (const auto& c : cases) {
        // Tags every failure inside the loop with the dialog name, because all cases share one
        // test.
        SCOPED_TRACE(c.name);
        buttons.push_back(c.button);
        const DialogTemplate* dialogTemplate = SymbologyDialogTemplate(c.button);
        ASSERT_NE(dialogTemplate, nullptr);
        EXPECT_EQ(dialogTemplate->name, c.name);
        EXPECT_EQ(dialogTemplate->caption, c.caption);
        // Checked before the next line dereferences the OK control.
        ASSERT_NE(dialogTemplate->Find(kOkId), nullptr);
        EXPECT_EQ(dialogTemplate->Find(kOkId)->kind, ControlKind::DefaultButton);
        EXPECT_EQ(dialogTemplate->Find(kCancelId)->text, "Storno");

        // The Storno run starts from defaults and must leave every byte as it was, even after the
        // same clicks and edits that OK later stores.
        ReaderSettings settings = Defaults();
        RunDialog(c.button, settings, c.steps, kCancelId);
        const ReaderSettings defaults = Defaults();
        EXPECT_EQ(std::memcmp(&settings, &defaults, sizeof settings), 0) << "Storno wrote something";

        // Reuses the settings left by the Storno run, which were just checked to equal the
        // defaults, so the OK run starts from the same state.
        RunDialog(c.button, settings, c.steps, kOkId);
        ReaderSettings expected = Defaults();
        for (const auto& [field, value] : c.changed) {
            // Stops the test at a misspelt field name in the table, which would otherwise make a
            // meaningless expectation.
            ASSERT_NE(FindReaderField(field), nullptr) << field;
            SetReaderField(expected, field, static_cast<uint8_t>(value));
        }
        // The per-field comparison names the field that differs. The whole-struct memcmp below
        // also catches bytes that belong to no listed field.
        for (size_t i = 0; i < kReaderFieldCount; ++i) {
            const ReaderField& field = kReaderFields[i];
            EXPECT_EQ(GetReaderField(settings, field), GetReaderField(expected, field)) << field.name;
        }
        EXPECT_EQ(std::memcmp(&settings, &expected, sizeof settings), 0);
    }
    // The table has 16 entries, so SymbologyButtons must return exactly these 16 numbers in this
    // order.
    EXPECT_EQ(SymbologyButtons(), buttons);
    // A number between listed buttons that has no dialog gives no template.
    EXPECT_EQ(SymbologyDialogTemplate(210), nullptr);
}

// Runs on the Industrial 25 dialog (204), whose boxes 501 and 502 hold the maximum and minimum
// length.
TEST(SymbologyDialogs, LengthBoxesAreCorrectedAsOkStoresThem) {
    const struct {
        const char* maxText;
        const char* minText;
        const char* maxShown;  // box 501 after typing
        const char* minShown;  // box 502 after typing
        int max, min;          // stored
        bool maxRefused;       // a number above 127 typed into box 501
    } cases[] = {
        {"0", "1", "0", "1", 1, 1, false},
        {"20", "50", "20", "50", 20, 20, false},
        {"20", "0", "20", "0", 20, 1, false},
        {"200", "5", "127", "5", 127, 5, true},
        {"99999999999999999999", "300", "127", "300", 127, 127, true},
        {"abc", "", "127", "", 127, 1, false},
        {"", "x", "", "1", 127, 1, false},
        {"0", "0", "0", "0", 1, 1, false},
    };
    for (const auto& c : cases) {
        // Traced rules: a number above 127 in the max box is replaced by "127" and counts one
        // refusal, while non-numeric text such as "abc" keeps the previous "127" without a
        // refusal. The min box shows what is typed, except that "x" becomes "1". On OK an empty
        // max stores 127, zero in either box stores 1, and a min above the max is lowered to it,
        // so "20"/"50" stores 20/20.
        SCOPED_TRACE(std::string(c.maxText) + " / " + c.minText);
        ReaderSettings settings = Defaults();
        auto procedure = MakeSymbologyProcedure(204, settings);
        Dialog dialog(*SymbologyDialogTemplate(204), *procedure);
        dialog.Open();
        // Opening from defaults fills the boxes with 127 and 1.
        EXPECT_EQ(dialog.Text(kLengthMaxBox), "127");
        EXPECT_EQ(dialog.Text(kLengthMinBox), "1");
        dialog.UserEditsText(kLengthMaxBox, c.maxText);
        dialog.UserEditsText(kLengthMinBox, c.minText);
        EXPECT_EQ(dialog.Text(kLengthMaxBox), c.maxShown);
        EXPECT_EQ(dialog.Text(kLengthMinBox), c.minShown);
        // Only the max box is checked for refusals, including the 20-digit number, which is
        // refused once like "200".
        EXPECT_EQ(dialog.State(kLengthMaxBox).refusals, c.maxRefused ? 1 : 0);
        if (c.maxRefused) {
            EXPECT_EQ(dialog.State(kLengthMaxBox).refusalTip, "Nejvýše 127");
        }
        // OK is clicked on the dialog directly, so the check reads what the procedure stored into
        // settings.
        dialog.UserClicks(kOkId);
        EXPECT_EQ(GetReaderField(settings, "industrial25MaxLength"), c.max);
        EXPECT_EQ(GetReaderField(settings, "industrial25MinLength"), c.min);
    }
}

TEST(SymbologyDialogs, LengthLabelsFollowTheMode) {
    ReaderSettings settings = Defaults();
    // Set before the procedure is made, so the dialog opens with radio 307 on and the fixed-length
    // labels shown.
    SetReaderField(settings, "msiLengthMode", 0);
    auto procedure = MakeSymbologyProcedure(208, settings);
    Dialog dialog(*SymbologyDialogTemplate(208), *procedure);
    dialog.Open();
    EXPECT_EQ(dialog.Value(307), 1);
    EXPECT_EQ(dialog.Value(308), 0);
    EXPECT_EQ(dialog.Text(kLengthMaxLabel), "Fixní délka 1: ");
    EXPECT_EQ(dialog.Text(kLengthMinLabel), "Fixní délka 2: ");
    // Switching radios relabels both labels at once, with no OK needed.
    dialog.UserClicks(308);
    EXPECT_EQ(dialog.Value(307), 0);
    EXPECT_EQ(dialog.Value(308), 1);
    EXPECT_EQ(dialog.Text(kLengthMaxLabel), "Max délka : ");
    EXPECT_EQ(dialog.Text(kLengthMinLabel), "Min délka : ");
    // Going back restores the fixed-length wording; only the max label is checked again.
    dialog.UserClicks(307);
    EXPECT_EQ(dialog.Text(kLengthMaxLabel), "Fixní délka 1: ");

    // In max/min mode a dialog keeps the labels of its template.
    ReaderSettings defaults = Defaults();
    auto matrix = MakeSymbologyProcedure(206, defaults);
    Dialog matrixDialog(*SymbologyDialogTemplate(206), *matrix);
    matrixDialog.Open();
    EXPECT_EQ(matrixDialog.Text(kLengthMaxLabel), "Max. délka: ");
    EXPECT_EQ(matrixDialog.Text(kLengthMinLabel), "Min. délka: ");
    // Control 305 keeps its template text as well.
    EXPECT_EQ(matrixDialog.Text(305), "Max./.Min délka ");
    EXPECT_EQ(matrixDialog.Value(303), 1);  // matrix25StartStop defaults to 2
}

TEST(SymbologyDialogs, CodabarNoneClearsTheKindWhateverItWas) {
    ReaderSettings settings = Defaults();
    // Send on with kind 2 opens the dialog with radio 304 checked; the first test shows that radio
    // 305 stores kind 3.
    SetReaderField(settings, "codabarSendStartStop", 1);
    SetReaderField(settings, "codabarStartStopKind", 2);
    auto procedure = MakeSymbologyProcedure(207, settings);
    Dialog dialog(*SymbologyDialogTemplate(207), *procedure);
    dialog.Open();
    EXPECT_EQ(dialog.Value(304), 1);
    EXPECT_EQ(dialog.Value(301), 0);
    // Choosing 301 unchecks 304, and OK then stores 0 in both fields, so the previous kind is not
    // left behind.
    dialog.UserClicks(301);
    EXPECT_EQ(dialog.Value(304), 0);
    dialog.UserClicks(kOkId);
    EXPECT_EQ(GetReaderField(settings, "codabarSendStartStop"), 0);
    EXPECT_EQ(GetReaderField(settings, "codabarStartStopKind"), 0);
}

TEST(SymbologyDialogs, AStoredCodeWithoutARadioIsKeptByOk) {
    // A file may bring the code 3, which no radio stands for.
    ReaderSettings settings = Defaults();
    // Both codes are set before either dialog opens; the two dialogs then run one after the other
    // on the same struct.
    SetReaderField(settings, "industrial25StartStop", 3);
    SetReaderField(settings, "msiCheckSend", 3);
    // Click 101 still stores its field (industrial25VerifyCheck 1) while the unmatched start/stop
    // code passes through.
    RunDialog(204, settings, {{101}}, kOkId);
    // MSI is ended with no steps at all, so OK alone must not overwrite msiCheckSend.
    RunDialog(208, settings, {}, kOkId);
    EXPECT_EQ(GetReaderField(settings, "industrial25StartStop"), 3);
    EXPECT_EQ(GetReaderField(settings, "industrial25VerifyCheck"), 1);
    EXPECT_EQ(GetReaderField(settings, "msiCheckSend"), 3);
}

}  // namespace
}  // namespace zemlix
