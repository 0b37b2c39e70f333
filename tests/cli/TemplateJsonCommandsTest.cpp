// zemlix-cli export, import, diff and validate, run as a script (or git) would.
#include <fstream>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "model/TemplateJson.h"

namespace zemlix {
namespace {

class TemplateJsonCommands : public testing::CliFixture {
protected:
    void Write(const std::string& name, const std::string& text) {
        // Binary mode writes the text byte for byte, with no line-end changes.
        std::ofstream(Path(name), std::ios::binary) << text;
    }
};

TEST_F(TemplateJsonCommands, ExportAndImportGiveBackTheFile) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    ASSERT_EQ(Run("export '" + Path("a.ZMX") + "'"), 0) << err_;
    const std::string json = out_;
    ASSERT_EQ(Run("export '" + Path("a.ZMX") + "' -o '" + Path("a.json") + "'"), 0) << err_;
    // Export without -o prints JSON; with -o it writes the same text to the file.
    EXPECT_EQ(Text(Path("a.json")), json);
    // Import of that JSON must rebuild the file byte for byte, whether written with -o or sent to
    // standard output.
    EXPECT_EQ(Run("import '" + Path("a.json") + "' -o '" + Path("b.ZMX") + "'"), 0) << err_;
    EXPECT_EQ(Bytes(Path("b.ZMX")), Bytes(Path("a.ZMX")));
    EXPECT_EQ(Run("import '" + Path("a.json") + "'"), 0) << err_;
    EXPECT_EQ(std::vector<uint8_t>(out_.begin(), out_.end()), Bytes(Path("a.ZMX")));
}

TEST_F(TemplateJsonCommands, ChangedExportHoldsOnlyWhatDiffers) {
    // The input moves three members away from new-template defaults: the first form's action, its
    // first row's type and backlight protection. Members not named keep their defaults.
    Write("w.json", R"({"format": 2, "forms": [{"recordAction": "send", "rows": [{"type": "integer"}]}],
                        "terminalSettings": {"protect": {"backlight": true}}})");
    ASSERT_EQ(Run("import '" + Path("w.json") + "' -o '" + Path("w.ZMX") + "'"), 0) << err_;
    ASSERT_EQ(Run("export --changed '" + Path("w.ZMX") + "' -o '" + Path("changed.json") + "'"), 0) << err_;
    // --changed exports only members that differ from a new template, plus $schema and format, so
    // the result is the input plus $schema. Importing it gives the same file back.
    EXPECT_EQ(Json::parse(Text(Path("changed.json"))),
              Json::parse(R"({"$schema": "zemlix-template.schema.json", "format": 2,
                              "forms": [{"recordAction": "send", "rows": [{"type": "integer"}]}],
                              "terminalSettings": {"protect": {"backlight": true}}})"));
    ASSERT_EQ(Run("import '" + Path("changed.json") + "' -o '" + Path("back.ZMX") + "'"), 0) << err_;
    EXPECT_EQ(Bytes(Path("back.ZMX")), Bytes(Path("w.ZMX")));
}

// The binary file never goes onto a terminal: standard output is a
// pseudo-terminal under script(1).
TEST_F(TemplateJsonCommands, ImportRefusesToWriteToATerminal) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    ASSERT_EQ(Run("export '" + Path("a.ZMX") + "' -o '" + Path("a.json") + "'"), 0);
    const std::string command = std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli import '" + Path("a.json") + "'";
    // script -qec runs the command on a pseudo-terminal and, with -e, exits with the command's
    // code. The typescript goes to /dev/null, while what the command printed lands in the tty
    // file.
    const int status = std::system(("script -qec \"" + command + "\" /dev/null >'" + Path("tty") + "' 2>&1").c_str());
    // WEXITSTATUS reads the command's code 1 out of system's status.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Text(Path("tty")).find("standard output is a terminal"), std::string::npos) << Text(Path("tty"));
}

