/*
 * Tests the startup page, which edits the start target, up to two field delimiters, the large-font
 * option and the prompt texts. The page holds its own copy of the prompt tables, exposed as
 * Texts(). The category list picks which table fills the row boxes. Each row edit is stored into
 * that copy at once, cut to the table's width and converted to the template's single-byte
 * encoding. Apply writes the copy and the settings fields into the store, while reset and import
 * change only the page until then. The import tests write real template files into a temporary
 * directory and hand their paths to the fixture's file dialog queue.
 */
#include "editor/StartupPage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "editor/EditorFixture.h"
#include "model/TemplateFile.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

// Reads a whole entry at its table's width, so comparisons include the padding.
std::string Entry(const PromptTables& tables, int table, int slot) {
    return TextFieldBytes(PromptSlot(tables, table, slot), PromptTable(table).width);
}

class StartupPageTest : public testing::EditorFixture {
protected:
    TerminalSettings& Settings() { return store.tmpl.terminalSettings; }
    // Row boxes and their labels are numbered consecutively from their first control, one per row.
    int Row(int r) const { return kStartFirstRowBox + r; }
    int Label(int r) const { return kStartFirstRowLabel + r; }

    StartupPage page{context};
    Dialog dialog{StartupPageTemplate(), page};
};

TEST_F(StartupPageTest, FirstShowingTakesTheStartValuesAndCategoryZero) {
    Settings().startTarget = 1;
    SetTextField(store.tmpl.prompts.mainMenu[3], 16, "xyz");  // a row the editor never shows
    dialog.Open();
    EXPECT_EQ(dialog.Value(kStartTarget), 1);
    // With one delimiter the second pair is disabled. A delimiter of 0 shows "0" in the number box
    // and nothing in the character box.
    EXPECT_EQ(dialog.Value(kStartDelimiterCount), 1);
    EXPECT_EQ(dialog.Text(kStartDelimiter1Number), "44");
    EXPECT_EQ(dialog.Text(kStartDelimiter1Char), ",");
    EXPECT_EQ(dialog.Text(kStartDelimiter2Number), "0");
    EXPECT_EQ(dialog.Text(kStartDelimiter2Char), "");
    EXPECT_TRUE(dialog.Enabled(kStartDelimiter1Char));
    EXPECT_FALSE(dialog.Enabled(kStartDelimiter2Number));
    EXPECT_FALSE(dialog.Enabled(kStartDelimiter2Char));
    EXPECT_EQ(dialog.Value(kStartLargeFonts), 0);

    const std::vector<std::string>& categories = dialog.State(kStartCategory).items;
    ASSERT_EQ(categories.size(), 26u);
    EXPECT_EQ(categories[0], "Hlavní menu (3x12)");
    EXPECT_EQ(categories[1], "Utility (8x16)");
    EXPECT_EQ(categories[25], "Různé - pokračování (3x16)");
    EXPECT_EQ(dialog.Value(kStartCategory), 0);

    EXPECT_EQ(dialog.Text(Label(0)), "1.Sběr dat  ");
    EXPECT_EQ(dialog.Text(Row(2)), "3.Utility   ");
    EXPECT_TRUE(dialog.Enabled(Row(2)));
    // Category 0 has three rows, so rows 3 and up are disabled and show twelve spaces in both box
    // and label.
    for (int r = 3; r < kPromptRows; ++r) {
        EXPECT_FALSE(dialog.Enabled(Row(r)));
        EXPECT_EQ(dialog.Text(Row(r)), std::string(12, ' '));
        EXPECT_EQ(dialog.Text(Label(r)), std::string(12, ' '));
    }
    page.Apply();
    // The "xyz" stored in row 3 of table 2 is replaced by blanks on Apply, so the page's copy of
    // the table is written whole.
    EXPECT_EQ(Entry(store.tmpl.prompts, 2, 3), std::string(12, ' '));
    EXPECT_EQ(Settings().startTarget, 1);
}

