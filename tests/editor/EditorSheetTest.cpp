/*
 * Tests the editor sheet that holds six pages over the store's Template: its caption, the page
 * order, and how OK and Cancel treat the pages' working copies. Each page takes its copy when
 * first shown. OK applies the form page first, calls the forms-applied hook and writes the copies
 * back, setting modified only when the Template's bytes change or a page already wrote to the
 * Template directly. Cancel asks before dropping held changes, skips the hook and leaves the
 * Template and modified flag as they were.
 */
#include "editor/EditorSheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "editor/EditorFixture.h"
#include "editor/FormPage.h"
#include "editor/LookupPage.h"
#include "editor/ReaderPage.h"
#include "editor/StartupPage.h"

namespace zemlix {
namespace {

class EditorSheetTest : public testing::EditorFixture {
protected:
    // Counts hook calls, so tests can check that OK calls the hook once and Cancel never does.
    int simulatorCalls = 0;
    FormsAppliedHook hook = [this] { ++simulatorCalls; };
};

TEST_F(EditorSheetTest, CaptionNamesTheFileOrNewFile) {
    const struct {
        const char* file;
        const char* caption;
    } cases[] = {
        {"", "Aplikační generátor - [Nový]"},
        {"Unknow", "Aplikační generátor - [Nový]"},
        {"/home/u/plan.ZMX", "Aplikační generátor - [/home/u/plan.ZMX]"},
    };
    // Both an empty name and "Unknow" give the [Nový] caption; any other name is shown in full.
    for (const auto& c : cases) {
        store.currentFileName = c.file;
        EXPECT_EQ(EditorSheet(context, hook).Caption(), c.caption);
    }
}

TEST_F(EditorSheetTest, SixPagesInOrder) {
    EditorSheet sheet(context, hook);
    const char* tabs[] = {"Formulář", "Menu", "Lookup", "Čárový kód", "Nastavení", "Při startu"};
    const char* names[] = {"FORMDLG", "MENUDLG", "LOOKUPDLG", "BARCODESETTINGDLG", "SETTINGSDLG", "STARTUPDLG"};
    // PageTemplate(i) gives each tab's caption and resource name in display order.
    ASSERT_EQ(sheet.PageCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sheet.PageTemplate(i).caption, tabs[i]);
        EXPECT_EQ(sheet.PageTemplate(i).name, names[i]);
    }
    EXPECT_EQ(sheet.NumberTexts().front(), "1");
    EXPECT_EQ(sheet.NumberTexts().back(), "10");
}

TEST_F(EditorSheetTest, OkAppliesTheFormsWithTheirPassesEvenWithoutChanges) {
    Template before = store.tmpl;
    EditorSheet sheet(context, hook);
    // Showing the form page takes its working copy; OK then applies it and runs the hook although
    // nothing was edited.
    sheet.ShowPage(0);
    sheet.Ok();
    EXPECT_FALSE(store.modified) << "the Template's bytes did not change";
    EXPECT_EQ(simulatorCalls, 1);
    // Byte equality of the whole Template shows the apply wrote back exactly what was there.
    EXPECT_EQ(std::memcmp(&before, &store.tmpl, sizeof before), 0);
}

TEST_F(EditorSheetTest, OkMarksModifiedOnlyWhenTheTemplateChanged) {
    const struct {
        const char* what;
        std::function<void(EditorSheet&)> act;
        bool modifiedBefore, modifiedAfter;
    } cases[] = {
        {"every page shown, nothing changed", [](EditorSheet& s) { for (int i = 0; i < 6; ++i) s.ShowPage(i); },
         false, false},
        {"a change typed and typed back",
         [](EditorSheet& s) {
             Dialog& form = s.PageDialog(0);
             // The prompt is set to X and back, so the bytes end equal and modified stays false:
             // what counts is content, not edit events.
             const std::string before = form.Text(kRowPromptBase + 1);
             form.UserEditsText(kRowPromptBase + 1, "X");
             form.UserEditsText(kRowPromptBase + 1, before);
         },
         false, false},
        {"a prompt typed", [](EditorSheet& s) { s.PageDialog(0).UserEditsText(kRowPromptBase + 1, "Kód:"); }, false,
         true},
        {"a lookup line length", [](EditorSheet& s) {
             // Page 2 is shown before its dialog is used, so its working copy exists.
             s.ShowPage(2);
             s.PageDialog(2).UserEditsText(kLookupLineLength, "40");
         }, false, true},
        {"already modified", [](EditorSheet&) {}, true, true},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh Template and its own modified flag, so no case leaks into
        // the next.
        ResetNewTemplate(store.tmpl);
        // For the last case, OK never clears a modified flag that was set before.
        store.modified = c.modifiedBefore;
        EditorSheet sheet(context, hook);
        sheet.ShowPage(0);
        c.act(sheet);
        sheet.Ok();
        EXPECT_EQ(store.modified, c.modifiedAfter) << c.what;
    }
}

// The reader page's dialogs write the Template at once; those writes survive
// Cancel and count as changes either way.
TEST_F(EditorSheetTest, ImmediateReaderWritesMarkModifiedOnOkAndCancel) {
    for (bool ok : {true, false}) {
        ResetNewTemplate(store.tmpl);
        // Moving the field away from its value in a new Template makes the reset below write
        // different bytes.
        SetReaderField(store.tmpl.readerSettings, "industrial25MaxLength", 20);
        store.modified = false;
        EditorSheet sheet(context, hook);
        sheet.ShowPage(0);
        sheet.ShowPage(3);
        sheet.PageDialog(3).UserClicks(kReaderReset);  // writes the defaults at once
        // Cancel returns true here without asking, as the empty message list below confirms.
        if (ok) sheet.Ok();
        else EXPECT_TRUE(sheet.Cancel());
        EXPECT_TRUE(store.modified) << (ok ? "OK" : "Cancel");
        EXPECT_TRUE(ui.messages.empty()) << "an immediate write is not a change Cancel would discard";
    }
}

TEST_F(EditorSheetTest, ClosingWithAChangeAsksWhetherToDiscardIt) {
    EditorSheet sheet(context, hook);
    sheet.ShowPage(0);
    sheet.ShowPage(5);
    // Showing pages alone holds no change.
    EXPECT_FALSE(sheet.HoldsChanges());
    sheet.PageDialog(5).UserEditsText(kStartDelimiter1Number, "59");
    EXPECT_TRUE(sheet.HoldsChanges());

    // The scripted answer is the reply to the discard question.
    ui.answers = {MessageAnswer::No};
    EXPECT_FALSE(sheet.Cancel()) << "No keeps the sheet open";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Zahodit provedené změny?");
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ui.messages[0].textNumber, kTextDiscardChanges);
    EXPECT_TRUE(sheet.HoldsChanges()) << "nothing was dropped";