TEST_F(TemplateJsonCommands, RefusedInputWritesNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message names the bare file; the loop below swaps in its full path before comparing.
    const Case cases[] = {
        {R"({"forms": [{}, {}, {"rows": [{}, {}, {}, {}, {"prompt": "Příliš dlouhý text řádku"}]}]})",
         "in.json: forms[2].rows[4].prompt: 24 characters, the slot holds 20\n"},
        {R"({"format": 2, "forms": [{"recordAction": "sendd", "fontSize": 1, "fontSize": "large"}]})",
         "in.json: forms[0].fontSize: the member is given twice\n"
         "zemlix-cli: in.json: forms[0].recordAction: \"sendd\" is not one of store, update-lookup, "
         "store-and-update, send, output-record, output-display\n"},
        {R"({"forms": [)",
         "in.json: not JSON: parse error at line 1, column 12: syntax error while parsing value - unexpected end "
         "of input; expected '[', '{', or a literal\n"},
        {R"({"menus": [{"fontSize": 1e400}]})", "in.json: not JSON: number overflow parsing '1e400'\n"},
    };
    for (const Case& c : cases) {
        Write("in.json", c.json);
        EXPECT_EQ(Run("import '" + Path("in.json") + "' -o '" + Path("out.ZMX") + "'"), 3);
        std::string expected = std::string("zemlix-cli: ") + c.message;
        // After each replacement the search resumes past the inserted path, because the full path
        // ends in in.json and would be found again.
        for (size_t at = 0; (at = expected.find("in.json", at)) != std::string::npos; at += Path("in.json").size()) {
            expected.replace(at, 7, Path("in.json"));
        }
        EXPECT_EQ(err_, expected);
        // A refused import must leave nothing readable at out.ZMX.
        EXPECT_TRUE(Bytes(Path("out.ZMX")).empty()) << "a refused import wrote a file";
    }
    // Missing inputs give 2. A file too short to be a template gives 3, the same code as import's
    // bad JSON.
    EXPECT_EQ(Run("import '" + Path("missing.json") + "'"), 2);
    EXPECT_EQ(Run("export '" + Path("missing.ZMX") + "'"), 2);
    Write("short.ZMX", "T650-1.00");
    EXPECT_EQ(Run("export '" + Path("short.ZMX") + "'"), 3);
}

TEST_F(TemplateJsonCommands, DiffExitsAsDiffDoes) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    Write("b.json", R"({"menus": [{"items": [{}, {}, {}, {"name": "Výdej"}]}]})");
    ASSERT_EQ(Run("import '" + Path("b.json") + "' -o '" + Path("b.ZMX") + "'"), 0) << err_;
    // Exit codes follow diff(1): 0 for equal files, 1 for a difference, and 2 for trouble such as
    // a missing file or a missing second argument.
    EXPECT_EQ(Run("diff '" + Path("a.ZMX") + "' '" + Path("a.ZMX") + "'"), 0);
    EXPECT_EQ(out_, "");
    EXPECT_EQ(Run("diff '" + Path("a.ZMX") + "' '" + Path("b.ZMX") + "'"), 1);
    // Each difference is one line: path, old value, arrow, new value. The three empty items in
    // b.json put the name at index 3.
    EXPECT_EQ(out_, "menus[0].items[3].name: \"\" → \"Výdej\"\n");
    EXPECT_EQ(Run("diff '" + Path("a.ZMX") + "' '" + Path("missing.ZMX") + "'"), 2);
    EXPECT_EQ(Run("diff '" + Path("a.ZMX") + "'"), 2);
}

TEST_F(TemplateJsonCommands, ValidateListsFindingsAndASummary) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    // A new template has one error, so validate exits 7. The message lists where the empty form is
    // reached from.
    EXPECT_EQ(Run("validate '" + Path("a.ZMX") + "'"), 7);
    EXPECT_EQ(out_,
              "error: forms[0]: no input row, so the terminal collects nothing here (reached from "
              "terminalSettings.startTarget, forms[0].nextTarget); add an input row or lead elsewhere "
              "[empty-form]\n"
              "1 error, 0 warnings, 0 notes\n");
    // A row type given as the number 2 is accepted as well as a name. With one input row, the form
    // gives no findings and exit 0.
    Write("b.json", R"({"forms": [{"rows": [{"type": 2, "prompt": "Kusů:"}]}]})");
    ASSERT_EQ(Run("import '" + Path("b.json") + "' -o '" + Path("b.ZMX") + "'"), 0) << err_;
    EXPECT_EQ(Run("validate '" + Path("b.ZMX") + "'"), 0);
    EXPECT_EQ(out_, "no findings\n");
}

