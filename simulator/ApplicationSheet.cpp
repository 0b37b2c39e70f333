/*
 * Builds a sheet of a template's screens and writes it out as a PNG picture or as HTML.
 * BuildApplicationSheet prepares a copy of the template. It takes a picture of each screen by
 * running a new SimRuntime with a fixed clock and a host that shows nothing. For each screen it
 * lists the keys and where they lead, then names the menus and forms no path reaches.
 * DrawApplicationSheet lays the screens out on one image, and ApplicationSheetHtml writes sections
 * with embedded PNGs and links between the anchors. SheetFormatOf picks the format from the file
 * name, and ApplicationSheetFile calls the matching writer.
 */
#include "simulator/ApplicationSheet.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "base/Cp1250.h"
#include "base/MessageText.h"
#include "model/TemplateCheck.h"
#include "model/TextField.h"
#include "simulator/DisplayFont.h"
#include "simulator/DisplayPicture.h"
#include "simulator/FormEntry.h"
#include "simulator/SimRuntime.h"

namespace zemlix {
namespace {

enum : int {
    kTextMainScreen = 12950,     // "Hlavní menu"
    kTextTransferScreen = 12951, // "Přenos dat"
    kTextUtilityList = 12952,    // "Utility"
    kTextSettingsList = 12953,   // "Nastavení"
    kTextMenuCaption = 12954,    // "Menu %s"
    kTextFormCaption = 12955,    // "Formulář %s"
    kTextNextKey = 12956,        // "Po záznamu"
    kTextRecordKey = 12957,      // "Záznam"
    kTextUnreachable = 12958,    // "Nedosažitelné: %s"
    kTextMenus = 12959,          // "menu %s"
    kTextForms = 12960,          // "formuláře %s"
    kTextSheetTitle = 12963,     // "Obrazovky aplikace: %s"
    // Adding a form's recordAction to this number gives the text for that action.
    kTextRecordActionFirst = 11700,  // "uložit" .. "výstupní zobrazení"
};

// Record actions 0–5 have a text. Any higher value is shown as its number, so 7 shows as "7".
constexpr int kLastRecordAction = 5;

// The shown part of a fixed-width text: at most `cells` characters, without
// the blanks that end it, as UTF-8.
std::string ShownText(const uint8_t* field, size_t width, int cells) {
    // Bytes below a space count as blanks at the end. "ANO   " with 6 cells becomes "ANO".
    std::string bytes = TextFieldBytes(field, width).substr(0, static_cast<size_t>(cells));
    while (!bytes.empty() && (bytes.back() == ' ' || static_cast<uint8_t>(bytes.back()) < ' ')) bytes.pop_back();
    return Cp1250ToUtf8(bytes);
}

// Where a NavTarget leads, as the simulator follows it: codes no editor
// writes lead to the main screen, as 0 does.
struct Destination {
    std::string caption;
    // The id of the target screen: "form-N", "menu-N" or "main". These match the anchors of the
    // sheet's screens.
    std::string anchor;
};

Destination DestinationOf(int target) {
    // Any kind other than Form or Menu falls through to the main screen.
    const NavDestination to = DecodeNavTarget(static_cast<uint8_t>(target));
    const std::string n = std::to_string(to.number);
    if (to.kind == NavDestination::Kind::Form) return {TextWithValue(kTextFormCaption, n), "form-" + n};
    if (to.kind == NavDestination::Kind::Menu) return {TextWithValue(kTextMenuCaption, n), "menu-" + n};
    return {MessageText(kTextMainScreen), "main"};
}

SheetKey LeadsTo(const std::string& key, int target) {
    const Destination d = DestinationOf(target);
    // `true` marks a key that leads somewhere. It is drawn with an arrow and linked in HTML.
    return SheetKey{key, d.caption, d.anchor, true};
}

SheetKey LeadsToScreen(const std::string& key, int captionText, const char* anchor) {
    return SheetKey{key, MessageText(captionText), anchor, true};
}

// The status line reads the clock at this time, always.
class FixedClock : public Clock {
public:
    explicit FixedClock(const LocalTime& at) : at_(at) {}
    // NowMs is 0 and SleepMs returns at once, so a picture never waits. Now gives every screen the
    // same time.
    uint64_t NowMs() override { return 0; }
    LocalTime Now() override { return at_; }
    void SleepMs(uint32_t) override {}

private:
    LocalTime at_;
};

// Screens are shown without a user: nothing to warn, nothing to post.
class QuietHost : public SimHost {
public:
    void ShowWarning(int, int) override {}
    void PostCommand(int) override {}
    void ReleasePointer() override {}
};

// Each screen on a fresh simulator over its own copy of the template, as it
// shows after the start: the runtime keeps its positions in the records.
struct ScreenCamera {
    const Template& prepared;
    FixedClock clock;
    QuietHost host;

