/*
 * Drives the form editor page through a simulated Dialog built from its template. The tests check
 * control layout, the lists' code tables, text limits, enable rules, the sub-dialog buttons and
 * what Apply writes back. Each test seeds the fixture's store template or memory, then calls Open,
 * which builds a fresh FormPage and Dialog. User actions go through Dialog methods, and the page's
 * working forms are read through Forms(). Apply writes the working forms back to the store, prunes
 * row properties and counts itself through the callback given at construction.
 */
#include "editor/FormPage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "editor/EditorFixture.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

// Owns the page and dialog for one test; Open replaces both, so a case loop may reseed the store
// and call it again.
class FormPageTest : public testing::EditorFixture {
protected:
    // The page opened on the Template as it stands.
    Dialog& Open() {
        // The lambda counts Apply calls, so a test can check that the page ran its apply callback
        // exactly once.
        page_ = std::make_unique<FormPage>(context, numberTexts_, [this] { ++applied; });
        // The dialog refers to *page_, which is why dialog_ is declared after page_: members are
        // destroyed in reverse order, so the dialog goes first.
        dialog_ = std::make_unique<Dialog>(FormPageTemplate(), *page_);
        dialog_->Open();
        return *dialog_;
    }
    // Types text at the end of box `id`, one change per character.
    void Type(int id, const std::string& text) {
        // Each step passes the whole new text, so the page's limit check sees one added character
        // at a time; typing "505" sends "5", "50", then "505".
        for (char c : text) dialog_->UserEditsText(id, dialog_->Text(id) + c);
    }
    // Reads the page's working copy, not store.tmpl, so a value is seen as soon as the page takes
    // it.
    FormRecord& Working(int form = 0) { return page_->Forms()[form]; }
    std::string Prompt(int row, int form = 0) {
        // Prompts are fixed byte fields holding Windows-1250 bytes, so the result is compared as
        // raw bytes, not UTF-8.
        return TextFieldBytes(Working(form).rowPrompt[row], sizeof Working(form).rowPrompt[row]);
    }

    // Incremented by the apply callback passed in Open.
    int applied = 0;
    // Declared before page_, so it outlives the page it is handed to in Open.
    std::vector<std::string> numberTexts_ = BuildNumberTexts();
    std::unique_ptr<FormPage> page_;
    std::unique_ptr<Dialog> dialog_;
};

// Row r of the template sits at y = 74 + 21·(r−1), so row 1 is at 74 and row 8 at 221, with seven
// controls per row.
TEST_F(FormPageTest, RowsFollowTheFormulaAndListsHoldTheCodeTables) {
    const DialogTemplate& t = FormPageTemplate();
    EXPECT_EQ(t.caption, "Formulář");
    for (int r = 1; r <= 8; ++r) {
        const int y = 74 + 21 * (r - 1);
        // Bases plus r: 600 type list, 500 prompt, 610 input list, 510 minimum, 520 maximum, 620
        // lookup-field list and 200 the "více..." button.
        const struct {
            int id, x, width;
            ControlKind kind;
        } controls[] = {{600 + r, 32, 55, ControlKind::DropDownList}, {500 + r, 96, 90, ControlKind::TextBox},
                        {610 + r, 195, 45, ControlKind::DropDownList}, {510 + r, 249, 34, ControlKind::TextBox},
                        {520 + r, 297, 34, ControlKind::TextBox},      {620 + r, 343, 45, ControlKind::DropDownList},
                        {200 + r, 397, 34, ControlKind::Button}};
        for (const auto& c : controls) {
            const ControlTemplate* control = t.Find(c.id);
            ASSERT_NE(control, nullptr) << c.id;
            EXPECT_EQ(control->kind, c.kind) << c.id;
            EXPECT_EQ(control->rect.x, c.x) << c.id;
            EXPECT_EQ(control->rect.y, y) << c.id;
            EXPECT_EQ(control->rect.width, c.width) << c.id;
        }
    }
    Dialog& d = Open();
    // Only the size and the two ends are checked: 690 chooses the form, 691 the font, 692 and 693
    // the Esc and next targets, 694 the lookup file and 695 the record action; 601, 618 and 628
    // are row lists.
    const struct {
        int id;
        size_t count;
        const char* first;
        const char* last;
    } lists[] = {
        {690, 10, "formulář 1", "formulář 10"}, {691, 2, "malý ", "velký"},
        {692, 21, "Hlavní", "menu  10"},        {693, 21, "Hlavní", "menu  10"},
        {694, 4, "nic", "3.lookup soubor"},     {695, 6, "uložit", "výstupní zobrazení"},
        {601, 13, "nic", "rozšíření"},          {618, 3, "čtečka", "oba "},
        {628, 25, "nic", "+pole  8"},
    };
    for (const auto& l : lists) {
        const std::vector<std::string>& items = d.State(l.id).items;
        ASSERT_EQ(items.size(), l.count) << l.id;
        EXPECT_EQ(items.front(), l.first) << l.id;
        EXPECT_EQ(items.back(), l.last) << l.id;
    }
    // Target lists run 0 "Hlavní", 1 to 10 forms and 11 to 20 menus, so index 11 is menu 1.
    EXPECT_EQ(d.State(692).items[11], "menu  1");
    // Row 1's lookup-field list (621) has "-pole  1" at index 9, between "nic" and the "+pole"
    // entries.
    EXPECT_EQ(d.State(621).items[9], "-pole  1");
}

