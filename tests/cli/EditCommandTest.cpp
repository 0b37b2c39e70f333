// zemlix-cli edit: the editor sheet driven by a script.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cli/CliFixture.h"

namespace zemlix {
namespace {

// Adds two helpers: running edit with a script taken from a file, and checking whether a file
// exists in the test folder.
class EditCommand : public testing::CliFixture {
protected:
    // zemlix-cli edit FILE with the script read from a file, so that no
    // shell quoting gets in the way; `options` follow.
    int Edit(const std::string& file, const std::string& script, const std::string& options = "") {
        // The temporary stream is flushed and closed at the end of this statement, before
        // zemlix-cli reads the file.
        std::ofstream(Path("script")) << script;
        // `options` is appended unquoted, so callers quote any path in it.
        return Run("edit '" + file + "' --script-file '" + Path("script") + "' " + options);
    }
    bool Exists(const std::string& name) const { return std::ifstream(Path(name)).good(); }
};

// Each case fails with exit code 1 and stderr of exactly "step N: message", without the
// "zemlix-cli:" prefix. Steps are split by ';' and newlines, and comment lines and empty steps are
// not counted: in the second case "page 2" is step 1 and "page 9" is step 2.
TEST_F(EditCommand, AFailingStepStopsTheScriptWithItsNumber) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"bogus", "step 1: unknown step bogus"},
        {"page 2\n# a comment; not a step\n\n  ;; page 9", "step 2: there is no page 9"},
        {"ok; page 2", "step 2: the editor sheet is not open"},
        {"ok\nclick 201", "step 2: no dialog is open"},
        {"edit", "step 1: the editor sheet is already open"},
        {"click 7", "step 1: no control 7 in FORMDLG"},
        {"page 3; type 1 \"x", "step 2: a quoted text without its closing quote"},
        {"page a\"b\"", "step 1: a quote inside a word"},
        {"pick", "step 1: pick needs a control number"},
        {"file", "step 1: usage: file PATH|cancel"},
        {"click 201", "step 1: control 201 is disabled"},
        {"type 601 x", "step 1: type does not fit control 601, a list"},
        {"click 521", "step 1: control 521 is disabled"},
        {"pick 601 13", "step 1: list 601 has no entry 13 (it has 13)"},
        {"pick 601 1; key 601 bs", "step 2: key does not fit control 601, a list"},
        {"pick 601 1; key 501 left", "step 2: a text box takes only key bs"},
        {"cell 2 0", "step 1: no grid in FORMDLG"},
        {"pick 601 1; click 201; ok", "step 3: a dialog is open above the sheet"},
        {"pick 601 1; click 201; click 103; click 503; cell 16 0", "step 5: the grid has no cell 16 0"},
        {"pick 601 1; click 201; click 503", "step 3: control 503 is disabled"},
    };
    // "-" starts from a new template, in which controls such as 201 and 521 begin disabled.
    for (const auto& c : cases) {
        EXPECT_EQ(Edit("-", c.script), 1) << c.script;
        EXPECT_EQ(err_, std::string(c.error) + "\n") << c.script;
    }
}

// A file appears only after ok or save. A script may end with the sheet open when nothing differs
// from the start, as after picking 1 and then 0 again.
TEST_F(EditCommand, WritesOnlyAfterOkOrSave) {
    const struct {
        const char* script;
        bool written;
        int exitCode;
    } cases[] = {
        {"", false, 0},
        {"page 3", false, 0},
        {"ok", true, 0},
        {"cancel", false, 0},
        {"cancel; edit; ok", true, 0},
        {"ok; edit; cancel", false, 0},
        {"cancel; save", true, 0},
        {"save; bogus", true, 1},  // a failing step leaves what an earlier save wrote
        {"pick 601 1; pick 601 0", false, 0},  // changed back: nothing to write
        {"pick 601 1; cancel", false, 0},
        {"pick 601 1; save; cancel", true, 0},
    };
    // Each case writes to its own numbered file, so an earlier case's output cannot make a later
    // one look written.
    int n = 0;
    for (const auto& c : cases) {
        const std::string out = "out" + std::to_string(++n) + ".ZMX";
        EXPECT_EQ(Edit("-", c.script, "-o '" + Path(out) + "'"), c.exitCode) << c.script << ": " << err_;
        EXPECT_EQ(Exists(out), c.written) << c.script;
        if (c.written) {
            EXPECT_EQ(Bytes(Path(out)).size(), 18942u);
        }
    }
    // A new template with no -o has nowhere to be saved, so ok fails.
    EXPECT_EQ(Edit("-", "ok"), 1) << "a new template has no file to go to";
    EXPECT_EQ(err_, "zemlix-cli: a new template is saved only with -o OUT.ZMX\n");
}

