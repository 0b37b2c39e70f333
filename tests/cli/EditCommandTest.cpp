// zemlix-cli edit: the editor sheet driven by a script.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cli/CliFixture.h"

namespace zemlix {
namespace {

class EditCommand : public testing::CliFixture {
protected:
    // zemlix-cli edit FILE with the script read from a file, so that no
    // shell quoting gets in the way; `options` follow.
    int Edit(const std::string& file, const std::string& script, const std::string& options = "") {
        std::ofstream(Path("script")) << script;
        return Run("edit '" + file + "' --script-file '" + Path("script") + "' " + options);
    }
    bool Exists(const std::string& name) const { return std::ifstream(Path(name)).good(); }
};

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Edit("-", c.script), 1) << c.script;
        EXPECT_EQ(err_, std::string(c.error) + "\n") << c.script;
    }
}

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
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string out = "out" + std::to_string(++n) + ".ZMX";
        EXPECT_EQ(Edit("-", c.script, "-o '" + Path(out) + "'"), c.exitCode) << c.script << ": " << err_;
        EXPECT_EQ(Exists(out), c.written) << c.script;
        if (c.written) {
            EXPECT_EQ(Bytes(Path(out)).size(), 18942u);
        }
    }
    EXPECT_EQ(Edit("-", "ok"), 1) << "a new template has no file to go to";
    EXPECT_EQ(err_, "zemlix-cli: a new template is saved only with -o OUT.ZMX\n");
}

TEST_F(EditCommand, FilesThatCannotBeUsed) {
    EXPECT_EQ(Edit(Path("missing.ZMX"), "ok"), 2);
    std::ofstream(Path("short.ZMX")) << "T650-1.00 and no more";
    EXPECT_EQ(Edit(Path("short.ZMX"), "ok"), 3);
    EXPECT_EQ(Run("edit - --script-file '" + Path("no-script") + "'"), 2);
    EXPECT_EQ(Run("edit -"), 1) << "a script is required";
    EXPECT_EQ(Edit("-", "cancel; save", "-o '" + Path("no-such-folder/out.ZMX") + "'"), 2);
}

TEST_F(EditCommand, ScriptOnTheCommandLine) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    EXPECT_EQ(Run("edit '" + Path("a.ZMX") + "' --script 'page 2; page 1' --state"), 0) << err_;
    EXPECT_EQ(out_.substr(0, out_.find('\n')), "0 label enabled - \"Formulář\"");
}

}  // namespace
}  // namespace zemlix