TEST_F(StartupPageTest, RowsCutToTheLimitAndStoreOnEveryChange) {
    dialog.Open();
    dialog.UserSelects(kStartCategory, 15);  // "Nahrát data": four 14-character defaults
    // The box is cut to the table's width of 12, while the label shows the full 14-character
    // default.
    EXPECT_EQ(dialog.Text(Row(0)), "Vše(po jedno");
    EXPECT_EQ(dialog.Text(Label(0)), "Vše(po jednom)");
    dialog.UserSelects(kStartCategory, 1);
    EXPECT_EQ(dialog.Text(Label(6)), "7. Paměť && baterie");
    dialog.UserEditsText(Row(0), "Nastavení terminálu");
    EXPECT_EQ(dialog.Text(Row(0)), "Nastavení termin");  // 16 characters, 17 bytes of UTF-8
    dialog.UserEditsText(Row(1), "Šipka → ven");  // a character Windows-1250 lacks
    EXPECT_EQ(dialog.Text(Row(1)), "Šipka ? ven");
    page.Apply();
    // Category 15 lands in table 17 and category 1 in table 3. The entries hold single-byte text,
    // and the row edits are kept because each was stored into the copy when it was made.
    EXPECT_EQ(Entry(store.tmpl.prompts, 17, 0), "V\x9A" "e(po jedno");
    EXPECT_EQ(Entry(store.tmpl.prompts, 3, 0), "Nastaven\xED" " termin");
    EXPECT_EQ(Entry(store.tmpl.prompts, 3, 1), "\x8Aipka ? ven");
    EXPECT_EQ(Entry(store.tmpl.prompts, 1, 0), " KESTRAVON  ");  // the title screen is not edited
}

TEST_F(StartupPageTest, DelimiterBoxesFollowEachOther) {
    const struct {
        int box;
        const char* typed;
        const char* number;     // box 501 afterwards
        const char* character;  // box 503 afterwards
        int stored;             // delimiter1 after OK
        bool refused;           // a number above 255 is refused
    } cases[] = {
        {kStartDelimiter1Number, "59", "59", ";", 59, false},
        {kStartDelimiter1Char, "ab", "97", "a", 97, false},
        {kStartDelimiter1Number, "300", "44", ",", 44, true},
        {kStartDelimiter1Number, "", "", ",", 44, false},
        {kStartDelimiter1Number, "x", "0", "", 0, false},
        {kStartDelimiter1Char, "", "0", "", 0, false},
        {kStartDelimiter1Number, "0154", "0154", "\xC5\xA1", 154, false},  // š
        {kStartDelimiter1Char, "→", "63", "?", 63, false},
    };
    // Each case starts from the same delimiter, 44. "300" is refused and the boxes return to 44
    // and ",". "0154" shows the character for byte 154. An empty number box leaves the stored 44,
    // while "x" gives 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A copied store with its own page and dialog keeps one case's edits from reaching the
        // next.
        TemplateStore fresh = store;
        EditorContext freshContext{fresh, ui, runner, memory};
        StartupPage freshPage(freshContext);
        Dialog freshDialog(StartupPageTemplate(), freshPage);
        freshDialog.Open();
        freshDialog.UserEditsText(c.box, c.typed);
        EXPECT_EQ(freshDialog.Text(kStartDelimiter1Number), c.number);
        EXPECT_EQ(freshDialog.Text(kStartDelimiter1Char), c.character);
        EXPECT_FALSE(freshDialog.Marked(kStartDelimiter1Number));
        EXPECT_EQ(freshDialog.State(kStartDelimiter1Number).refusals, c.refused ? 1 : 0);
        freshPage.Apply();
        EXPECT_EQ(fresh.tmpl.terminalSettings.delimiter1, c.stored);
    }
}

TEST_F(StartupPageTest, StoredDelimitersAgreeWithTheCount) {
    const struct {
        int count;
        int d1, d2;
    } cases[] = {{0, 0, 0}, {1, 59, 0}, {2, 59, 35}};
    // The count is raised to 2 for the edits and then set to the case's count. Delimiters beyond
    // the count are stored as 0 even though 59 and "#" were typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TemplateStore fresh = store;
        EditorContext freshContext{fresh, ui, runner, memory};
        StartupPage freshPage(freshContext);
        Dialog freshDialog(StartupPageTemplate(), freshPage);
        freshDialog.Open();
        freshDialog.UserSelects(kStartDelimiterCount, 2);
        freshDialog.UserEditsText(kStartDelimiter1Number, "59");
        freshDialog.UserEditsText(kStartDelimiter2Char, "#");
        freshDialog.UserSelects(kStartDelimiterCount, c.count);
        EXPECT_EQ(freshDialog.Enabled(kStartDelimiter1Number), c.count >= 1);
        EXPECT_EQ(freshDialog.Enabled(kStartDelimiter2Char), c.count == 2);
        freshPage.Apply();
        EXPECT_EQ(fresh.tmpl.terminalSettings.delimiter1, c.d1);
        EXPECT_EQ(fresh.tmpl.terminalSettings.delimiter2, c.d2);
    }
}

