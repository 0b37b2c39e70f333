/*
 * Checks that BuildApplicationSheet lists the terminal's four fixed screens, followed by every
 * menu and form reachable in the walk's order. Each screen carries a caption, its keys and where
 * they lead, and the picture the display shows, and the sheet also names what cannot be reached.
 * ApplicationSheetFile writes the sheet as a PNG or as a single HTML page. The tests compare the
 * list with ReachableTargets and each picture with what the simulator draws after the same keys.
 * They also check where the PNG puts each part, that the HTML is self-contained, that output
 * repeats byte for byte, and how the format follows the extension. Warehouse builds the template
 * most tests share.
 */
#include "simulator/ApplicationSheet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "model/TemplateCheck.h"
#include "simulator/DisplayFont.h"
#include "simulator/DisplayPicture.h"
#include "simulator/PngDecoding.h"
#include "simulator/SimFixture.h"

namespace zemlix {
namespace {

using testing::DecodePng;

// A fixed time, so that the status line and the written bytes repeat from run to run.
const LocalTime kAt{2026, 11, 24, 9, 5, 0, 2};

std::vector<std::string> Anchors(const ApplicationSheet& sheet) {
    std::vector<std::string> anchors;
    for (const SheetScreen& s : sheet.screens) anchors.push_back(s.anchor);
    return anchors;
}

// For an unknown anchor, this records a failure and returns an empty screen, so the caller can go
// on.
const SheetScreen& Screen(const ApplicationSheet& sheet, const std::string& anchor) {
    for (const SheetScreen& s : sheet.screens)
        if (s.anchor == anchor) return s;
    static const SheetScreen none;
    ADD_FAILURE() << "no screen " << anchor;
    return none;
}

std::vector<std::string> KeyLines(const SheetScreen& s) {
    std::vector<std::string> lines;
    // A key that leads somewhere reads "key → where #anchor"; one that does not reads "key:
    // where", e.g. "Záznam: poslat dál".
    for (const SheetKey& k : s.keys) lines.push_back(k.key + (k.leads ? " → " : ": ") + k.where + (k.anchor.empty() ? "" : " #" + k.anchor));
    return lines;
}

// Start at menu 1: PŘÍJEM leads to form 2, VÝDEJ to form 3; menu 4 is only
// reached through Esc of form 2; form 5 has an input row but nothing leads
// to it.
void Warehouse(SimBench& b) {
    b.tmpl.terminalSettings.startTarget = 1;
    b.Menu(1).titleOn = 1;
    SetTextFieldUtf8(b.Menu(1).title, sizeof b.Menu(1).title, "SKLAD");
    b.Item(1, 0, "PŘÍJEM", NavTargetOfForm(2));
    b.Item(1, 1, "VÝDEJ", NavTargetOfForm(3));
    b.Row(2, 0, 2, "Kód:", 6);
    b.Form(2).rowInputMark[0] = '_';
    b.Row(2, 1, 10, "Počet:");
    // Esc of form 2 is the only way to reach menu 4.
    b.Form(2).escTarget = NavTargetOfMenu(4);
    b.Form(2).nextTarget = NavTargetOfMenu(1);
    b.Form(2).recordAction = 3;
    b.Row(3, 0, 1, "Text:", 10);
    b.Row(3, 1, 11, "Poslat:");
    b.Item(4, 0, "ZPĚT", 0);
    // Form 5 has a row but nothing leads to it, so it is listed in "formuláře 1, 4–10".
    b.Row(5, 0, 1, "Nikdy:", 5);
}

TEST(ApplicationSheet, ListsTheScreensValidatesWalkReachesAndNamesTheRest) {
    struct Case {
        const char* name;
        void (*build)(SimBench&);
        std::vector<std::string> reached;  // after the terminal's own four screens
        const char* unreachable;
    };
    const Case cases[] = {
        {"a menu reached only through Esc, an unreachable form", Warehouse,
         {"menu-1", "form-2", "form-3", "menu-4"}, "Nedosažitelné: menu 2–3, 5–10; formuláře 1, 4–10"},
        {"start at form 1, whose Next leads to itself",
         [](SimBench& b) {
             b.Row(1, 0, 1, "A:", 5);
             b.Row(2, 0, 1, "B:", 5);
         },
         {"form-1"}, "Nedosažitelné: menu 1–10; formuláře 2–10"},
        {"large-font menus and form, a target no editor writes",
         [](SimBench& b) {
             b.tmpl.terminalSettings.startTarget = 1;
             b.Menu(1).fontSize = 1;
             b.Item(1, 0, "DÁL", NavTargetOfMenu(10));
             // Target 99 does not change what is reachable; the next test shows it leading to the
             // main menu.
             b.Item(1, 1, "NIKAM", 99);
             b.Menu(10).fontSize = 1;
             b.Item(10, 0, "FORMULÁŘ", NavTargetOfForm(10));
             b.Form(10).fontSize = 1;
             b.Row(10, 0, 1, "Velký:", 5);
             b.Form(10).nextTarget = NavTargetOfMenu(1);
         },
         {"menu-1", "menu-10", "form-10"}, "Nedosažitelné: menu 2–9; formuláře 1–9"},
        {"everything reachable",
         [](SimBench& b) {
             b.tmpl.terminalSettings.startTarget = 1;
             for (int m = 1; m <= 10; ++m) {
                 b.Item(m, 0, "F", NavTargetOfForm(m));
                 // Menu 10's second item leads to menu 1, since 10 % 10 + 1 = 1. The ten menus
                 // form a cycle, each opening its form, so nothing is unreachable.
                 b.Item(m, 1, "M", NavTargetOfMenu(m % 10 + 1));
             }
         },
         {}, ""},
    };
    for (const Case& c : cases) {
        SimBench b;
        c.build(b);
        const ApplicationSheet sheet = BuildApplicationSheet(b.tmpl, kAt);
        std::vector<std::string> expected = {"main", "transfer", "utility", "settings"};
        std::vector<std::string> walked = expected;
        // The walk runs on a copy prepared for simulation, as the runtime would use it.
        Template prepared = b.tmpl;
        PrepareForSimulation(prepared);
        for (int target : ReachableTargets(prepared))
            walked.push_back(target <= 10 ? "form-" + std::to_string(target) : "menu-" + std::to_string(target - 10));
        expected.insert(expected.end(), c.reached.begin(), c.reached.end());
        // A case with no list takes the walk itself as expected and must then have 4 + 10 + 10 =
        // 24 screens.
        if (c.reached.empty()) expected = walked;
        // The sheet must follow the walk's order and also match the case's own list.
        EXPECT_EQ(Anchors(sheet), walked) << c.name;
        EXPECT_EQ(Anchors(sheet), expected) << c.name;
        EXPECT_EQ(sheet.screens.size(), c.reached.empty() ? 24u : expected.size()) << c.name;
        EXPECT_EQ(sheet.unreachable, c.unreachable) << c.name;
    }
}

TEST(ApplicationSheet, CaptionsAndWhereTheKeysLead) {
    SimBench b;
    Warehouse(b);
    b.Item(1, 2, "KONEC", 99);
    const ApplicationSheet sheet = BuildApplicationSheet(b.tmpl, kAt);
    EXPECT_EQ(Screen(sheet, "main").caption, "Hlavní menu");
    EXPECT_EQ(KeyLines(Screen(sheet, "main")),
              (std::vector<std::string>{"1 → Menu 1 #menu-1", "2 → Přenos dat #transfer", "3 → Utility #utility"}));
    EXPECT_EQ(KeyLines(Screen(sheet, "settings")), (std::vector<std::string>{"Esc → Utility #utility"}));
    EXPECT_EQ(Screen(sheet, "menu-1").caption, "Menu 1 — SKLAD");
    EXPECT_EQ(KeyLines(Screen(sheet, "menu-1")),
              (std::vector<std::string>{"1 PŘÍJEM → Formulář 2 #form-2", "2 VÝDEJ → Formulář 3 #form-3",
                                        "3 KONEC → Hlavní menu #main", "Esc → Hlavní menu #main"}));
    EXPECT_EQ(Screen(sheet, "menu-4").caption, "Menu 4") << "no title";
    EXPECT_EQ(Screen(sheet, "form-2").caption, "Formulář 2");
    EXPECT_EQ(KeyLines(Screen(sheet, "form-2")),
              (std::vector<std::string>{"Esc → Menu 4 #menu-4", "Po záznamu → Menu 1 #menu-1", "Záznam: poslat dál"}));
}

// Each screen is the one the simulator shows when the keys lead there.
TEST(ApplicationSheet, ScreensAreWhatTheSimulatorShows) {
    SimBench b;
    Warehouse(b);
    // The runtime's clock is set to the sheet's time, so the status lines match.
    b.clock.now = kAt;
    const ApplicationSheet sheet = BuildApplicationSheet(b.tmpl, kAt);
    auto expectShown = [&](const std::string& anchor) {
        // Draws the runtime's display as it stands now and compares it pixel for pixel with the
        // sheet's screen.
        const PixelImage shown = DrawDisplayPicture(b.rt.display);
        EXPECT_TRUE(Screen(sheet, anchor).display.rgb == shown.rgb) << anchor;
    };
    // One tick brings up the main screen.
    b.Ticks(1);
    expectShown("main");
    EXPECT_EQ(b.rt.display.statusLine, Utf8ToCp1250("lis24 09:05 0000"));
    b.Keys({kKey1});
    expectShown("menu-1");
    b.Keys({kKey1});
    expectShown("form-2");  // its input mark and counter row
    PressKey(b.rt, kKeyEsc);  // the runtime's Esc: the face's would flip the alpha mode first
    expectShown("menu-4");
    // From menu 4, key 1 (target 0) and then key 2 reach the transfer screen.
    b.Keys({kKey1, kKey2});
    expectShown("transfer");
    // Esc leaves the transfer screen; key 3 opens the utility screen.
    b.Keys({kKeyEsc, kKey3});
    expectShown("utility");
    b.Keys({kKey1});
    expectShown("settings");
    // Another time shows another status line.
    EXPECT_FALSE(BuildApplicationSheet(b.tmpl, kSheetExampleTime).screens[0].display.rgb ==
                 Screen(sheet, "main").display.rgb);
}

// The corners of the screens' bezels: a bezel pixel with paper left of it and above.
std::vector<std::pair<int, int>> BezelCorners(const PixelImage& image) {
    // The bezel colour, looked up exactly.
    const Rgb bezel{24, 26, 30};
    std::vector<std::pair<int, int>> corners;
    // The scan starts at 1 so both neighbours exist. Corners are found row by row, left to right,
    // which must match the order of the screens.
    for (int y = 1; y < image.height; ++y)
        for (int x = 1; x < image.width; ++x)
            if (image.At(x, y) == bezel && image.At(x - 1, y) != bezel && image.At(x, y - 1) != bezel)
                corners.emplace_back(x, y);
    return corners;
}

bool ShowsText(const PixelImage& image, int x, int y, const std::string& utf8) {
    // Draws the text alone on white, one cell per byte of its one-byte encoding and 14 px high,
    // starting 1 px down.
    PixelImage expected(kDisplayCellWidth * static_cast<int>(Utf8ToCp1250(utf8).size()), 14, Rgb{255, 255, 255});
    DrawDisplayText(expected, 0, 1, Utf8ToCp1250(utf8), kDisplayInk, expected.width);
    // A single differing pixel means the text is not there.
    for (int row = 0; row < expected.height; ++row)
        for (int col = 0; col < expected.width; ++col)
            if (image.At(x + col, y + row) != expected.At(col, row)) return false;
    return true;
}

TEST(ApplicationSheet, PngShowsEveryScreenUnderItsCaptionAtAnyScale) {
    SimBench b;
    Warehouse(b);
    const ApplicationSheet sheet = BuildApplicationSheet(b.tmpl, kAt);
    const std::string png = ApplicationSheetFile(sheet, SheetFormat::Png, 1, "x");
    // The output starts with the eight-byte PNG signature.
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const PixelImage image = DecodePng(png);
    const PixelImage drawn = DrawApplicationSheet(sheet, 1);
    ASSERT_EQ(image.width, drawn.width);
    ASSERT_EQ(image.height, drawn.height);
    // The file's pixels are exactly what DrawApplicationSheet draws at scale 1.
    EXPECT_TRUE(image.rgb == drawn.rgb);
    // Cells as wide as the longest line, "Po záznamu -> Formulář 3".
    EXPECT_EQ(image.width, 12 + 4 * 24 * 9 + 3 * 16 + 12);

    const auto corners = BezelCorners(image);
    ASSERT_EQ(corners.size(), sheet.screens.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto [x, y] = corners[i];
        const SheetScreen& s = sheet.screens[i];
        // Each caption's text box starts 18 px above its bezel corner.
        EXPECT_TRUE(ShowsText(image, x, y - 18, s.caption)) << s.caption;
        // The display picture lies 3 px inside the bezel.
        PixelImage glass(kDisplayGlassWidth, kDisplayGlassHeight, Rgb{});
        for (int row = 0; row < glass.height; ++row)
            for (int col = 0; col < glass.width; ++col) glass.Set(col, row, image.At(x + 3 + col, y + 3 + row));
        EXPECT_TRUE(glass.rgb == s.display.rgb) << s.caption;
        EXPECT_TRUE(ShowsText(image, x, y + 119 + 6, s.keys[0].key + " -> " + s.keys[0].where)) << s.caption;
    }
    // The unreachable line sits 12 px above the bottom edge, with its 14 px text height.
    EXPECT_TRUE(ShowsText(image, 12, image.height - 12 - 14, sheet.unreachable));

    const PixelImage twice = DecodePng(ApplicationSheetFile(sheet, SheetFormat::Png, 2, "x"));
    ASSERT_EQ(twice.width, 2 * image.width);
    ASSERT_EQ(twice.height, 2 * image.height);
    // The scale 2 file equals image.Scaled(2) pixel for pixel.
    EXPECT_TRUE(twice.rgb == image.Scaled(2).rgb);
}

TEST(ApplicationSheet, HtmlIsOnePageWithEmbeddedScreensAndLinks) {
    SimBench b;
    Warehouse(b);
    // An item name with HTML special characters, to check escaping.
    SetTextFieldUtf8(b.Menu(4).itemName[0], sizeof b.Menu(4).itemName[0], "<b>&");
    const ApplicationSheet sheet = BuildApplicationSheet(b.tmpl, kAt);
    const std::string html = ApplicationSheetFile(sheet, SheetFormat::Html, 2, ApplicationSheetTitle("/srv/SKLAD.ZMX"));
    EXPECT_NE(html.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
    EXPECT_NE(html.find("<title>Obrazovky aplikace: SKLAD.ZMX</title>"), std::string::npos);
    EXPECT_NE(html.find("1 &lt;b&gt;&amp; → <a href=\"#main\">Hlavní menu</a>"), std::string::npos);
    EXPECT_NE(html.find("<p>Nedosažitelné: menu 2–3, 5–10; formuláře 1, 4–10</p>"), std::string::npos);
    // Nothing comes from outside the page.
    EXPECT_EQ(html.find("http"), std::string::npos);
    EXPECT_EQ(html.find("url("), std::string::npos);
    // Every src or href must be an embedded PNG or a link within the page.
    EXPECT_EQ(std::regex_search(html, std::regex("(src|href)=\"(?!data:image/png;base64,|#)")), false);

    const std::regex section("<section id=\"([a-z0-9-]+)\">\\n<h2>([^<]*)</h2>\\n<img alt=\"[^\"]*\" width=\"(\\d+)\" "
                             "height=\"(\\d+)\" src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\">");
    std::vector<std::string> ids;
    size_t i = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), section); it != std::sregex_iterator(); ++it, ++i) {
        const std::smatch& m = *it;
        ASSERT_LT(i, sheet.screens.size());
        const SheetScreen& s = sheet.screens[i];
        ids.push_back(m[1]);
        EXPECT_EQ(m[1], s.anchor);
        EXPECT_EQ(m[2], s.caption);
        // 334 x 226 is each display picture at scale 2, so a picture at scale 1 is 167 x 113.
        EXPECT_EQ(m[3], "334");
        EXPECT_EQ(m[4], "226");
        const PixelImage shown = DecodePng(testing::FromBase64(m[5]));
        EXPECT_EQ(shown.width, 334);
        EXPECT_TRUE(shown.rgb == s.display.Scaled(2).rgb) << s.anchor;
    }
    // There is one section for each screen, in the sheet's order.
    EXPECT_EQ(i, sheet.screens.size());
    // Every link leads to a screen of the page.
    const std::regex link("href=\"#([a-z0-9-]+)\"");
    int links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it, ++links)
        EXPECT_NE(std::find(ids.begin(), ids.end(), (*it)[1]), ids.end()) << (*it)[1];
    // More than ten links, each checked above to resolve to a section id.
    EXPECT_GT(links, 10);
}

