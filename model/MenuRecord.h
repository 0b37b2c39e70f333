#pragma once
// One terminal menu: up to ten items, each leading to a NavTarget, an
// optional title line, and what the terminal stores when an item is picked.
#include <cstddef>
#include <cstdint>

namespace zemlix {

constexpr int kMenuCount = 10;
constexpr int kMenuItems = 10;

struct MenuRecord {
    uint8_t fontSize;                 // 0 small (16 characters a line), else large (12)
    uint8_t titleOn;
    uint8_t title[21];
    uint8_t itemName[kMenuItems][21];
    uint8_t escTarget;                // NavTarget
    uint8_t itemTarget[kMenuItems];   // NavTarget of item 1..10
    uint8_t storeName;
    uint8_t storeSelection;
    uint8_t passOn;
    uint8_t itemCount;                // written by the download and simulation passes
    uint8_t cursorItem;               // the simulator's selected item (0-based), runtime state
    uint8_t runtime;                  // cleared by the simulator with cursorItem; nothing reads it
    uint8_t reserved[100];            // never read or written
};

static_assert(sizeof(MenuRecord) == 350, "MenuRecord is 350 bytes");
static_assert(offsetof(MenuRecord, title) == 2, "layout");
static_assert(offsetof(MenuRecord, itemName) == 23, "layout");
static_assert(offsetof(MenuRecord, escTarget) == 233, "layout");
static_assert(offsetof(MenuRecord, itemTarget) == 234, "layout");
static_assert(offsetof(MenuRecord, storeName) == 244, "layout");
static_assert(offsetof(MenuRecord, storeSelection) == 245, "layout");
static_assert(offsetof(MenuRecord, passOn) == 246, "layout");
static_assert(offsetof(MenuRecord, itemCount) == 247, "layout");
static_assert(offsetof(MenuRecord, cursorItem) == 248, "layout");
static_assert(offsetof(MenuRecord, runtime) == 249, "layout");
static_assert(offsetof(MenuRecord, reserved) == 250, "layout");

// Line width of a menu: 16 for the small font, 12 for any other value.
int MenuLineWidth(const MenuRecord& menu);

// Every field but the reserved bytes and text tails to 0.
void ResetMenuRecord(MenuRecord& menu);

// Whether item (0-based) shows a character above code 32 (unsigned) within
// its first W characters.
bool MenuItemShowsText(const MenuRecord& menu, int item);

// Number of items showing a character above code 32 (unsigned) within their
// first W characters, wherever they stand.
uint8_t CountMenuItems(const MenuRecord& menu);

// The menu half of PrepareForDownload: title (when shown) and the ten items
// padded with blanks to W characters and cut there; itemCount computed
// before the padding.
void PrepareMenuForDownload(MenuRecord& menu);

// Keeps passOn consistent with the two store flags and the separate-files
// option (TerminalSettings.separateDataFiles). Returns whether the
// "Poslat dál" check box is enabled.
bool ApplyPassOnRule(MenuRecord& menu, bool separateDataFiles);

}  // namespace zemlix