    PixelImage Shoot(const std::function<void(SimRuntime&)>& show) {
        // A copy for each picture, so positions one picture leaves in the records cannot move the
        // next.
        Template copy = prepared;
        SimRuntime rt(copy, host, clock);
        // Every picture starts from the main menu, as after start-up. `show` then makes its moves.
        ShowMainMenu(rt, RedrawArea::WholeDisplay);
        show(rt);
        return DrawDisplayPicture(rt.display);
    }
};

std::string MenuKeyName(int item, const MenuRecord& menu) {
    // Item 9 gets the digit 0, the tenth key.
    const std::string digit = std::to_string((item + 1) % 10);
    const std::string name = ShownText(menu.itemName[item], sizeof menu.itemName[item], MenuLineWidth(menu));
    return name.empty() ? digit : digit + " " + name;
}

SheetScreen MenuScreen(ScreenCamera& camera, const Template& t, int m) {
    // Menu numbers start at 1.
    const MenuRecord& menu = t.menus[m - 1];
    SheetScreen s;
    s.anchor = "menu-" + std::to_string(m);
    s.caption = TextWithValue(kTextMenuCaption, std::to_string(m));
    const std::string title = ShownText(menu.title, sizeof menu.title, MenuLineWidth(menu));
    // The title is added only when the menu shows it and it is not blank.
    if (menu.titleOn && !title.empty()) s.caption += " — " + title;
    s.display = camera.Shoot([m](SimRuntime& rt) { EnterMenu(rt, m); });
    // The item count is capped at kMenuItems.
    for (int i = 0; i < menu.itemCount && i < kMenuItems; ++i) s.keys.push_back(LeadsTo(MenuKeyName(i, menu), menu.itemTarget[i]));
    s.keys.push_back(LeadsTo("Esc", menu.escTarget));
    return s;
}

SheetScreen FormScreen(ScreenCamera& camera, const Template& t, int n) {
    const FormRecord& form = t.forms[n - 1];
    SheetScreen s;
    s.anchor = "form-" + std::to_string(n);
    s.caption = TextWithValue(kTextFormCaption, std::to_string(n));
    s.display = camera.Shoot([n](SimRuntime& rt) { EnterForm(rt, n); });
    s.keys.push_back(LeadsTo("Esc", form.escTarget));
    s.keys.push_back(LeadsTo(MessageText(kTextNextKey), form.nextTarget));
    const std::string action = form.recordAction <= kLastRecordAction
                                   ? MessageText(kTextRecordActionFirst + form.recordAction)
                                   : std::to_string(form.recordAction);
    s.keys.push_back(SheetKey{MessageText(kTextRecordKey), action, "", false});
    return s;
}

// "2–4, 7, 9–10"
std::string NumberRanges(const std::vector<int>& numbers) {
    // Expects numbers in ascending order. j moves ahead while each next number is one more than
    // the last. A run of two becomes "9–10", a single number stays alone, and an empty list gives
    // "".
    std::string text;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[i]);
        if (j > i) text += "–" + std::to_string(numbers[j]);
        i = j + 1;
    }
    return text;
}

}  // namespace