TEST(ApplicationSheet, TheSameTemplateGivesTheSameBytes) {
    SimBench b;
    Warehouse(b);
    for (SheetFormat format : {SheetFormat::Png, SheetFormat::Html}) {
        // Two separate builds from the same template and time must give identical bytes in each
        // format.
        const std::string first = ApplicationSheetFile(BuildApplicationSheet(b.tmpl, kAt), format, 2, "t");
        const std::string second = ApplicationSheetFile(BuildApplicationSheet(b.tmpl, kAt), format, 2, "t");
        EXPECT_EQ(first, second);
    }
}

TEST(ApplicationSheet, FormatFollowsTheExtension) {
    EXPECT_EQ(SheetFormatOf("a.png"), SheetFormat::Png);
    // The extension is matched without regard to case and only in the last path component, so
    // "dir.png/a" has no format.
    EXPECT_EQ(SheetFormatOf("dir.x/A.PNG"), SheetFormat::Png);
    EXPECT_EQ(SheetFormatOf("a.Html"), SheetFormat::Html);
    EXPECT_EQ(SheetFormatOf("a.htm"), SheetFormat::Html);
    EXPECT_EQ(SheetFormatOf("a.jpg"), std::nullopt);
    EXPECT_EQ(SheetFormatOf("dir.png/a"), std::nullopt);
    // An empty path gives the title for a new template.
    EXPECT_EQ(ApplicationSheetTitle(""), "Obrazovky aplikace: Nový");
}