TEST_F(StartupPageTest, LargeFontsReplaceTheFontTextsAndTags) {
    dialog.Open();
    dialog.UserSelects(kStartCategory, 1);
    dialog.UserEditsText(Row(0), "Edited");
    // Ticking large fonts swaps the category labels and the row texts for their large-font
    // defaults, which discards the "Edited" row.
    dialog.UserClicks(kStartLargeFonts);
    EXPECT_EQ(dialog.Value(kStartLargeFonts), 1);
    EXPECT_EQ(dialog.State(kStartCategory).items[1], "Utility (8x12)");
    EXPECT_EQ(dialog.State(kStartCategory).items[7], "Port - posílání (4x12)");
    EXPECT_EQ(dialog.Text(Row(0)), "1.Nastavení ");
    EXPECT_EQ(dialog.Text(Label(6)), "7.RAM, bat. ");

    dialog.UserSelects(kStartCategory, 7);  // four rows with large fonts
    EXPECT_FALSE(dialog.Enabled(Row(4)));
    EXPECT_EQ(Entry(page.Texts(), 9, 4), std::string(12, ' '));
    EXPECT_EQ(Entry(page.Texts(), 9, 5), std::string(12, ' '));

    // Unticking brings back the small-font defaults, not the earlier edit. Table 9's rows 4 and 5,
    // blank with large fonts, are refilled.
    dialog.UserClicks(kStartLargeFonts);
    EXPECT_EQ(dialog.Value(kStartLargeFonts), 0);
    EXPECT_EQ(Entry(page.Texts(), 3, 0), "1.Nastaven\xED     ");
    EXPECT_EQ(Entry(page.Texts(), 9, 4), "3. Modem        ");
    page.Apply();
    EXPECT_EQ(Settings().largeFonts, 0);
    // Apply copies the page's prompt tables into the store whole.
    EXPECT_EQ(std::memcmp(&store.tmpl.prompts, &page.Texts(), sizeof store.tmpl.prompts), 0);
}

TEST_F(StartupPageTest, ResetRestoresTheStartValuesAndTheTexts) {
    Settings().startTarget = 1;
    Settings().delimiter1 = 0;
    Settings().largeFonts = 1;
    dialog.Open();
    // A stored delimiter1 of 0 shows as no delimiter, so the number box starts disabled.
    EXPECT_FALSE(dialog.Enabled(kStartDelimiter1Number));
    dialog.UserEditsText(Row(0), "Sběr");
    dialog.UserSelects(kStartCategory, 12);
    dialog.UserEditsText(Row(0), "Edited");
    dialog.UserClicks(kStartReset);
    EXPECT_EQ(dialog.Value(kStartTarget), 0);
    EXPECT_EQ(dialog.Value(kStartDelimiterCount), 1);
    EXPECT_TRUE(dialog.Enabled(kStartDelimiter1Number));
    EXPECT_TRUE(dialog.Enabled(kStartDelimiter1Char));
    EXPECT_EQ(dialog.Text(kStartDelimiter1Char), ",");
    EXPECT_EQ(dialog.Value(kStartCategory), 0);
    // Reset returns the category to 0 and restores the row defaults. Large fonts stay ticked, and
    // table 14's large-font default is restored in the copy.
    EXPECT_EQ(dialog.Text(Row(0)), "1.Sběr dat  ");
    EXPECT_EQ(Entry(page.Texts(), 14, 0), "1.Nic       ");  // large-font default, large kept
    EXPECT_EQ(dialog.Value(kStartLargeFonts), 1);
    EXPECT_EQ(Settings().startTarget, 1);  // nothing reaches the Template before OK
    page.Apply();
    EXPECT_EQ(Settings().startTarget, 0);
    EXPECT_EQ(Settings().delimiter1, 44);
    EXPECT_EQ(Settings().largeFonts, 1);
}