ApplicationSheet BuildApplicationSheet(const Template& t, const LocalTime& at) {
    // The caller's template stays as it is; only the copy is prepared.
    Template prepared = t;
    PrepareForSimulation(prepared);
    ScreenCamera camera{prepared, FixedClock(at), QuietHost()};
    ApplicationSheet sheet;

    // Key 1 on the main screen leads to form 1 when startTarget is 0, and to menu 1 otherwise.
    const int start = prepared.terminalSettings.startTarget == 0 ? NavTargetOfForm(1) : NavTargetOfMenu(1);
    SheetScreen main{"main", MessageText(kTextMainScreen), camera.Shoot([](SimRuntime& rt) { ClockTick(rt); }),
                     {LeadsTo("1", start), LeadsToScreen("2", kTextTransferScreen, "transfer"),
                      LeadsToScreen("3", kTextUtilityList, "utility")}};
    sheet.screens.push_back(main);
    // The fixed screens are reached from the main menu by key 2, key 3, or key 3 then 1.
    sheet.screens.push_back({"transfer", MessageText(kTextTransferScreen),
                             camera.Shoot([](SimRuntime& rt) { PressKey(rt, kKey2); }),
                             {LeadsTo("Esc", kNavMainMenu)}});
    sheet.screens.push_back({"utility", MessageText(kTextUtilityList),
                             camera.Shoot([](SimRuntime& rt) { PressKey(rt, kKey3); }),
                             {LeadsToScreen("1", kTextSettingsList, "settings"), LeadsTo("Esc", kNavMainMenu)}});
    sheet.screens.push_back({"settings", MessageText(kTextSettingsList), camera.Shoot([](SimRuntime& rt) {
                                 PressKey(rt, kKey3);
                                 PressKey(rt, kKey1);
                             }),
                             {LeadsToScreen("Esc", kTextUtilityList, "utility")}});

    // Indexed by navigation target. Screens are added in the order ReachableTargets returns them.
    bool reached[kFormCount + kMenuCount + 1] = {};
    for (int target : ReachableTargets(prepared)) {
        reached[target] = true;
        const NavDestination to = DecodeNavTarget(static_cast<uint8_t>(target));
        sheet.screens.push_back(to.kind == NavDestination::Kind::Form ? FormScreen(camera, prepared, to.number)
                                                                      : MenuScreen(camera, prepared, to.number));
    }
    // Collected in ascending order, as NumberRanges needs.
    std::vector<int> menus, forms;
    for (int m = 1; m <= kMenuCount; ++m)
        if (!reached[NavTargetOfMenu(m)]) menus.push_back(m);
    for (int n = 1; n <= kFormCount; ++n)
        if (!reached[NavTargetOfForm(n)]) forms.push_back(n);
    std::string list;
    if (!menus.empty()) list = TextWithValue(kTextMenus, NumberRanges(menus));
    // The "; " goes between the two parts only when both are present.
    if (!forms.empty()) list += (list.empty() ? "" : "; ") + TextWithValue(kTextForms, NumberRanges(forms));
    if (!list.empty()) sheet.unreachable = TextWithValue(kTextUnreachable, list);
    return sheet;
}