// A small font allows 16 prompt characters and a large one 12; a typed character past the limit is
// dropped.
TEST_F(FormPageTest, PromptsAreCutToTheFontsLimit) {
    Dialog& d = Open();
    d.UserSelects(601, kRowTypeText);
    Type(501, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(d.Text(501), "ABCDEFGHIJKLMNOP") << "the 17th character falls off";
    EXPECT_EQ(Prompt(0), "ABCDEFGHIJKLMNOP");

    // A font change limits what is typed from now on; the stored prompt keeps
    // its length until the form is shown again.
    d.UserSelects(691, 1);
    // The large font is already chosen, but row 1's stored prompt is not cut yet.
    EXPECT_EQ(Prompt(0), "ABCDEFGHIJKLMNOP");
    d.UserSelects(602, kRowTypeText);
    // Row 2, typed after the font change, already stops at 12.
    Type(502, "1234567890123");
    EXPECT_EQ(d.Text(502), "123456789012");
    // Leaving form 1 and coming back shows it again, and that is when its 16-character prompt is
    // cut to 12 in both the box and the record.
    d.UserSelects(690, 1);
    d.UserSelects(690, 0);
    EXPECT_EQ(d.Text(501), "ABCDEFGHIJKL");
    EXPECT_EQ(Prompt(0), "ABCDEFGHIJKL");
    // Czech letters count as one character each.
    d.UserEditsText(503, "Příliš žluťoučký");
    // The limit counts characters, not UTF-8 bytes: "Příliš žluťo" is 12 characters.
    EXPECT_EQ(d.Text(503), "Příliš žluťo");
}

// The minimum (511 + r) and maximum (521 + r) boxes take 0 to 50. Anything larger is refused with
// a tip and the box keeps its text. Non-digits store 0 and show "0", while an empty box stays
// empty and stores 0.
TEST_F(FormPageTest, LengthBoxes) {
    Dialog& d = Open();
    // Row 1 is made a text row first so that its length boxes are enabled.
    d.UserSelects(601, kRowTypeText);
    Working().rowMinLen[0] = 7;
    struct Case {
        int id;
        const char* typed;  // replaces the box's text
        const char* shown;
        int stored;         // the field afterwards
        bool refused;       // above 50: the change is refused, the box keeps its text
    };
    const Case cases[] = {
        {521, "30", "30", 30, false},
        {521, "60", "30", 30, true},
        {521, "50", "50", 50, false},
        {511, "12a", "0", 0, false},
        {511, "", "", 0, false},
        {511, "007", "007", 7, false},
        {511, "99999999999999", "007", 7, true},
    };
    for (const Case& c : cases) {
        // Refusals are counted per box, so the check is relative to the count before this edit.
        const int refusals = d.State(c.id).refusals;
        d.UserEditsText(c.id, c.typed);
        EXPECT_EQ(d.Text(c.id), c.shown) << c.typed;
        // Box 521 is row 1's maximum and 511 its minimum.
        EXPECT_EQ(c.id == 521 ? Working().rowMaxLen[0] : Working().rowMinLen[0], c.stored) << c.typed;
        // A typed value never leaves the box marked, even after a refusal.
        EXPECT_FALSE(d.Marked(c.id)) << c.typed;
        EXPECT_EQ(d.State(c.id).refusals, refusals + (c.refused ? 1 : 0)) << c.typed;
        if (c.refused) {
            EXPECT_EQ(d.State(c.id).refusalTip, "Nejvýše 50");
        }
    }
    // Typed key by key, the keystroke that would pass 50 is the one refused.
    d.UserEditsText(521, "");
    // The third keystroke turns "50" into "505", which passes 50 and is refused, so "50" stays.
    Type(521, "505");
    EXPECT_EQ(d.Text(521), "50");
    EXPECT_EQ(Working().rowMaxLen[0], 50);
}

// Characters Windows-1250 lacks are shown as the '?' the prompt stores.
TEST_F(FormPageTest, APromptShowsWhatItStores) {
    Dialog& d = Open();
    d.UserSelects(601, kRowTypeText);
    // "ñ" has no Windows-1250 code and becomes '?' in both the box and the field, while "€" is
    // kept.
    d.UserEditsText(501, "Mañana €5");
    EXPECT_EQ(d.Text(501), "Ma?ana €5");
    // The literal is split so that the hex escape ends before the '5'.
    EXPECT_EQ(Prompt(0), "Ma?ana \x80" "5");
}

// Form 2 is seeded with values the page corrects when the form is shown: lengths on a binary row,
// a maximum above 50 and a prompt too long for the large font.
TEST_F(FormPageTest, ShowingAFormStoresWhatItsBoxesShow) {
    FormRecord& stored = store.tmpl.forms[1];
    stored.rowType[0] = kRowTypeBinary;
    stored.rowMinLen[0] = 4;
    stored.rowMaxLen[0] = 20;
    stored.rowType[1] = kRowTypeText;
    stored.rowMaxLen[1] = 70;
    stored.fontSize = 1;
    SetTextFieldUtf8(stored.rowPrompt[1], 21, "sixteen chars ok");
    Dialog& d = Open();
    d.UserSelects(690, 1);
    // The binary row's record gets lengths 1, yet its maximum box still shows the 20 it held and
    // is marked.
    EXPECT_EQ(Working(1).rowMinLen[0], 1) << "a binary row's lengths are 1";
    EXPECT_EQ(Working(1).rowMaxLen[0], 1);
    EXPECT_EQ(d.Text(521), "20");
    EXPECT_TRUE(d.Marked(521));
    EXPECT_EQ(Working(1).rowMaxLen[1], 70) << "a length above 50 stays as it was";
    // The out-of-range 70 is kept but its box 522 is marked.
    EXPECT_TRUE(d.Marked(522));
    // "sixteen chars ok" has 16 characters, and the large font's limit of 12 leaves "sixteen
    // char".
    EXPECT_EQ(Prompt(1, 1), "sixteen char");
    EXPECT_FALSE(d.Enabled(601 + 4)) << "rows 5 to 8 of a large form";
}

// For each type, the row's controls are enabled as the table says. Rows 1 and 6 behave alike while
// the font is small.
TEST_F(FormPageTest, RowEnableRuleByType) {
    // prompt, "více...", input, lookup field, minimum and maximum
    const struct {
        uint8_t type;
        bool prompt, more, input, lookup, lengths;
    } cases[] = {
        {0, false, false, false, false, false}, {1, true, true, true, true, true},
        {5, true, true, true, true, true},      {6, true, true, true, true, false},
        {7, true, true, false, true, false},    {8, true, true, false, false, false},
        {9, true, false, false, false, false},  {11, true, false, false, false, false},
        {12, false, false, false, false, false},
    };
    Dialog& d = Open();
    for (const auto& c : cases) {
        // Row 6 is tried too, to show the type rule also holds on a row the large font removes.
        for (int r : {1, 6}) {
            d.UserSelects(600 + r, c.type);
            EXPECT_TRUE(d.Enabled(600 + r));
            EXPECT_EQ(d.Enabled(500 + r), c.prompt) << int(c.type);
            EXPECT_EQ(d.Enabled(200 + r), c.more) << int(c.type);
            EXPECT_EQ(d.Enabled(610 + r), c.input) << int(c.type);
            EXPECT_EQ(d.Enabled(620 + r), c.lookup) << int(c.type);
            EXPECT_EQ(d.Enabled(510 + r), c.lengths) << int(c.type);
            EXPECT_EQ(d.Enabled(520 + r), c.lengths) << int(c.type);
        }
    }
    // A large font takes rows 5 to 8 away whatever their types; a small one
    // gives them back.
    d.UserSelects(691, 1);
    // All seven controls of row 6 are disabled under the large font, its type list included.
    for (int id : {606, 506, 616, 516, 526, 626, 206}) EXPECT_FALSE(d.Enabled(id)) << id;
    EXPECT_TRUE(d.Enabled(601));
    // With the small font again, row 6 follows its last type from the loop, 12, whose prompt is
    // disabled.
    d.UserSelects(691, 0);
    EXPECT_TRUE(d.Enabled(606));
    EXPECT_FALSE(d.Enabled(506)) << "row 6 is an extension row";
}

// Whether a type change clears the row's fixed length, prefix, input mark, init flag and
// remembered mark depends on the ordered pair. For example, 3 to 7 keeps them but 7 to 3 clears
// them, and choosing the same type keeps them.
TEST_F(FormPageTest, TypeChangeClearsFieldPropertiesOnlyOnARealChange) {
    const struct {
        uint8_t from, to;
        bool cleared;
    } cases[] = {
        {1, 0, true},  {3, 7, false}, {6, 1, false}, {2, 9, true},  {7, 3, true}, {7, 0, true},
        {7, 12, false}, {9, 7, true}, {10, 11, true}, {7, 7, false}, {9, 9, false},
    };
    for (const auto& c : cases) {
        // Store and memory are reseeded and the page reopened on each case, so one case leaves
        // nothing for the next.
        FormRecord& f = store.tmpl.forms[0];
        f.rowType[2] = c.from;
        f.rowFixedLenOn[2] = 1;
        f.rowFixedLen[2] = 8;
        f.rowPrefixOn[2] = 1;
        f.rowPrefix[2][0] = 'P';
        f.rowInputMark[2] = '_';
        f.rowInitOn[2] = 1;
        // The remembered mark flag is indexed by form, then row, and is cleared together with the
        // record fields.
        memory.inputMarkOn[0][2] = true;
        Dialog& d = Open();
        d.UserSelects(603, c.to);
        const FormRecord& w = Working();
        EXPECT_EQ(w.rowType[2], c.to);
        EXPECT_EQ(w.rowFixedLenOn[2] == 0, c.cleared) << int(c.from) << " -> " << int(c.to);
        EXPECT_EQ(w.rowFixedLen[2] == 0, c.cleared);
        EXPECT_EQ(w.rowPrefix[2][0] == 0, c.cleared);
        EXPECT_EQ(w.rowInputMark[2] == 0, c.cleared);
        EXPECT_EQ(w.rowInitOn[2] == 0, c.cleared);
        EXPECT_EQ(memory.inputMarkOn[0][2], !c.cleared);
    }
}

// After switching to form 5, each list writes its chosen index straight into that form's working
// record.
TEST_F(FormPageTest, ListsStoreEveryActivityInTheCurrentForm) {
    Dialog& d = Open();
    d.UserSelects(690, 4);
    const struct {
        int id, index;
        // Pointers into the working copy, read after each selection.
        const uint8_t* field;
    } cases[] = {{692, 13, &Working(4).escTarget},    {693, 20, &Working(4).nextTarget},
                 {694, 2, &Working(4).lookupFile},    {695, 5, &Working(4).recordAction},
                 {613, 1, &Working(4).rowInput[2]},   {628, 24, &Working(4).rowLookupField[7]}};
    for (const auto& c : cases) {
        d.UserSelects(c.id, c.index);
        EXPECT_EQ(*c.field, c.index) << c.id;
    }
    EXPECT_EQ(Working(0).escTarget, 0) << "form 1 untouched";
}

// Buttons 200 + r open a sub-dialog for row r of the current form. The runner plays the queued
// actions, one per dialog, and records each dialog's name.
TEST_F(FormPageTest, ButtonsOpenTheDialogsOnTheCurrentFormAndRow) {
    store.tmpl.forms[2].rowType[3] = kRowTypeLookup;
    store.tmpl.forms[2].rowType[5] = kRowTypeInteger;
    Dialog& d = Open();
    d.UserSelects(690, 2);
    std::vector<std::string> rows;
    // Each sub-dialog shows the 1-based form and row in boxes 401 and 402; "3/4" is form index 2,
    // row index 3.
    auto look = [&](Dialog& dialog) {
        rows.push_back(dialog.Text(401) + "/" + dialog.Text(402));
        dialog.UserClicks(kCancelId);
    };
    runner.dialogActions = {look, look, [](Dialog& dialog) { dialog.UserClicks(kOkId); }};
    // Row 4 of form 3 is a lookup row, so it opens the lookup dialog, and memory keeps its
    // zero-based row 3.
    d.UserClicks(204);
    EXPECT_EQ(memory.dialogRow, 3);
    // Row 6 is an integer row and opens the general dialog.
    d.UserClicks(206);
    // Button 210 opens the date and time stamp dialog, which is accepted, and leaves the
    // remembered row at 5.
    d.UserClicks(210);
    EXPECT_EQ(runner.dialogsRun, (std::vector<std::string>{"LOOKUPADVANCEDLG", "ADVANCEDLG", "DATETIMESTAMPDLG"}));
    EXPECT_EQ(rows, (std::vector<std::string>{"3/4", "3/6"}));
    EXPECT_EQ(memory.dialogRow, 5) << "kept for the next opening of the editor";
}

// Reset (211) puts every form back to defaults and shows form 1; Apply then stores them.
TEST_F(FormPageTest, ResetGivesDefaultsLeadingToFormOne) {
    store.tmpl.forms[3].rowType[0] = kRowTypeText;
    store.tmpl.forms[0].fontSize = 1;
    memory.dialogRow = 4;
    memory.inputMarkOn[3][0] = true;
    Dialog& d = Open();
    d.UserSelects(690, 3);
    d.UserClicks(211);
    EXPECT_EQ(page_->CurrentForm(), 0);
    EXPECT_EQ(d.Value(690), 0);
    // The default next target 1 is "formulář 1" in the target list.
    EXPECT_EQ(d.Value(693), 1);
    EXPECT_TRUE(d.Enabled(608)) << "form 1 is small again";
    page_->Apply();
    for (const FormRecord& f : store.tmpl.forms) {
        EXPECT_EQ(f.nextTarget, 1);
        for (uint8_t type : f.rowType) EXPECT_EQ(type, kRowTypeNone);
    }
    // Reset leaves the remembered dialog row alone.
    EXPECT_EQ(memory.dialogRow, 4);
    EXPECT_FALSE(memory.inputMarkOn[3][0]) << "pruned with its row at apply";
}

// Apply clears fixed length and suffix from lookup rows unless the row's init flag is on. Row 1
// has the flag off and is pruned; row 2 has it on and keeps its values.
TEST_F(FormPageTest, ApplyPrunesAndKeepsLookupRowsThatStoreTheirFields) {
    FormRecord& f = store.tmpl.forms[0];
    for (int r : {0, 1}) {
        f.rowType[r] = kRowTypeLookup;
        f.rowFixedLenOn[r] = 1;
        f.rowSuffixOn[r] = 1;
        f.rowSuffix[r][0] = 0x0D;
    }
    f.rowInitOn[1] = 1;
    Open();
    page_->Apply();
    EXPECT_EQ(store.tmpl.forms[0].rowFixedLenOn[0], 0);
    EXPECT_EQ(store.tmpl.forms[0].rowSuffix[0][0], 0);
    EXPECT_EQ(store.tmpl.forms[0].rowFixedLenOn[1], 1);
    EXPECT_EQ(store.tmpl.forms[0].rowSuffix[1][0], 0x0D);
    // The callback from Open runs once for the one Apply.
    EXPECT_EQ(applied, 1);
}

}  // namespace
}  // namespace zemlix
