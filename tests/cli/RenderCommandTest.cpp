/*
 * Tests the render command, which turns a template into a sheet of its screens as PNG or HTML. The
 * fixture writes a template with one menu and one form and keeps a copy in tmpl, so the tests can
 * build the expected bytes in process with BuildApplicationSheet and ApplicationSheetFile and
 * compare them with what the command wrote. The refusal test lists the folder after each failing
 * call and expects no new file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli/CliFixture.h"
#include "model/TemplateFile.h"
#include "model/TextField.h"
#include "simulator/ApplicationSheet.h"
#include "simulator/PngDecoding.h"

namespace zemlix::testing {
namespace {

class RenderCommand : public CliFixture {
protected:
    // Menu 1 leads to form 1, which returns to it.
    std::string WriteTemplate(const std::string& name) {
        TemplateStore store;
        ResetNewTemplate(store.tmpl);
        store.tmpl.terminalSettings.startTarget = 1;
        MenuRecord& m = store.tmpl.menus[0];
        SetTextFieldUtf8(m.itemName[0], sizeof m.itemName[0], "Příjem");
        m.itemTarget[0] = 1;
        FormRecord& f = store.tmpl.forms[0];
        f.rowType[0] = kRowTypeText;
        SetTextFieldUtf8(f.rowPrompt[0], sizeof f.rowPrompt[0], "Kód:");
        f.nextTarget = 11;
        // tmpl keeps the template as written, so the tests can build the same sheet without
        // reading the file back.
        tmpl = store.tmpl;
        const std::string path = Path(name);
        EXPECT_TRUE(WriteTemplateFile(store, path, nullptr).ok);
        return path;
    }
    std::vector<std::string> Entries() const {
        // File names in the fixture's folder, sorted so listings compare regardless of directory
        // order. The listing also holds files named stdout and stderr, which the expected lists
        // include.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    Template tmpl{};
};

TEST_F(RenderCommand, WritesThePngOrHtmlSheetTheSameEveryTime) {
    const std::string zmx = WriteTemplate("SKLAD.ZMX");
    ASSERT_EQ(Run("render '" + zmx + "' -o '" + Path("a.png") + "'"), 0) << err_;
    ASSERT_EQ(Run("render '" + zmx + "' -o '" + Path("b.png") + "'"), 0) << err_;
    // Two runs on the same input give identical bytes, which lets the next check compare against a
    // sheet built at kSheetExampleTime.
    EXPECT_EQ(Bytes(Path("a.png")), Bytes(Path("b.png")));
    const std::string png = Text(Path("a.png"));
    EXPECT_EQ(png, ApplicationSheetFile(BuildApplicationSheet(tmpl, kSheetExampleTime), SheetFormat::Png, 1, ""))
        << "the fixed example time when --at is not given";

    // Scale 2 doubles both sides of the picture. The LocalTime below is the moment given by --at.
    ASSERT_EQ(Run("render '" + zmx + "' -o '" + Path("c.png") + "' --scale 2 --at '2027-01-02 03:04:05'"), 0) << err_;
    const PixelImage once = DecodePng(png), twice = DecodePng(Text(Path("c.png")));
    EXPECT_EQ(twice.width, 2 * once.width);
    EXPECT_EQ(twice.height, 2 * once.height);
    EXPECT_EQ(Text(Path("c.png")),
              ApplicationSheetFile(BuildApplicationSheet(tmpl, LocalTime{2027, 1, 2, 3, 4, 5, 6}), SheetFormat::Png, 2, ""));

    // The HTML format is picked from the extension in either letter case, and .HTML and .html give
    // the same bytes. The title carries the template's file name.
    ASSERT_EQ(Run("render '" + zmx + "' -o '" + Path("a.HTML") + "'"), 0) << err_;
    ASSERT_EQ(Run("render '" + zmx + "' -o '" + Path("b.html") + "'"), 0) << err_;
    EXPECT_EQ(Bytes(Path("a.HTML")), Bytes(Path("b.html")));
    const std::string html = Text(Path("b.html"));
    EXPECT_NE(html.find("<title>Obrazovky aplikace: SKLAD.ZMX</title>"), std::string::npos);
    EXPECT_NE(html.find("<h2>Menu 1</h2>"), std::string::npos);
    EXPECT_NE(html.find("<h2>Formulář 1</h2>"), std::string::npos);
}

TEST_F(RenderCommand, RefusesWhatItCannotReadOrWriteAndLeavesNothing) {
    const std::string zmx = WriteTemplate("SKLAD.ZMX");
    {
        std::ofstream not_template(Path("notes.ZMX"));
        not_template << "just some text";
    }
    ::mkdir(Path("folder.png").c_str(), 0755);
    struct Case {
        std::string arguments;
        int exitCode;
    };
    // Exit 2 is for a file that cannot be read or written: a missing input, a missing folder, or a
    // folder as the target. Exit 3 is for input that is no template. Exit 1 is for bad arguments:
    // an unknown extension, scale 0 or 9, 30 February, or no -o.
    const Case cases[] = {
        {"render '" + Path("missing.ZMX") + "' -o '" + Path("x.png") + "'", 2},
        {"render '" + Path("notes.ZMX") + "' -o '" + Path("x.png") + "'", 3},
        {"render '" + zmx + "' -o '" + Path("no/such/folder/x.png") + "'", 2},
        {"render '" + zmx + "' -o '" + Path("folder.png") + "'", 2},
        {"render '" + zmx + "' -o '" + Path("x.jpg") + "'", 1},
        {"render '" + zmx + "' -o '" + Path("x.png") + "' --scale 0", 1},
        {"render '" + zmx + "' -o '" + Path("x.png") + "' --scale 9", 1},
        {"render '" + zmx + "' -o '" + Path("x.png") + "' --at '2026-02-30 10:00:00'", 1},
        {"render '" + zmx + "'", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.exitCode) << c.arguments << "\n" << err_;
        // After every case no output file may remain, not even a partial one.
        EXPECT_EQ(Entries(), (std::vector<std::string>{"SKLAD.ZMX", "folder.png", "notes.ZMX", "stderr", "stdout"}))
            << c.arguments;
    }
}

}  // namespace
}  // namespace zemlix::testing
