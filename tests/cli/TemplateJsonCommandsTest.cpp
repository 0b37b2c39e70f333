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
        std::ofstream(Path(name), std::ios::binary) << text;
    }
};

TEST_F(TemplateJsonCommands, ExportAndImportGiveBackTheFile) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    ASSERT_EQ(Run("export '" + Path("a.ZMX") + "'"), 0) << err_;
    const std::string json = out_;
    ASSERT_EQ(Run("export '" + Path("a.ZMX") + "' -o '" + Path("a.json") + "'"), 0) << err_;
    EXPECT_EQ(Text(Path("a.json")), json);
    EXPECT_EQ(Run("import '" + Path("a.json") + "' -o '" + Path("b.ZMX") + "'"), 0) << err_;
    EXPECT_EQ(Bytes(Path("b.ZMX")), Bytes(Path("a.ZMX")));
    EXPECT_EQ(Run("import '" + Path("a.json") + "'"), 0) << err_;
    EXPECT_EQ(std::vector<uint8_t>(out_.begin(), out_.end()), Bytes(Path("a.ZMX")));
}

TEST_F(TemplateJsonCommands, ChangedExportHoldsOnlyWhatDiffers) {
    Write("w.json", R"({"format": 2, "forms": [{"recordAction": "send", "rows": [{"type": "integer"}]}],
                        "terminalSettings": {"protect": {"backlight": true}}})");
    ASSERT_EQ(Run("import '" + Path("w.json") + "' -o '" + Path("w.ZMX") + "'"), 0) << err_;
    ASSERT_EQ(Run("export --changed '" + Path("w.ZMX") + "' -o '" + Path("changed.json") + "'"), 0) << err_;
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
    const int status = std::system(("script -qec \"" + command + "\" /dev/null >'" + Path("tty") + "' 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Text(Path("tty")).find("standard output is a terminal"), std::string::npos) << Text(Path("tty"));
}

TEST_F(TemplateJsonCommands, RefusedInputWritesNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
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
    };
    for (const Case& c : cases) {
        Write("in.json", c.json);
        EXPECT_EQ(Run("import '" + Path("in.json") + "' -o '" + Path("out.ZMX") + "'"), 3);
        std::string expected = std::string("zemlix-cli: ") + c.message;
        for (size_t at = 0; (at = expected.find("in.json", at)) != std::string::npos; at += Path("in.json").size()) {
            expected.replace(at, 7, Path("in.json"));
        }
        EXPECT_EQ(err_, expected);
        EXPECT_TRUE(Bytes(Path("out.ZMX")).empty()) << "a refused import wrote a file";
    }
    EXPECT_EQ(Run("import '" + Path("missing.json") + "'"), 2);
    EXPECT_EQ(Run("export '" + Path("missing.ZMX") + "'"), 2);
    Write("short.ZMX", "T650-1.00");
    EXPECT_EQ(Run("export '" + Path("short.ZMX") + "'"), 3);
}

TEST_F(TemplateJsonCommands, DiffExitsAsDiffDoes) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    Write("b.json", R"({"menus": [{"items": [{}, {}, {}, {"name": "Výdej"}]}]})");
    ASSERT_EQ(Run("import '" + Path("b.json") + "' -o '" + Path("b.ZMX") + "'"), 0) << err_;
    EXPECT_EQ(Run("diff '" + Path("a.ZMX") + "' '" + Path("a.ZMX") + "'"), 0);
    EXPECT_EQ(out_, "");
    EXPECT_EQ(Run("diff '" + Path("a.ZMX") + "' '" + Path("b.ZMX") + "'"), 1);
    EXPECT_EQ(out_, "menus[0].items[3].name: \"\" → \"Výdej\"\n");
    EXPECT_EQ(Run("diff '" + Path("a.ZMX") + "' '" + Path("missing.ZMX") + "'"), 2);
    EXPECT_EQ(Run("diff '" + Path("a.ZMX") + "'"), 2);
}

TEST_F(TemplateJsonCommands, ValidateListsFindingsAndASummary) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    EXPECT_EQ(Run("validate '" + Path("a.ZMX") + "'"), 7);
    EXPECT_EQ(out_,
              "error: forms[0]: no input row, so the terminal collects nothing here (reached from "
              "terminalSettings.startTarget, forms[0].nextTarget); add an input row or lead elsewhere "
              "[empty-form]\n"
              "1 error, 0 warnings, 0 notes\n");
    Write("b.json", R"({"forms": [{"rows": [{"type": 2, "prompt": "Kusů:"}]}]})");
    ASSERT_EQ(Run("import '" + Path("b.json") + "' -o '" + Path("b.ZMX") + "'"), 0) << err_;
    EXPECT_EQ(Run("validate '" + Path("b.ZMX") + "'"), 0);
    EXPECT_EQ(out_, "no findings\n");
}

}  // namespace
}  // namespace zemlix
