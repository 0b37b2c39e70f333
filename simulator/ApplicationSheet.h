#pragma once
// A picture of the whole application: every screen the terminal shows for a
// template, each as the simulator first shows it, with its caption and where
// its keys lead. The terminal's own screens come first (main screen with the
// status line at a given time, transfer, utility and settings lists), then
// the forms and menus in the order the template check's walk reaches them
// from the start target. Forms and menus that cannot be reached are only
// named, in one line at the end.
//
// The sheet is written as one PNG picture, or as a self-contained HTML page
// with each screen as embedded PNG data and links between the screens.
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/PixelImage.h"
#include "model/Template.h"

namespace zemlix {

// The time the status line shows unless another is given, so that the same
// template always gives the same sheet.
inline constexpr LocalTime kSheetExampleTime{2026, 3, 5, 14, 7, 0, 4};

// One key of a screen: "1 PŘÍJEM" leads to "Formulář 2" (the screen with
// anchor "form-2"); a line without an anchor only says what happens
// ("Záznam": "uložit").
struct SheetKey {
    std::string key;     // UTF-8
    std::string where;   // UTF-8
    std::string anchor;  // the target screen's anchor, empty for none
    bool leads = true;   // written "key → where", else "key: where"
};

struct SheetScreen {
    std::string anchor;   // "main", "transfer", "utility", "settings", "form-N", "menu-N"
    std::string caption;  // UTF-8: "Menu 1 — SKLAD", "Formulář 2"
    PixelImage display;   // the glass, as DrawDisplayPicture draws it
    std::vector<SheetKey> keys;
};

struct ApplicationSheet {
    std::vector<SheetScreen> screens;
    std::string unreachable;  // UTF-8: the line naming what cannot be reached, empty for nothing
};

ApplicationSheet BuildApplicationSheet(const Template& t, const LocalTime& at);

// The sheet at `scale` (1 or more), captions included.
PixelImage DrawApplicationSheet(const ApplicationSheet& sheet, int scale);

// A page that shows the sheet on any screen, narrow ones included, and loads
// nothing from outside itself. `title` (UTF-8) heads it.
std::string ApplicationSheetHtml(const ApplicationSheet& sheet, int scale, const std::string& title);

// The page's title for a template file ("" for one never saved).
std::string ApplicationSheetTitle(const std::string& templatePath);

enum class SheetFormat { Png, Html };

// By the file name's extension: .png, or .html and .htm; any letter case.
std::optional<SheetFormat> SheetFormatOf(const std::string& path);

// The file's bytes in that format.
std::string ApplicationSheetFile(const ApplicationSheet& sheet, SheetFormat format, int scale,
                                 const std::string& title);

}  // namespace zemlix