class StartupImportTest : public StartupPageTest {
protected:
    // mkdtemp makes a unique directory per test. other_ differs from the store in the title
    // screen, a main menu row, a key hint, large fonts, the start target and delimiter1, so the
    // assertions show which of these an import takes.
    void SetUp() override {
        char pattern[] = "/tmp/zemlix-import-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        other_ = store.tmpl;
        SetTextField(other_.prompts.titleScreen[0], 16, "TITLE");
        SetTextField(other_.prompts.mainMenu[0], 16, "1.Import");
        SetTextField(other_.prompts.keyHints[2], 21, "Imported hint");
        other_.terminalSettings.largeFonts = 1;
        other_.terminalSettings.startTarget = 1;
        other_.terminalSettings.delimiter1 = 59;
    }
    // Removes the directory along with every file the test wrote.
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Serialises other_, optionally breaks the signature at byte 8, and truncates or zero-pads to
    // the given size before writing.
    std::string Write(const std::string& name, size_t size, bool goodSignature = true) {
        std::vector<uint8_t> bytes = SerialiseTemplate(other_);
        if (!goodSignature) bytes[8] = '1';
        bytes.resize(size);
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // The queue is cleared after opening so the file dialog gets only the path the test pushes
    // next.
    void OpenOnCategory(int category) {
        dialog.Open();
        dialog.UserSelects(kStartCategory, category);
        ui.chosenFiles.clear();
    }

    std::string dir_;
    Template other_{};
};

TEST_F(StartupImportTest, AGoodFileBringsTheTextsAndTheLargeFontByteOnly) {
    const std::string path = Write("other.ZMX", kTemplateFileSize);
    OpenOnCategory(3);
    ui.chosenFiles.push_back(path);
    dialog.UserClicks(kStartImport);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_FALSE(ui.fileDialogs[0].save);
    ASSERT_EQ(ui.fileDialogs[0].request.filters.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].request.filters[0].label, "Soubory aplikačního generátoru (*.ZMX)");
    EXPECT_EQ(ui.fileDialogs[0].request.filters[0].pattern, "*.ZMX");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(dialog.Value(kStartLargeFonts), 1);
    EXPECT_EQ(dialog.State(kStartCategory).items[1], "Utility (8x12)");
    // A successful import returns the category to 0 and redraws the rows from the imported tables.
    EXPECT_EQ(dialog.Value(kStartCategory), 0);
    EXPECT_EQ(dialog.Text(Row(0)), "1.Import");
    EXPECT_EQ(dialog.Value(kStartTarget), 0);
    page.Apply();
    EXPECT_EQ(Entry(store.tmpl.prompts, 27, 2), "Imported hint");
    // The title screen, startTarget and delimiter1 are not taken from the file, but the key hint
    // and large fonts are.
    EXPECT_EQ(Entry(store.tmpl.prompts, 1, 0), " KESTRAVON  ");
    EXPECT_EQ(Settings().largeFonts, 1);
    EXPECT_EQ(Settings().startTarget, 0);
    EXPECT_EQ(Settings().delimiter1, 44);
}

TEST_F(StartupImportTest, AShortFileKeepsWhatLiesBeyondItsEnd) {
    // Ends inside the last table: its last entry and the large-font byte keep their values.
    const size_t keyHint2 = offsetof(Template, prompts) + PromptTable(27).offset + 2 * 21;
    // The file ends 10 bytes into the 21-byte entry, so that entry is not taken. The rows before
    // it, such as the main menu row, still are.
    const std::string path = Write("short.ZMX", keyHint2 + 10);
    OpenOnCategory(0);
    ui.chosenFiles.push_back(path);
    dialog.UserClicks(kStartImport);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(dialog.Text(Row(0)), "1.Import");
    EXPECT_EQ(dialog.Value(kStartLargeFonts), 0);
    EXPECT_EQ(Entry(page.Texts(), 27, 2), "[ ESC ]: Storno ");
}

TEST_F(StartupImportTest, RefusedFilesAreReportedAndChangeNothing) {
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {Write("wrong.ZMX", kTemplateFileSize, false), "Chybný formát!!!   "},
        {dir_ + "/missing.ZMX", "Nelze otevřít soubor!\n" + dir_ + "/missing.ZMX: soubor nebo složka neexistuje"},
        {dir_, "Nelze otevřít soubor!\n" + dir_ + ": je to složka"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ui.messages.clear();
        TemplateStore fresh = store;
        EditorContext freshContext{fresh, ui, runner, memory};
        StartupPage freshPage(freshContext);
        Dialog freshDialog(StartupPageTemplate(), freshPage);
        freshDialog.Open();
        freshDialog.UserSelects(kStartCategory, 3);
        const PromptTables before = freshPage.Texts();
        ui.chosenFiles.push_back(c.path);
        freshDialog.UserClicks(kStartImport);
        // Each refused file gives exactly one warning captioned "Chyba", and the page's copy,
        // category and large-font box stay as they were.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].caption, "Chyba");
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(std::memcmp(&before, &freshPage.Texts(), sizeof before), 0);
        EXPECT_EQ(freshDialog.Value(kStartCategory), 3);
        EXPECT_EQ(freshDialog.Value(kStartLargeFonts), 0);
    }

    // A cancelled file dialog ends the import with no message.
    ui.chosenFiles.push_back(std::nullopt);  // a cancelled dialog ends the import silently
    dialog.Open();
    ui.messages.clear();
    dialog.UserClicks(kStartImport);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace zemlix