// A warehouse template: a menu, receipt and issue forms with text, integer
// and lookup rows, an inventory form, one lookup file layout.
constexpr const char* kWarehouse = R"({"format": 2,
  "menus": [{"title": "SKLAD", "titleOn": true,
             "items": [{"name": "Příjem", "target": "form 1"}, {"name": "Výdej", "target": "form 2"},
                       {"name": "Inventura", "target": "form 3"}]}],
  "forms": [
    {"escTarget": "menu 1", "nextTarget": "form 1",
     "rows": [{"type": "text", "prompt": "Kód:", "minLen": 1, "maxLen": 13},
              {"type": "integer", "prompt": "Kusů:", "maxLen": 5}]},
    {"escTarget": "menu 1", "nextTarget": "form 2", "lookupFile": "file-1",
     "rows": [{"type": "lookup", "prompt": "Zboží:", "lookupField": "field-1", "maxLen": 13},
              {"type": "integer", "prompt": "Kusů:", "maxLen": 5}]},
    {"escTarget": "menu 1", "nextTarget": "form 3",
     "rows": [{"type": "integer", "prompt": "Regál:", "maxLen": 4},
              {"type": "text", "prompt": "Poznámka:", "maxLen": 20}]}],
  "lookups": [{"lineLength": 41, "fieldCount": 2, "delimiter": 59, "fieldLength": [13, 20]}],
  "terminalSettings": {"startTarget": "menu-1"}})";

// Errors fail a pipeline, warnings only with --strict; --ignore drops kinds;
// several files are reported under their names and exit with the worst.
TEST_F(TemplateJsonCommands, ValidateSeveritiesAndSeveralFiles) {
    Write("w.json", kWarehouse);
    ASSERT_EQ(Run("import '" + Path("w.json") + "' -o '" + Path("w.ZMX") + "'"), 0) << err_;
    ASSERT_EQ(Run("new '" + Path("new.ZMX") + "'"), 0);
    Write("cut.ZMX", "T650-1.00");
    const std::string w = "'" + Path("w.ZMX") + "'";

    const std::string delimiter = "the row's data type accepts the record delimiter \",\" (44) as input, so it can "
                                  "occur inside a value; choose another delimiter or type [delimiter-in-value]\n";
    // Only the two text rows warn; the integer and lookup rows raise nothing. Warnings alone leave
    // the exit at 0.
    EXPECT_EQ(Run("validate " + w), 0);
    EXPECT_EQ(out_, "warning: forms[0].rows[0].type: " + delimiter + "warning: forms[2].rows[1].type: " + delimiter +
                        "0 errors, 2 warnings, 0 notes\n");
    // --strict turns the warnings into a failing exit, 7. Ignoring their id, given with another in
    // a comma-separated list, leaves no findings and exit 0.
    EXPECT_EQ(Run("validate --strict " + w), 7);
    EXPECT_EQ(Run("validate --strict --ignore delimiter-in-value,text-cut " + w), 0);
    EXPECT_EQ(out_, "no findings\n");
    // A misspelled id is a usage error, 1, and the message lists the known ids.
    EXPECT_EQ(Run("validate --ignore delimiter-in-valeu " + w), 1);
    EXPECT_NE(err_.find("\"delimiter-in-valeu\" is no finding id; the ids are value-out-of-range, "),
              std::string::npos)
        << err_;

    // With several files the exit is the worst one: new.ZMX's error gives 7.
    EXPECT_EQ(Run("validate " + w + " '" + Path("new.ZMX") + "'"), 7);
    // The loop stops before the last line, the summary, because that line's break is the output's
    // last character. Every other line must start with the folder path.
    for (size_t at = 0, end; (end = out_.find('\n', at)) != std::string::npos && end + 1 < out_.size(); at = end + 1) {
        EXPECT_EQ(out_.compare(at, dir_.size(), dir_), 0) << "each finding names its file:\n" << out_;
    }
    EXPECT_NE(out_.find(Path("w.ZMX") + ": warning: forms[0].rows[0].type: "), std::string::npos) << out_;
    EXPECT_NE(out_.find(Path("new.ZMX") + ": error: forms[0]: no input row"), std::string::npos) << out_;
    EXPECT_NE(out_.find("1 error, 2 warnings, 0 notes\n"), std::string::npos) << out_;

    // An unreadable file is the worst outcome: its own exit code, with the reason.
    EXPECT_EQ(Run("validate --format json " + w + " '" + Path("new.ZMX") + "' '" + Path("cut.ZMX") + "'"), 3);
    const Json report = Json::parse(out_);
    std::vector<std::string> seen;
    for (const Json& f : report["findings"]) {
        // substr drops the folder and its slash, leaving the bare file name.
        seen.push_back(f["file"].get<std::string>().substr(dir_.size() + 1) + " " + f["severity"].get<std::string>() +
                       " " + f["id"].get<std::string>() + " " + f["path"].get<std::string>());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"w.ZMX warning delimiter-in-value forms[0].rows[0].type",
                                              "w.ZMX warning delimiter-in-value forms[2].rows[1].type",
                                              "new.ZMX error empty-form forms[0]",
                                              "cut.ZMX error unreadable-file "}));
    EXPECT_NE(report["findings"][3]["message"].get<std::string>().find("Chybný formát!!!"), std::string::npos);
    // The unreadable file counts as one of the two errors in the summary.
    EXPECT_EQ(report["summary"], Json::parse(R"({"files": 3, "errors": 2, "warnings": 2, "notes": 0,
                                                  "exitCode": 3})"));
}