namespace {

// The sheet at scale 1: screens in rows of up to four cells, each cell a
// caption, the display in its bezel and the keys, one text line each.
constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kBezel{24, 26, 30};
constexpr int kMargin = 12;
constexpr int kGap = 16;
constexpr int kLineHeight = 14;
constexpr int kBezelWidth = 3;
constexpr int kCellColumns = 32;  // the most text cells a line under a screen shows
constexpr int kSheetColumns = 4;
// The display's height plus the bezel on both sides.
constexpr int kFramedHeight = kDisplayGlassHeight + 2 * kBezelWidth;
const char* const kArrow = " -> ";

// A key that leads is drawn as "1 -> Menu 2". One that does not is drawn as "Záznam: uložit".
std::string KeyLine(const SheetKey& key) { return key.key + (key.leads ? kArrow : ": ") + key.where; }

// Text in the display's font, one line, black on the paper.
void Write(PixelImage& sheet, int x, int y, const std::string& utf8, int right) {
    // The display font takes CP1250 bytes. `right` is the right edge of the line.
    DrawDisplayText(sheet, x, y + 1, Utf8ToCp1250(utf8), kDisplayInk, right);
}

// One cell per CP1250 byte, so "Menu 2" is 6 cells wide.
int TextWidth(const std::string& utf8) { return kDisplayCellWidth * static_cast<int>(Utf8ToCp1250(utf8).size()); }

// Every cell as wide as the widest caption or key line, within bounds.
int CellWidth(const ApplicationSheet& sheet) {
    // At least the framed display and at most 32 cells. Longer lines are cut at the cell's right
    // edge.
    int width = kDisplayGlassWidth + 2 * kBezelWidth;
    for (const SheetScreen& s : sheet.screens) {
        width = std::max(width, TextWidth(s.caption));
        for (const SheetKey& key : s.keys) width = std::max(width, TextWidth(KeyLine(key)));
    }
    return std::min(width, kCellColumns * kDisplayCellWidth);
}

int CellHeight(const SheetScreen& s) {
    // Follows the drawing below: the caption plus 4, the framed display plus 6, then one line per
    // key.
    return kLineHeight + 4 + kFramedHeight + 6 + static_cast<int>(s.keys.size()) * kLineHeight;
}

}  // namespace

PixelImage DrawApplicationSheet(const ApplicationSheet& sheet, int scale) {
    const int count = static_cast<int>(sheet.screens.size());
    // At least one column even with no screens, so the division below stays valid. For example, 10
    // screens give 4 columns and 3 rows.
    const int columns = std::max(1, std::min(count, kSheetColumns));
    const int rows = (count + columns - 1) / columns;
    std::vector<int> rowHeight(rows, 0);
    // A row is as tall as its tallest cell.
    for (int i = 0; i < count; ++i) rowHeight[i / columns] = std::max(rowHeight[i / columns], CellHeight(sheet.screens[i]));
    const int cellWidth = CellWidth(sheet);
    // The image is also wide enough for the unreachable line.
    const int width =
        std::max(2 * kMargin + columns * cellWidth + (columns - 1) * kGap, 2 * kMargin + TextWidth(sheet.unreachable));
    int height = kMargin;
    for (int h : rowHeight) height += h + kGap;
    if (!sheet.unreachable.empty()) height += kLineHeight + kGap;
    // Every row added a gap, and the last one becomes the bottom margin. Rows of 100 and 120 give
    // 12+116+136−16+12 = 260.
    height += kMargin - kGap;

    PixelImage image(width, height, kPaper);
    int top = kMargin;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns && row * columns + col < count; ++col) {
            const SheetScreen& s = sheet.screens[row * columns + col];
            const int left = kMargin + col * (cellWidth + kGap), right = left + cellWidth;
            int y = top;
            Write(image, left, y, s.caption, right);
            y += kLineHeight + 4;
            // Fills the bezel first, then puts the display inside it, inset by the bezel width.
            image.FillRect(left, y, kDisplayGlassWidth + 2 * kBezelWidth, kFramedHeight, kBezel);
            image.Blit(s.display, left + kBezelWidth, y + kBezelWidth);
            y += kFramedHeight + 6;
            for (const SheetKey& key : s.keys) {
                Write(image, left, y, KeyLine(key), right);
                y += kLineHeight;
            }
        }
        top += rowHeight[row] + kGap;
    }
    if (!sheet.unreachable.empty()) Write(image, kMargin, top, sheet.unreachable, width - kMargin);
    if (scale > 1) return image.Scaled(scale);
    return image;
}

namespace {

// Escapes the characters HTML treats as markup, so the text is safe inside elements and quoted
// attributes. Anchors are not escaped; this file builds them from fixed words and numbers.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of 3 bytes gives 4 digits. For example, 4 bytes give 8 digits, and the last group
    // ends "==".
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (n > 2) v |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        // The '=' padding stands in for missing bytes: one for a 2-byte tail, two for a 1-byte
        // tail.
        out += n > 1 ? kDigits[v >> 6 & 63] : '=';
        out += n > 2 ? kDigits[v & 63] : '=';
    }
    return out;
}

}  // namespace

