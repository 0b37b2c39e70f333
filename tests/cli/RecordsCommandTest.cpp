// zemlix-cli records: a received file as CSV or JSON lines.
#include <chrono>
#include <cstdio>
#include <fstream>

#include "cli/CliFixture.h"
#include "model/Template.h"
#include "model/TemplateFile.h"
#include "model/TextField.h"

namespace zemlix::testing {
namespace {

// Writes templates and data files into the fixture's folder for the records command. Both helpers
// overwrite the same file names on each call.
class RecordsCommand : public CliFixture {
protected:
    // Form 1: "Kód" and "Počet"; form 2: three text rows; with `third`
    // form 3: two text rows without prompts.
    std::string WriteTemplate(bool third) {
        // The template is value-initialised and then reset as a new one. The rows marked text give
        // the forms their columns: two in form 1, three in form 2 and, with third, two in form 3.
        Template t{};
        ResetNewTemplate(t);
        SetTextFieldUtf8(t.forms[0].rowPrompt[0], sizeof t.forms[0].rowPrompt[0], "Kód");
        SetTextFieldUtf8(t.forms[0].rowPrompt[1], sizeof t.forms[0].rowPrompt[1], "Počet");
        t.forms[0].rowType[0] = t.forms[0].rowType[1] = kRowTypeText;
        t.forms[1].rowType[0] = t.forms[1].rowType[1] = t.forms[1].rowType[2] = kRowTypeText;
        if (third) t.forms[2].rowType[0] = t.forms[2].rowType[1] = kRowTypeText;
        const std::vector<uint8_t> bytes = SerialiseTemplate(t);
        const std::string path = Path(third ? "T3.ZMX" : "T.ZMX");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string WriteData(const std::string& bytes) {
        std::ofstream(Path("DATA.TXT"), std::ios::binary) << bytes;
        return Path("DATA.TXT");
    }
};

TEST_F(RecordsCommand, TheFittingFormNamesTheColumns) {
    const std::string tmpl = WriteTemplate(false);
    // Windows-1250 in, UTF-8 out, quoted where needed.
    const std::string data = WriteData("A1,2\r\n\x8E\x9D\"x,3\r\n");
    ASSERT_EQ(Run("records " + data + " --template " + tmpl), 0) << err_;
    // Form 1 alone has two columns, so its prompts head the CSV. The field holding a quote is
    // wrapped in quotes with the inner quote doubled, and every line ends in CRLF.
    EXPECT_EQ(out_, "Kód,Počet\r\nA1,2\r\n\"Žť\"\"x\",3\r\n");
    // The count goes to standard error, so standard output carries only the records.
    EXPECT_EQ(err_, "2 records, 0 lines that do not fit the columns\n");

    ASSERT_EQ(Run("records " + data + " --template " + tmpl + " --json -o " + Path("OUT.json")), 0) << err_;
    // With -o the JSON lines go to the file and standard output stays empty. JSON escapes the
    // quote with a backslash instead of doubling it.
    EXPECT_EQ(out_, "");
    EXPECT_EQ(Text(Path("OUT.json")), "{\"Kód\":\"A1\",\"Počet\":\"2\"}\n{\"Kód\":\"Žť\\\"x\",\"Počet\":\"3\"}\n");

    // A line that fits no form stops the inference; a chosen form keeps it whole.
    WriteData("A1,2\r\nlone\r\n");
    EXPECT_EQ(Run("records " + data + " --template " + tmpl), 1);
    EXPECT_NE(err_.find("no form of the template fits every line; choose one with --form N"), std::string::npos);
    ASSERT_EQ(Run("records " + data + " --template " + tmpl + " --form 1 --csv"), 0) << err_;
    // With --form 1 the unfitting line is kept in an extra last column and the form's columns stay
    // empty, as in ",,lone". The fitting line gets an empty extra field.
    EXPECT_EQ(out_, "Kód,Počet,Řádek mimo sloupce\r\nA1,2,\r\n,,lone\r\n");
    EXPECT_EQ(err_, "2 records, 1 lines that do not fit the columns\n");
}

TEST_F(RecordsCommand, TwoFittingFormsAskForOne) {
    const std::string tmpl = WriteTemplate(true);
    const std::string data = WriteData("a;b\r\n");
    // Forms 1 and 3 both have two columns, so "a;b" fits both and records will not choose. Form
    // 2's three columns do not fit.
    EXPECT_EQ(Run("records " + data + " --template " + tmpl + " --delimiter ';'"), 1);
    EXPECT_NE(err_.find("forms 1, 3 fit every line; choose one with --form N"), std::string::npos) << err_;
    ASSERT_EQ(Run("records " + data + " --template " + tmpl + " --delimiter ';' --form 3"), 0) << err_;
    // Form 3's rows have no prompts, so its headers are numbered rows.
    EXPECT_EQ(out_, "řádek 1,řádek 2\r\na,b\r\n");
}

TEST_F(RecordsCommand, WithoutATemplateFieldsAreNumbered) {
    const std::string data = WriteData("Žluťoučký kůň,1\nx\n");  // UTF-8 with LF line ends
    ASSERT_EQ(Run("records " + data), 0) << err_;
    // Without a template the header has as many numbered fields as the widest line, and "x" is
    // padded with an empty second field.
    EXPECT_EQ(out_, "field 1,field 2\r\nŽluťoučký kůň,1\r\nx,\r\n");
    ASSERT_EQ(Run("records " + data + " --delimiter ů"), 0) << err_;
    // Splitting at ů cuts "kůň" into "k" and "ň,1". The second part holds the output comma and so
    // is quoted.
    EXPECT_EQ(out_, "field 1,field 2\r\nŽluťoučký k,\"ň,1\"\r\nx,\r\n");
}

TEST_F(RecordsCommand, UsageAndFileErrors) {
    const std::string data = WriteData("a\r\n");
    const struct {
        const char* arguments;
        const char* message;
    } wrong[] = {
        {"--form 2", "--form needs --template"},
        {"--form 11 --template x", "--form 11: a form number from 1 to 10"},
        {"--csv --json", "--csv or --json, not both"},
        {"--delimiter ab", "--delimiter ab: one character of the terminal's code page"},
        {"--delimiter ''", "--delimiter : one character of the terminal's code page"},
    };
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.arguments);
        EXPECT_EQ(Run("records " + data + " " + w.arguments), 1);
        // rfind at position 0 checks that err_ begins with the program's prefix and the message,
        // whatever lines follow.
        EXPECT_EQ(err_.rfind(std::string("zemlix-cli: ") + w.message + "\n", 0), 0u) << err_;
    }
    // Exit 1 is for usage errors. Exit 2 is for a file that cannot be read or written, including a
    // folder given to -o.
    EXPECT_EQ(Run("records"), 1);
    EXPECT_EQ(Run("records " + Path("none.TXT")), 2);
    EXPECT_EQ(Run("records " + data + " -o " + dir_), 2) << "a folder as the target";
    EXPECT_EQ(Run("records " + data + " --template " + Path("none.ZMX")), 2);
}

// A benchmark, run by hand: records --csv converts a million records of a
// Windows-1250 file with a template at no less than 50 MB/s.
TEST_F(RecordsCommand, DISABLED_BenchmarkCsvOfAMillionRecordsAtFiftyMegabytesASecond) {
    const std::string tmpl = WriteTemplate(false);
    std::string bytes;
    for (int i = 0; i < 1000000; ++i) bytes += "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 " + std::to_string(i) + ",12\r\n";
    const std::string data = WriteData(bytes);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Run("records " + data + " --template " + tmpl + " --csv -o " + Path("OUT.CSV")), 0) << err_;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Throughput is input bytes over wall time. For example, 30 MB done in 0.5 s is 60 MB/s, which
    // passes.
    const double mbPerSecond = static_cast<double>(bytes.size()) / 1e6 / seconds;
    std::printf("%zu bytes in %.3f s: %.1f MB/s\n", bytes.size(), seconds, mbPerSecond);
    EXPECT_GE(mbPerSecond, 50.0);
}

}  // namespace
}  // namespace zemlix::testing
