#pragma once
// The texts the terminal shows on its own screens: 27 tables of fixed-width
// slots (16 or 21 bytes), each slot one zero-terminated Windows-1250 text.
// Tables are numbered 1..27 in file order, slots 0-based within a table.
#include <cstddef>
#include <cstdint>

namespace zemlix {

struct PromptTables {
    uint8_t titleScreen[4][16];
    uint8_t mainMenu[4][16];
    uint8_t utilityMenu[8][21];
    uint8_t deleteDataMenu[4][16];
    uint8_t confirmPrompt[4][16];
    uint8_t memoryBattery[4][16];
    uint8_t loadLookupMenu[7][16];
    uint8_t settingsMenu[8][21];
    uint8_t sendPortMenu[6][21];
    uint8_t receivePortMenu[6][21];
    uint8_t baudRateMenu[5][21];
    uint8_t backlightMenu[4][21];
    uint8_t dataClearingMenu[4][21];
    uint8_t recordDisplayMenu[6][21];
    uint8_t settingsView[8][21];
    uint8_t systemError[3][16];
    uint8_t uploadMenu[5][16];
    uint8_t phoneSetup[4][21];
    uint8_t saveMessages[5][16];
    uint8_t cancelRecordMessages[5][16];
    uint8_t autoClearMessages[3][16];
    uint8_t passwordPrompt[2][16];
    uint8_t connectMessages[4][16];
    uint8_t modemMessages[3][16];
    uint8_t errorMessages[6][21];
    uint8_t miscMessages[8][16];
    uint8_t keyHints[3][21];
};

static_assert(sizeof(PromptTables) == 2468, "PromptTables is 2468 bytes");
static_assert(offsetof(PromptTables, mainMenu) == 64, "layout");
static_assert(offsetof(PromptTables, utilityMenu) == 128, "layout");
static_assert(offsetof(PromptTables, deleteDataMenu) == 296, "layout");
static_assert(offsetof(PromptTables, confirmPrompt) == 360, "layout");
static_assert(offsetof(PromptTables, memoryBattery) == 424, "layout");
static_assert(offsetof(PromptTables, loadLookupMenu) == 488, "layout");
static_assert(offsetof(PromptTables, settingsMenu) == 600, "layout");
static_assert(offsetof(PromptTables, sendPortMenu) == 768, "layout");
static_assert(offsetof(PromptTables, receivePortMenu) == 894, "layout");
static_assert(offsetof(PromptTables, baudRateMenu) == 1020, "layout");
static_assert(offsetof(PromptTables, backlightMenu) == 1125, "layout");
static_assert(offsetof(PromptTables, dataClearingMenu) == 1209, "layout");
static_assert(offsetof(PromptTables, recordDisplayMenu) == 1293, "layout");
static_assert(offsetof(PromptTables, settingsView) == 1419, "layout");
static_assert(offsetof(PromptTables, systemError) == 1587, "layout");
static_assert(offsetof(PromptTables, uploadMenu) == 1635, "layout");
static_assert(offsetof(PromptTables, phoneSetup) == 1715, "layout");
static_assert(offsetof(PromptTables, saveMessages) == 1799, "layout");
static_assert(offsetof(PromptTables, cancelRecordMessages) == 1879, "layout");
static_assert(offsetof(PromptTables, autoClearMessages) == 1959, "layout");
static_assert(offsetof(PromptTables, passwordPrompt) == 2007, "layout");
static_assert(offsetof(PromptTables, connectMessages) == 2039, "layout");
static_assert(offsetof(PromptTables, modemMessages) == 2103, "layout");
static_assert(offsetof(PromptTables, errorMessages) == 2151, "layout");
static_assert(offsetof(PromptTables, miscMessages) == 2277, "layout");
static_assert(offsetof(PromptTables, keyHints) == 2405, "layout");

constexpr int kPromptTableCount = 27;
constexpr int kPromptCategoryCount = 26;

struct PromptTableInfo {
    const char* name;   // "titleScreen", ...
    uint8_t slots;
    uint8_t width;      // 16 or 21
    uint16_t offset;    // from the first byte of table 1
};

// Table tableNumber (1..27).
const PromptTableInfo& PromptTable(int tableNumber);

// The slot (0-based) of table tableNumber (1..27): width bytes.
uint8_t* PromptSlot(PromptTables& tables, int tableNumber, int slot);
const uint8_t* PromptSlot(const PromptTables& tables, int tableNumber, int slot);

// Default texts as UTF-8; the large-font default is nullptr where an entry
// has none.
const char* DefaultPromptText(int tableNumber, int slot);
const char* LargeFontPromptText(int tableNumber, int slot);

// Every slot takes its default text as a zero-terminated Windows-1250 text;
// the bytes after the terminator are kept.
void ResetPromptTables(PromptTables& tables);

// The texts that depend on the font: for normal, every entry of tables 3, 8,
// 9..15, 18, 25 and 27 takes its default; for large, the entries that have a
// large-font default take it and the others keep their texts.
void ResetFontPrompts(PromptTables& tables, bool large);

// The start-up page lists tables 2..27 as categories 0..25.
int PromptCategoryTable(int category);                              // table number
int PromptCategoryEntries(int category, bool largeFonts);           // editable entries
int PromptCategoryLimit(int category, bool largeFonts);             // characters per entry
int PromptCategoryNameText(int category);                           // MessageText number 12260 + category
const char* PromptCategorySizeTag(int category, bool largeFonts);   // "(3x12)", ...

}  // namespace zemlix