    ui.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(sheet.Cancel());
    // After Yes, the typed 59 never reached the Template and modified stays false.
    EXPECT_NE(store.tmpl.terminalSettings.delimiter1, 59);
    EXPECT_FALSE(store.modified);
}

// The form page applies first: its hook (the simulator's return to its main
// screen, which offers the lookup upload) still sees the lookups as they were
// before this OK.
TEST_F(EditorSheetTest, TheFormHookSeesTheLookupsOfBeforeThisOk) {
    // Minus one marks the hook as not yet called; the hook records the line length it sees when it
    // runs.
    int lineLengthSeen = -1;
    EditorSheet sheet(context, [&] { lineLengthSeen = store.tmpl.lookups[0].lineLength; });
    const int before = store.tmpl.lookups[0].lineLength;
    sheet.ShowPage(0);
    sheet.ShowPage(2);
    // Adding 7 makes the old and new line lengths differ.
    sheet.PageDialog(2).UserEditsText(kLookupLineLength, std::to_string(before + 7));
    sheet.Ok();
    // The hook saw the old value, so the form page applied before the lookup page wrote its
    // change.
    EXPECT_EQ(lineLengthSeen, before);
    EXPECT_EQ(store.tmpl.lookups[0].lineLength, before + 7);
}

TEST_F(EditorSheetTest, OkWritesTheWorkingCopyPrunedAndNormalised) {
    EditorSheet sheet(context, hook);
    sheet.ShowPage(0);
    // The edits go straight into the form working copy, past the dialog's checks, to see what OK
    // does with values out of range.
    FormRecord& form = sheet.Forms().Forms()[2];
    form.rowType[0] = kRowTypeText;
    form.rowMinLen[0] = 60;
    form.rowMaxLen[0] = 80;
    form.rowType[1] = kRowTypePrompt;  // a prompt row keeps no field properties
    form.rowFixedLenOn[1] = 1;
    form.rowFixedLen[1] = 5;
    // Nothing reaches the Template before OK.
    EXPECT_EQ(store.tmpl.forms[2].rowType[0], 0);
    sheet.Ok();
    const FormRecord& stored = store.tmpl.forms[2];
    EXPECT_EQ(stored.rowType[0], kRowTypeText);
    // A minimum of 60 and a maximum of 80 both come back as 50 after OK.
    EXPECT_EQ(stored.rowMaxLen[0], 50);
    EXPECT_EQ(stored.rowMinLen[0], 50);
    // A prompt row's fixed-length flag and length are zeroed at OK.
    EXPECT_EQ(stored.rowFixedLenOn[1], 0);
    EXPECT_EQ(stored.rowFixedLen[1], 0);
}

TEST_F(EditorSheetTest, CancelLeavesTheTemplateAndModifiedAlone) {
    Template before = store.tmpl;
    EditorSheet sheet(context, hook);
    for (int i = 0; i < 6; ++i) sheet.ShowPage(i);
    // These direct edits to the working copy must vanish with the cancel.
    sheet.Forms().Forms()[0].rowType[0] = kRowTypeText;
    sheet.Forms().Forms()[0].nextTarget = 5;
    ui.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(sheet.Cancel());
    EXPECT_FALSE(store.modified);
    EXPECT_EQ(simulatorCalls, 0);
    // Byte equality, an unset modified flag and no hook call together show Cancel wrote nothing
    // back.
    EXPECT_EQ(std::memcmp(&before, &store.tmpl, sizeof before), 0);
}

TEST_F(EditorSheetTest, WorkingCopyIsTakenWhenThePageIsFirstShown) {
    EditorSheet sheet(context, hook);
    store.tmpl.forms[0].escTarget = 7;  // e.g. a reader-settings dialog wrote at once before
    sheet.ShowPage(0);
    // A second ShowPage does not pick up this later write and keeps the copy holding 7.
    store.tmpl.forms[0].escTarget = 9;
    sheet.ShowPage(0);  // shown again: the copy is kept
    EXPECT_EQ(sheet.Forms().Forms()[0].escTarget, 7);
    EXPECT_TRUE(sheet.PageShown(0));
    EXPECT_FALSE(sheet.PageShown(1));
}

}  // namespace
}  // namespace zemlix