// git shows templates through `export --textconv`: no password, and a file
// that is no template does not stop `git diff` or `git log -p`.
TEST_F(TemplateJsonCommands, GitShowsTemplatesWithoutThePasswordAndPastBrokenFiles) {
    const std::string repo = Path("repo");
    // Runs git in the repository with a fixed identity and loads its output into out_, replacing
    // what the last Run left. Returns git's exit code, or -1 if git did not exit normally.
    auto git = [&](const std::string& arguments) {
        const std::string command = "cd '" + repo + "' && git -c user.name=t -c user.email=t@example.org " +
                                    arguments + " >'" + Path("git.out") + "' 2>&1";
        const int status = std::system(command.c_str());
        out_ = Text(Path("git.out"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Each commit goes through import, so the repository holds real template files.
    auto commit = [&](const std::string& json, const char* message) {
        Write("s.json", json);
        ASSERT_EQ(Run("import '" + Path("s.json") + "' -o '" + repo + "/SKLAD.ZMX'"), 0) << err_;
        ASSERT_EQ(git("add -A"), 0) << out_;
        ASSERT_EQ(git(std::string("commit -q -m '") + message + "'"), 0) << out_;
    };
    ASSERT_EQ(std::system(("mkdir '" + repo + "' && cd '" + repo + "' && git init -q").c_str()), 0);
    // The attribute routes *.ZMX through the zemlix diff driver, whose textconv runs export
    // --textconv on each version.
    Write("repo/.gitattributes", "*.ZMX diff=zemlix\n");
    ASSERT_EQ(git("config diff.zemlix.textconv \"'" + std::string(ZEMLIX_BINARY_DIR) +
                  "/zemlix-cli' export --textconv\""),
              0);
    // Both commits set a password, and neither password may reach the diff.
    commit(R"({"menus": [{"title": "SKLAD"}], "terminalSettings": {"password": "Tajne1234"}})", "first");
    commit(R"({"menus": [{"title": "SKLAD 2"}], "terminalSettings": {"password": "Jine"}})", "second");

    ASSERT_EQ(git("diff HEAD~1 HEAD"), 0) << out_;
    // The title change shows as one removed and one added JSON line.
    EXPECT_NE(out_.find("-      \"title\": \"SKLAD\"\n+      \"title\": \"SKLAD 2\"\n"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("Tajne"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("Jine"), std::string::npos) << out_;

    // A truncated template is committed, then a proper one over it. log -p must show the refusal
    // line for the broken version and still reach the first commit.
    std::ofstream(repo + "/SKLAD.ZMX", std::ios::binary | std::ios::trunc) << "T650-1.00";
    ASSERT_EQ(git("commit -q -a -m truncated"), 0) << out_;
    commit(R"({"menus": [{"title": "SKLAD 3"}]})", "mended");
    ASSERT_EQ(git("log -p"), 0) << out_;
    EXPECT_NE(out_.find("+zemlix-cli: not shown as JSON: "), std::string::npos) << out_;
    EXPECT_NE(out_.find("SKLAD 3"), std::string::npos) << out_;
    EXPECT_NE(out_.find("first"), std::string::npos) << "the log goes on past the broken file\n" << out_;
    EXPECT_EQ(out_.find("Tajne"), std::string::npos) << out_;
}

}  // namespace
}  // namespace zemlix