// Each script ends with a change not yet written: exit 1 with the same message, while the file
// holds only what an earlier ok or save wrote, if any.
TEST_F(EditCommand, ChangesLeftUnwrittenAtTheEndAreAnError) {
    const struct {
        const char* script;
        bool written;
    } cases[] = {
        {"pick 601 1", false},                                  // the sheet left open
        {"pick 601 1; ok; edit; pick 601 2", true},             // the first ok is written, the rest is not
        {"pick 601 1; ok; edit; pick 601 2; cancel", false},  // the last closing decides
        {"page 4; click 201; click 101", false},                // a dialog left open with a change
        {"page 4; click 201; click 101; click 1; cancel", false},  // the reader's dialogs write at once
        {"pick 601 1; save; pick 601 2", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string out = "out" + std::to_string(++n) + ".ZMX";
        EXPECT_EQ(Edit("-", c.script, "-o '" + Path(out) + "'"), 1);
        EXPECT_EQ(err_, "zemlix-cli: the script changed the template but ends without ok or save: "
                        "the changes are not written\n");
        EXPECT_EQ(Exists(out), c.written);
    }
    // The same left open for --state is an inspection: the state is what it asked for.
    EXPECT_EQ(Edit("-", "pick 601 1", "--state"), 0) << err_;
}

// Exit code 2 for a file or folder that cannot be reached (the template, the script file, or the
// output's folder); 3 for a file too short to be a template; 1 when no script is given.
TEST_F(EditCommand, FilesThatCannotBeUsed) {
    EXPECT_EQ(Edit(Path("missing.ZMX"), "ok"), 2);
    std::ofstream(Path("short.ZMX")) << "T650-1.00 and no more";
    EXPECT_EQ(Edit(Path("short.ZMX"), "ok"), 3);
    EXPECT_EQ(Run("edit - --script-file '" + Path("no-script") + "'"), 2);
    EXPECT_EQ(Run("edit -"), 1) << "a script is required";
    EXPECT_EQ(Edit("-", "cancel; save", "-o '" + Path("no-such-folder/out.ZMX") + "'"), 2);
}

// The first line of --state is control 0, the label that names the page shown.
TEST_F(EditCommand, ScriptOnTheCommandLine) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    EXPECT_EQ(Run("edit '" + Path("a.ZMX") + "' --script 'page 2; page 1' --state"), 0) << err_;
    EXPECT_EQ(out_.substr(0, out_.find('\n')), "0 label enabled - \"Formulář\"");
}

// --state prints the topmost dialog only, one line per control: number, kind, enabled or disabled,
// value and text. The script ends in the grid dialog; after "click 1" the properties dialog is on
// top, and after "click 2" the sheet.
TEST_F(EditCommand, StepsActOnTheTopmostDialogAndStateShowsIt) {
    const std::string script =
        "pick 601 1; type 501 abc; key 501 bs; type 521 60\n"
        "click 201; click 102; type 502 \"1234567890\\\"\"; click 105; click 105\n"
        "click 103; click 503; cell 3 0; key 402 bs; cell 4 1; cell -1 2; cell 1 1; cell 0 9";
    ASSERT_EQ(Edit("-", script, "--state"), 0) << err_;
    // A backslash lets a quote into a quoted text; of the 11 typed characters, box 502 keeps the
    // first nine.
    EXPECT_EQ(out_, "0 label enabled - \"Řízení mřížky\"\n"
                    "1 button enabled - \"OK\"\n"
                    "2 button enabled - \"Storno\"\n"
                    "201 button enabled - \"Vyčistit\"\n"
                    "401 custom enabled - \"HT\"\n"
                    "402 custom enabled - \"[A][HT]\"\n");
    ASSERT_EQ(Edit("-", script + "; click 1", "--state"), 0) << err_;
    const char* lines[] = {
        "0 label enabled - \"Vlastnosti\"\n",
        "102 check enabled 1 \"Inicializační hodnota\"\n",
        "105 check enabled 0 \"Ukázat vstupní značku\"\n",
        "402 label enabled - \"1\"\n",
        "502 text enabled - \"123456789\"\n",
        "503 text enabled - \"[A][HT]\"\n",
        "505 text disabled - \"\"\n",
        "601 list disabled 0 \"Zarovnání vlevo (vypl. mezerami)\"\n",
    };
    // Clicking 105 twice leaves it at 0, and clicking 102 once leaves it at 1.
    for (const char* line : lines) EXPECT_NE(out_.find(line), std::string::npos) << line << out_;
    ASSERT_EQ(Edit("-", script + "; click 1; click 2", "--state"), 0) << err_;
    // The sheet keeps its own edits: "abc" with one backspace is "ab", and the 60 typed into 521
    // shows as 50.
    for (const char* line : {"501 text enabled - \"ab\"\n", "521 text enabled - \"50\"\n",
                             "601 list enabled 1 \"text\"\n", "690 list enabled 0 \"formulář 1\"\n"})
        EXPECT_NE(out_.find(line), std::string::npos) << line << out_;
}

