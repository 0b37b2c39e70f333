/*
 * Drives Dialog through a toy DialogProcedure and a four-control template. The tests check what
 * Open fills in, which user events reach the procedure before and after End, and how a mark and
 * its tip are stored. They also check that a text rule which keeps rewriting its own box is
 * stopped. Each test builds its own Dialog from ToyTemplate, adds a change listener where reports
 * are counted, and calls Open before any user event.
 */
#include "base/Dialog.h"

#include <gtest/gtest.h>

namespace zemlix {
namespace {

// A procedure whose text rule upper-cases box 501 and counts its runs, and
// whose box 502 rewrites itself on every change (a rule that never settles).
class ToyProcedure : public DialogProcedure {
public:
    // Counts runs of the upper-casing rule, which handles every box other than 502.
    int ruleRuns = 0;
    // Counts runs of box 502's rule; the last test expects exactly 8.
    int runawayRuns = 0;
    std::vector<int> activity;

    void OnOpen(Dialog& dialog) override {
        dialog.SetText(501, "ab");
        dialog.SetEnabled(601, false);
    }
    void OnTextChanged(Dialog& dialog, int id) override {
        if (id == 502) {
            ++runawayRuns;
            // Every run appends one more "x", so the text never stops changing and this rule would
            // call itself forever unless Dialog cuts it off.
            dialog.SetText(502, dialog.Text(502) + "x");
            return;
        }
        ++ruleRuns;
        std::string upper = dialog.Text(id);
        for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        // Setting the text only when it differs lets the rule settle: "ab" becomes "AB" on the
        // first run, and the second run finds nothing to change.
        if (upper != dialog.Text(id)) dialog.SetText(id, upper);
    }
    void OnListActivity(Dialog& dialog, int id) override { activity.push_back(dialog.Value(id)); }
    void OnClick(Dialog& dialog, int id) override {
        if (id == kOkId) dialog.End(7);
    }
    // Cells and keys are recorded as text, so one vector comparison checks their id, column, row
    // and key values together.
    void OnCell(Dialog&, int id, int column, int row) override {
        events.push_back("cell " + std::to_string(id) + " " + std::to_string(column) + "," + std::to_string(row));
    }
    void OnKey(Dialog&, int id, DialogKey key) override {
        events.push_back("key " + std::to_string(id) + " " + std::to_string(static_cast<int>(key)));
    }
    std::vector<std::string> events;
};

// The template holds two text boxes (501, 502), a drop-down list 601 whose items come from message
// numbers, and the default OK button.
DialogTemplate ToyTemplate() {
    DialogTemplate t;
    t.name = "TOYDLG";
    t.caption = "Toy";
    ControlTemplate box;
    box.id = 501;
    box.kind = ControlKind::TextBox;
    t.controls.push_back(box);
    // The same ControlTemplate is pushed again with only its id changed, so 502 is also a TextBox.
    box.id = 502;
    t.controls.push_back(box);
    ControlTemplate list;
    list.id = 601;
    list.kind = ControlKind::DropDownList;
    list.itemTexts = {11504, 11505};
    t.controls.push_back(list);
    ControlTemplate ok;
    ok.id = kOkId;
    ok.kind = ControlKind::DefaultButton;
    ok.text = "OK";
    t.controls.push_back(ok);
    return t;
}

TEST(Dialog, OpenFillsListsAndRunsTheRulesOfFilledBoxes) {
    const DialogTemplate t = ToyTemplate();
    ToyProcedure procedure;
    Dialog dialog(t, procedure);
    std::vector<int> changed;
    dialog.SetChangeListener([&](int id) { changed.push_back(id); });
    dialog.Open();
    EXPECT_EQ(dialog.State(601).items, (std::vector<std::string>{"malý ", "velký"}));
    // A value of -1 means no item is chosen after Open, even though the list has items.
    EXPECT_EQ(dialog.Value(601), -1);
    EXPECT_FALSE(dialog.Enabled(601));
    EXPECT_EQ(dialog.Text(kOkId), "OK");
    // Filling "ab" ran the rule, which rewrote it to "AB" and ran again.
    EXPECT_EQ(dialog.Text(501), "AB");
    EXPECT_EQ(procedure.ruleRuns, 2);
    // The two 501 reports are the "ab" fill and the rule's "AB" rewrite. The 601 reports come
    // before and after them, and the last one follows OnOpen's SetEnabled.
    EXPECT_EQ(changed, (std::vector<int>{601, 501, 501, 601}));
}

TEST(Dialog, UserEventsReachTheProcedureUntilTheDialogEnds) {
    const DialogTemplate t = ToyTemplate();
    ToyProcedure procedure;
    Dialog dialog(t, procedure);
    dialog.Open();
    dialog.UserEditsText(501, "q");
    EXPECT_EQ(dialog.Text(501), "Q");
    dialog.UserSelects(601, 1);
    // Choosing the same item twice is reported twice to OnListActivity, so activity records 1
    // twice.
    dialog.UserSelects(601, 1);  // activity without a change still reaches the rule
    EXPECT_EQ(procedure.activity, (std::vector<int>{1, 1}));
    // Control 401 is not in the template, yet cell and key events still reach the procedure, and
    // row -1 is passed on unchanged.
    dialog.UserPicksCell(401, 3, -1);
    dialog.UserPressesKey(401, DialogKey::Backspace);
    dialog.UserClicks(kOkId);
    EXPECT_TRUE(dialog.Ended());
    EXPECT_EQ(dialog.Result(), 7);
    // Once the dialog has ended, events are no longer delivered: activity keeps its two entries
    // and events keeps only the two recorded earlier.
    dialog.UserSelects(601, 0);
    dialog.UserPicksCell(401, 1, 1);
    EXPECT_EQ(procedure.activity.size(), 2u);
    EXPECT_EQ(procedure.events, (std::vector<std::string>{"cell 401 3,-1", "key 401 0"}));
}

TEST(Dialog, AMarkCarriesItsTipOnlyWhileSet) {
    const DialogTemplate t = ToyTemplate();
    ToyProcedure procedure;
    Dialog dialog(t, procedure);
    dialog.Open();
    std::vector<int> changed;
    dialog.SetChangeListener([&](int id) { changed.push_back(id); });
    dialog.SetMarked(501, true, "stored: 20");
    // Setting the same mark with the same tip again sends no report, so changed ends with one 501
    // for each real change.
    dialog.SetMarked(501, true, "stored: 20");  // no change, no report
    EXPECT_TRUE(dialog.Marked(501));
    EXPECT_EQ(dialog.State(501).tip, "stored: 20");
    // Clearing the mark also clears the tip; the tip passed with false is not stored.
    dialog.SetMarked(501, false, "ignored");
    EXPECT_FALSE(dialog.Marked(501));
    EXPECT_EQ(dialog.State(501).tip, "");
    EXPECT_EQ(changed, (std::vector<int>{501, 501}));
}

TEST(Dialog, ARuleThatNeverSettlesIsCutOff) {
    const DialogTemplate t = ToyTemplate();
    ToyProcedure procedure;
    Dialog dialog(t, procedure);
    dialog.Open();
    dialog.UserEditsText(502, "a");
    // The self-rewriting rule is allowed eight runs in all before Dialog stops calling it.
    EXPECT_EQ(procedure.runawayRuns, 8);
}

}  // namespace
}  // namespace zemlix