// Not a timed test: disabled by default, run with
//   build/zemlix_tests --gtest_also_run_disabled_tests --gtest_filter='SheetBenchmark.*'
// The sheet of a template whose ten forms and ten menus are all reachable,
// built and written as PNG, in under 200 ms (the best of five runs).
TEST(SheetBenchmark, DISABLED_TwentyScreensAsPngUnder200Ms) {
    SimBench b;
    b.tmpl.terminalSettings.startTarget = 1;
    // Ten menus, each opening its form and leading on to the next menu, with eight rows per form,
    // so all 24 screens are built.
    for (int m = 1; m <= 10; ++m) {
        b.Item(m, 0, "FORMULÁŘ", NavTargetOfForm(m));
        b.Item(m, 1, "DALŠÍ MENU", NavTargetOfMenu(m % 10 + 1));
        for (int r = 0; r < 8; ++r) b.Row(m, r, 1 + r % 6, "Pole:", 8);
    }
    double best = 1e9;
    size_t bytes = 0;
    // The best of five runs is taken, which leaves out slow first runs.
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const ApplicationSheet sheet = BuildApplicationSheet(b.tmpl, kAt);
        bytes = ApplicationSheetFile(sheet, SheetFormat::Png, 1, "t").size();
        // 4 fixed screens plus 10 menus and 10 forms.
        ASSERT_EQ(sheet.screens.size(), 24u);
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("sheet of 24 screens: %.1f ms, %zu bytes of PNG\n", best, bytes);
    EXPECT_LT(best, 200.0);
}

}  // namespace
}  // namespace zemlix
