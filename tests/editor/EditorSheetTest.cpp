#include "editor/EditorSheet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "editor/EditorFixture.h"
#include "editor/FormPage.h"

namespace zemlix {
namespace {

class EditorSheetTest : public testing::EditorFixture {
protected:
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
    for (const auto& c : cases) {
        store.currentFileName = c.file;
        EXPECT_EQ(EditorSheet(context, hook).Caption(), c.caption);
    }
}

TEST_F(EditorSheetTest, SixPagesInOrder) {
    EditorSheet sheet(context, hook);
    const char* tabs[] = {"Formulář", "Menu", "Lookup", "Čárový kód", "Nastavení", "Při startu"};
    const char* names[] = {"FORMDLG", "MENUDLG", "LOOKUPDLG", "BARCODESETTINGDLG", "SETTINGSDLG", "STARTUPDLG"};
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
    sheet.ShowPage(0);
    sheet.Ok();
    EXPECT_TRUE(store.modified);
    EXPECT_EQ(simulatorCalls, 1);
    EXPECT_EQ(std::memcmp(&before, &store.tmpl, sizeof before), 0);
}

TEST_F(EditorSheetTest, OkWritesTheWorkingCopyPrunedAndNormalised) {
    EditorSheet sheet(context, hook);
    sheet.ShowPage(0);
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
    EXPECT_EQ(stored.rowMaxLen[0], 50);
    EXPECT_EQ(stored.rowMinLen[0], 50);
    EXPECT_EQ(stored.rowFixedLenOn[1], 0);
    EXPECT_EQ(stored.rowFixedLen[1], 0);
}

TEST_F(EditorSheetTest, CancelLeavesTheTemplateAndModifiedAlone) {
    Template before = store.tmpl;
    EditorSheet sheet(context, hook);
    for (int i = 0; i < 6; ++i) sheet.ShowPage(i);
    sheet.Forms().Forms()[0].rowType[0] = kRowTypeText;
    sheet.Forms().Forms()[0].nextTarget = 5;
    sheet.Cancel();
    EXPECT_FALSE(store.modified);
    EXPECT_EQ(simulatorCalls, 0);
    EXPECT_EQ(std::memcmp(&before, &store.tmpl, sizeof before), 0);
}

TEST_F(EditorSheetTest, WorkingCopyIsTakenWhenThePageIsFirstShown) {
    EditorSheet sheet(context, hook);
    store.tmpl.forms[0].escTarget = 7;  // e.g. a reader-settings dialog wrote at once before
    sheet.ShowPage(0);
    store.tmpl.forms[0].escTarget = 9;
    sheet.ShowPage(0);  // shown again: the copy is kept
    EXPECT_EQ(sheet.Forms().Forms()[0].escTarget, 7);
    EXPECT_TRUE(sheet.PageShown(0));
    EXPECT_FALSE(sheet.PageShown(1));
}

}  // namespace
}  // namespace zemlix
