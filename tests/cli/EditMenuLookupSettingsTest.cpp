// zemlix-cli edit on the Menu, Lookup and Terminal settings pages, and the
// template it writes as info and simulate see it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cli/CliFixture.h"
#include "model/Template.h"
#include "model/TemplateFile.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

// Builds its starting template through the model code instead of the CLI, so the menu and the
// lookup are left entirely to the script.
class EditMenuLookupSettings : public testing::CliFixture {
protected:
    // A template that starts in menu 1 and whose forms 1 to 3 have a prompt
    // row naming them; the menu itself is left to the script.
    std::string WriteBase() {
        TemplateStore store;
        ResetNewTemplate(store.tmpl);
        // The terminal starts data collection in menu 1, which the script fills in.
        store.tmpl.terminalSettings.startTarget = 1;
        for (int n = 1; n <= 3; ++n) {
            FormRecord& form = store.tmpl.forms[n - 1];
            form.rowType[0] = kRowTypePrompt;
            // sizeof gives the prompt field's capacity, the limit for the UTF-8 text.
            SetTextFieldUtf8(form.rowPrompt[0], sizeof form.rowPrompt[0], "Formulář " + std::to_string(n));
            form.escTarget = 11;
        }
        const std::string path = Path("base.ZMX");
        // A failed write is recorded, but the path is returned anyway.
        EXPECT_TRUE(WriteTemplateFile(store, path, nullptr).ok);
        return path;
    }
    int Edit(const std::string& file, const std::string& script, const std::string& options = "") {
        std::ofstream(Path("script")) << script;
        return Run("edit '" + file + "' --script-file '" + Path("script") + "' " + options);
    }
    bool Has(const std::string& text) const { return out_.find(text) != std::string::npos; }
};

// The script sets menu 1's title and items, lookup 1's separator and field lengths, and the
// password, then closes with ok.
const char* const kScript = R"(
page 2
click 101; type 591 SKLAD
set 501 Příjem; pick 601 1
set 502 Výdej; pick 602 2
set 503 "Inventura zásob"; pick 603 3
page 3
click 312; set 519 59
pick 601 3
set 511 13; set 512 20; set 513 6
click 302
page 5
type 507 Taj-ne123
ok
)";

TEST_F(EditMenuLookupSettings, AMenuALookupAndAPasswordReachInfoAndTheSimulator) {
    const std::string base = WriteBase();
    const std::string out = Path("out.ZMX");
    ASSERT_EQ(Edit(base, kScript, "-o '" + out + "'"), 0) << err_;
    // The '-' in "Taj-ne123" is not allowed in a password; it is dropped with one warning.
    EXPECT_EQ(out_, "message 11201: Chybný znak!!!\n") << "one warning for the one bad character";

    ASSERT_EQ(Run("info '" + out + "'"), 0) << err_;
    EXPECT_TRUE(Has("menu 1: font \"malý\", title \"SKLAD\", esc -> main menu, store name 0, store selection 0, "
                    "pass on 0\n"
                    "  item 1: \"Příjem\" -> form 1\n"
                    "  item 2: \"Výdej\" -> form 2\n"
                    "  item 3: \"Inventura zásob\" -> form 3\n"))
        << out_;
    // Traced: with separator 59 between fields, the offsets are 1, 1+13+1=15 and 15+20+1=36, and
    // the line length is 13+20+6 plus two separators, 41.
    EXPECT_TRUE(Has("lookup 1: line length 41, fields 3, key field 2, delimiter 59, send to PC 1, not found \"Pokračovat\"\n"
                    "  field 1: offset 1, length 13\n"
                    "  field 2: offset 15, length 20\n"
                    "  field 3: offset 36, length 6\n"))
        << out_;
    EXPECT_TRUE(Has(", password set\n")) << out_;
    const std::vector<uint8_t> bytes = Bytes(out);
    // The password's place in the file is taken from the Template layout; nine bytes are compared,
    // including the terminating zero.
    const size_t password = offsetof(Template, terminalSettings) + offsetof(TerminalSettings, password);
    EXPECT_EQ(std::string(bytes.begin() + password, bytes.begin() + password + 9), std::string("Tajne123\0", 9));

    // Data collection starts in menu 1; its third item leads to form 3.
    ASSERT_EQ(Run("simulate '" + out + "' --keys '1'"), 0) << err_;
    EXPECT_TRUE(Has("screen: menu 1")) << out_;
    // The screen is 16 characters wide between the bars, and '>' marks the selected item.
    EXPECT_TRUE(Has("  |SKLAD           |\n> |Příjem          |\n  |Výdej           |\n  |Inventura zásob |\n"))
        << out_;
    ASSERT_EQ(Run("simulate '" + out + "' --keys '1 down down enter'"), 0) << err_;
    EXPECT_TRUE(Has("screen: form 3")) << out_;
    EXPECT_TRUE(Has("|Formulář 3      |")) << out_;
}

// Each case sets values that break a page's rules and checks how --state shows them: 300 in 512
// shows as 0, 44 in 519 shows as ',' in 520, 24 digits are cut to 20, and the password shows as
// one '*' per character.
TEST_F(EditMenuLookupSettings, StateShowsThePagesRules) {
    const struct {
        const char* script;
        std::vector<std::string> lines;
    } cases[] = {
        {"page 3; pick 601 2; click 312; set 519 44; set 512 300",
         {"312 radio enabled 1 \"Oddělovač \"", "401 label enabled - \"Max délka \"", "501 text disabled - \"1\"",
          "509 text disabled - \"0\"", "512 text enabled - \"0\"", "519 text enabled - \"44\"",
          "520 text enabled - \",\""}},
        {"page 2; pick 691 1; set 501 \"fifteen-chars15\"; click 102",
         {"104 check enabled 0 \"Poslat dál\"", "501 text enabled - \"fifteen-chars15\""}},
        {"page 5; pick 601 2; set 501 123456789012345678901234",
         {"501 text enabled - \"12345678901234567890\""}},
        {"page 5; pick 601 2; pick 606 0; type 504 5",
         {"301 radio disabled 1 \"Zůstane zobrazený\"", "501 text enabled - \"\"", "504 text enabled - \"5\"",
          "506 text disabled - \"6\""}},
        // The password is never printed, only its length.
        {"page 5; set 507 Tajne123", {"507 text enabled - \"********\""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Edit("-", c.script, "--state"), 0) << c.script << ": " << err_;
        for (const std::string& line : c.lines) EXPECT_TRUE(Has(line + "\n")) << c.script << "\n" << out_;
    }
}

}  // namespace
}  // namespace zemlix