std::string ApplicationSheetHtml(const ApplicationSheet& sheet, int scale, const std::string& title) {
    // Any scale below 1 is treated as 1.
    scale = std::max(1, scale);
    // The width and height attributes give the scaled size. The CSS max-width lets an image shrink
    // on narrow screens.
    const std::string w = std::to_string(kDisplayGlassWidth * scale), h = std::to_string(kDisplayGlassHeight * scale);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        Escaped(title) +
        "</title>\n<style>\n"
        "body{margin:" + std::to_string(kMargin * scale) + "px;font:" + std::to_string(13 * scale) +
        "px/1.4 monospace;color:#000;background:#fff}\n"
        "h1{font-size:1.2em;margin:0 0 1em}\n"
        ".screens{display:flex;flex-wrap:wrap;gap:" + std::to_string(kGap * scale) + "px}\n"
        "section{width:" + std::to_string((kDisplayGlassWidth + 2 * kBezelWidth) * scale) + "px;max-width:100%}\n"
        "h2{font-size:1em;margin:0 0 .3em}\n"
        "img{display:block;box-sizing:content-box;width:" + w + "px;max-width:calc(100% - " +
        std::to_string(2 * kBezelWidth * scale) + "px);height:auto;border:" + std::to_string(kBezelWidth * scale) +
        "px solid #181a1e;image-rendering:pixelated}\n"
        "ul{list-style:none;margin:.4em 0 0;padding:0}\n"
        "</style>\n</head>\n<body>\n<h1>" + Escaped(title) + "</h1>\n<div class=\"screens\">\n";
    for (const SheetScreen& s : sheet.screens) {
        // The section's id is the screen's anchor, so key links can jump to it.
        html += "<section id=\"" + s.anchor + "\">\n<h2>" + Escaped(s.caption) + "</h2>\n<img alt=\"" +
                Escaped(s.caption) + "\" width=\"" + w + "\" height=\"" + h + "\" src=\"data:image/png;base64," +
                Base64(EncodePng(s.display.Scaled(scale))) + "\">\n<ul>\n";
        for (const SheetKey& key : s.keys) {
            std::string where = Escaped(key.where);
            // Keys with no anchor, such as the record action, show plain text.
            if (!key.anchor.empty()) where = "<a href=\"#" + key.anchor + "\">" + where + "</a>";
            html += "<li>" + Escaped(key.key) + (key.leads ? " → " : ": ") + where + "</li>\n";
        }
        html += "</ul>\n</section>\n";
    }
    html += "</div>\n";
    if (!sheet.unreachable.empty()) html += "<p>" + Escaped(sheet.unreachable) + "</p>\n";
    html += "</body>\n</html>\n";
    return html;
}

std::string ApplicationSheetTitle(const std::string& templatePath) {
    // With no '/', rfind gives npos, so the +1 makes the start 0 and the whole path is kept.
    const std::string name = templatePath.substr(templatePath.rfind('/') + 1);
    // An empty name means a template not yet saved.
    return TextWithValue(kTextSheetTitle, name.empty() ? MessageText(kTextNewTemplate) : name);
}

std::optional<SheetFormat> SheetFormatOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    // The dot must be in the last part of the path, so "a.b/c" has no format.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    // The extension is lowercased, so "X.HTM" gives Html.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png") return SheetFormat::Png;
    if (extension == "html" || extension == "htm") return SheetFormat::Html;
    return std::nullopt;
}

std::string ApplicationSheetFile(const ApplicationSheet& sheet, SheetFormat format, int scale,
                                 const std::string& title) {
    // Any other format is written as a PNG.
    if (format == SheetFormat::Html) return ApplicationSheetHtml(sheet, scale, title);
    return EncodePng(DrawApplicationSheet(sheet, scale));
}

}  // namespace zemlix