// A character Windows-1250 lacks is stored as '?', and the box shows it so.
TEST_F(EditCommand, ABoxShowsTheCharactersItStores) {
    ASSERT_EQ(Edit("-", "pick 601 1; set 501 Mañana", "--state"), 0) << err_;
    EXPECT_NE(out_.find("501 text enabled - \"Ma?ana\"\n"), std::string::npos) << out_;
}

// Cancel after a change answers the discard question with Yes.
TEST_F(EditCommand, CancelAfterAChangeDiscardsIt) {
    ASSERT_EQ(Edit("-", "pick 601 1; cancel", "--state"), 0) << err_;
    // A message goes to stdout as "message NUMBER: text", and the run still exits 0.
    EXPECT_NE(out_.find("message 12400: Zahodit provedené změny?\n"), std::string::npos) << out_;
}

TEST_F(EditCommand, MessagesArePrintedWithTheirNumberAndAnswered) {
    std::string script = "pick 601 1; click 201; click 103; click 503";
    // Cells 4 0 to 4 10 and then 5 0 are twelve picks; the box holds ten entries, so the 11th and
    // 12th each print the warning.
    for (int i = 0; i < 11; ++i) script += "; cell 4 " + std::to_string(i);
    script += "; cell 5 0; click 1";
    ASSERT_EQ(Edit("-", script, "--state"), 0) << err_;
    // Messages come before the state lines.
    EXPECT_EQ(out_.substr(0, out_.find("0 label")),
              "message 11202: Příliš mnoho znaků!!!\nmessage 11202: Příliš mnoho znaků!!!\n");
    EXPECT_NE(out_.find("503 text enabled - \"[@][A][B][C][D][E][F][G][H][I]\""), std::string::npos) << out_;
}

// A new template gets a form with a text row, a number row and a lookup row
// whose prefix is picked in the grid; info and the simulator show it.
TEST_F(EditCommand, RoundTripThroughInfoAndTheSimulator) {
    // Indented lines and a comment line are allowed; "click 203" opens a dialog for row 3, which
    // the first "click 1" closes from the grid and the second from the dialog.
    const std::string script = R"(# form 1
pick 601 1; type 501 "Kód:"; set 511 2; set 521 8; pick 611 1
pick 602 2; type 502 "Ks:"; set 522 3
pick 603 7; type 503 Cena; pick 623 1
click 203
  click 101; click 103; click 102; set 502 6; pick 602 1
  click 503; cell 2 0; cell 4 1; cell 0 9; click 1
  click 1
click 210; pick 601 2; click 1
ok)";
    ASSERT_EQ(Edit("-", script, "-o '" + Path("sklad.ZMX") + "'"), 0) << err_;
    // Nothing on stdout: the script raised no message.
    EXPECT_EQ(out_, "");
    ASSERT_EQ(Run("info '" + Path("sklad.ZMX") + "'"), 0) << err_;
    const char* lines[] = {
        "form 1: font \"malý\", esc -> main menu, next -> form 1, record action \"uložit\", lookup file \"nic\", "
        "stamp \"přidat na spodek záznamu\"\n",
        "  stamp: split 1, Formát datumu : YYYY/MM/DD, Formát času : HH:MM:SS\n",
        "  row 1: type \"text\", prompt \"Kód:\", input \"klávesnice\", length 2..8, lookup field \"nic\"\n",
        "  row 2: type \"celé číslo\", prompt \"Ks:\", input \"oba\", length 0..3, lookup field \"nic\"\n",
        "  row 3: type \"lookup\", prompt \"Cena\", input \"oba\", length 0..50, lookup field \"pole  1\"\n",
        "    fixed length 1 6 justify \"Zarovnání vpravo (vypl. mezerami)\", initial value 1 \"\", prefix 1 \"[SP][A][HT]\", suffix 0 \"\", "
        "input mark 0, partial 0 0..20, lead code 0 \"\", auto-enter \"Sken+Enter\"\n",
    };
    for (const char* line : lines) EXPECT_NE(out_.find(line), std::string::npos) << line << out_;
    // Enter in the simulator shows all three prompts on the screen.
    ASSERT_EQ(Run("simulate '" + Path("sklad.ZMX") + "' --keys 'enter'"), 0) << err_;
    EXPECT_NE(out_.find("Kód:"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Ks:"), std::string::npos) << out_;
    EXPECT_NE(out_.find("Cena"), std::string::npos) << out_;
}

}  // namespace
}  // namespace zemlix
