// zemlix-cli export, import, diff and validate, run as a script (or git) would.
#include <fstream>
#include <string>
#include <vector>

#include "CliFixture.h"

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

TEST_F(TemplateJsonCommands, RefusedInputWritesNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"forms": [{}, {}, {"rows": [{}, {}, {}, {}, {"prompt": "Příliš dlouhý text řádku"}]}]})",
         "in.json: forms[2].rows[4].prompt: 24 characters, the slot holds 20\n"},
        {R"({"forms": [)",
         "in.json: not JSON: parse error at line 1, column 12: syntax error while parsing value - unexpected end "
         "of input; expected '[', '{', or a literal\n"},
    };
    for (const Case& c : cases) {
        Write("in.json", c.json);
        EXPECT_EQ(Run("import '" + Path("in.json") + "' -o '" + Path("out.ZMX") + "'"), 3);
        EXPECT_EQ(err_, "zemlix-cli: " + Path("") + c.message);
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
              "forms[0]: no input row, so the terminal collects nothing here (reached from "
              "terminalSettings.startTarget, forms[0].nextTarget); add an input row or lead elsewhere\n"
              "1 finding\n");
    Write("b.json", R"({"forms": [{"rows": [{"type": 2, "prompt": "Kusů:"}]}]})");
    ASSERT_EQ(Run("import '" + Path("b.json") + "' -o '" + Path("b.ZMX") + "'"), 0) << err_;
    EXPECT_EQ(Run("validate '" + Path("b.ZMX") + "'"), 0);
    EXPECT_EQ(out_, "no findings\n");
}

}  // namespace
}  // namespace zemlix
