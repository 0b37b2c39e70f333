/*
 * Describes and fills the 27 prompt tables of PromptTables, whose texts sit at fixed byte offsets.
 * kTables gives each table's slot count, width and offset, and PromptSlot turns a 1-based table
 * number and a 0-based slot into a byte address from it, so those offsets must agree with the
 * header's static_asserts. kDefaults pairs each table with its normal-font texts and, for some
 * tables, large-font texts for the first largeCount slots; ResetPromptTables and ResetFontPrompts
 * copy them into the slots. kCategories and the PromptCategory functions describe tables 2..27 for
 * the start-up page.
 */
#include "model/PromptTables.h"

#include "model/TextField.h"

namespace zemlix {

namespace {

// Indexed by table number minus 1. Each offset is the previous offset plus slots times width:
// utilityMenu starts at 64 + 4 * 16 = 128 and deleteDataMenu at 128 + 8 * 21 = 296. The last table
// ends at 2405 + 3 * 21 = 2468, the size of PromptTables.
const PromptTableInfo kTables[kPromptTableCount] = {
    {"titleScreen", 4, 16, 0},
    {"mainMenu", 4, 16, 64},
    {"utilityMenu", 8, 21, 128},
    {"deleteDataMenu", 4, 16, 296},
    {"confirmPrompt", 4, 16, 360},
    {"memoryBattery", 4, 16, 424},
    {"loadLookupMenu", 7, 16, 488},
    {"settingsMenu", 8, 21, 600},
    {"sendPortMenu", 6, 21, 768},
    {"receivePortMenu", 6, 21, 894},
    {"baudRateMenu", 5, 21, 1020},
    {"backlightMenu", 4, 21, 1125},
    {"dataClearingMenu", 4, 21, 1209},
    {"recordDisplayMenu", 6, 21, 1293},
    {"settingsView", 8, 21, 1419},
    {"systemError", 3, 16, 1587},
    {"uploadMenu", 5, 16, 1635},
    {"phoneSetup", 4, 21, 1715},
    {"saveMessages", 5, 16, 1799},
    {"cancelRecordMessages", 5, 16, 1879},
    {"autoClearMessages", 3, 16, 1959},
    {"passwordPrompt", 2, 16, 2007},
    {"connectMessages", 4, 16, 2039},
    {"modemMessages", 3, 16, 2103},
    {"errorMessages", 6, 21, 2151},
    {"miscMessages", 8, 16, 2277},
    {"keyHints", 3, 21, 2405},
};

// Default texts, UTF-8; SetTextFieldUtf8 stores them as Windows-1250.
const char* const kDefaultTitleScreen[] = {" KESTRAVON  ", " Aplikační  ", " Generátor  ", "Verze  2.01"};
const char* const kDefaultMainMenu[] = {"1.Sběr dat  ", "2.Přenos dat", "3.Utility   ", "            "};
const char* const kDefaultUtilityMenu[] = {"1.Nastavení     ", "2.Prohlížení    ", "3.Smazat data   ", "4.Test čtení    ", "5.Datum a čas   ", "6.Nahrát šabl.  ", "7.Paměť a bat.  ", "8.Nahrát lookup "};
const char* const kLargeUtilityMenu[] = {"1.Nastavení ", "2.Prohl.Data", "3.ZrušitData", "4.Test čtení", "5.Nast. času", "6.Nahr. šab.", "7.RAM, bat. ", "8.Nahr.soub."};
const char* const kDefaultDeleteDataMenu[] = {"Smazat data:", "1.Všechna   ", "2.Poslední  ", "3.Storno    "};
const char* const kDefaultConfirmPrompt[] = {"Opravdu ?   ", "1.Ano       ", "2.Ne        ", "            "};
const char* const kDefaultMemoryBattery[] = {"RAM:        ", "Napětí bat. ", "Hlavní:     ", "Záložní:    "};
const char* const kDefaultLoadLookupMenu[] = {"Nahrát:     ", "1. lookup   ", "2. lookup   ", "3. lookup   ", "Všechny soub", "1:Pokračovat", "2:Storno    "};
const char* const kDefaultSettingsMenu[] = {"  [NASTAVENÍ]   ", "1.Port-posílání ", "2.Port-příjem   ", "3.Přenos.rychl. ", "4.Podsvícení LCD", "5.Mazání dat    ", "6.Vl. záznamu   ", "7.Zobr.nastavení"};
const char* const kLargeSettingsMenu[] = {"[Nastavení] ", "1.Posílání  ", "2.Nahrávání ", "3.Rychlost  ", "4.Podsvícení", "5.Rušení    ", "6.Vl.záznamu", "7.Prohlížení"};
const char* const kDefaultSendPortMenu[] = {"Poslat data nebo", "lookup přes:    ", "1. Cradle-IR    ", "2. IrDA         ", "3. Modem        ", "                "};
const char* const kLargeSendPortMenu[] = {"Poslat přes:", "1. Cradle-IR", "2. IrDA     ", "3. Modem    "};
const char* const kDefaultReceivePortMenu[] = {"Nahrání šablony ", "nebo lookup     ", "souboru přes:   ", "1. Cradle-IR    ", "2. IrDA         ", "3. Modem        "};
const char* const kLargeReceivePortMenu[] = {"Nahrát přes:", "1. Cradle-IR", "2. IrDA     ", "3. Modem    "};
const char* const kDefaultBaudRateMenu[] = {"1.115200 bps    ", "2. 57600 bps    ", "3. 38400 bps    ", "4. 19200 bps    ", "5.  9600 bps    "};
const char* const kLargeBaudRateMenu[] = {"1.115200 bps", "2. 57600 bps", "3. 38400 bps", "4. 19200 bps", "5.  9600 bps"};
const char* const kDefaultBacklightMenu[] = {"1.Vyp.podsvícení", "2.Zap.podsvícení", "Vyp. podsv. při ", "nečinosti _0 sec"};
const char* const kLargeBacklightMenu[] = {"Zap. podsv. ", "Vyp. podsv. ", "Trvání:     ", "  _0 sec.   "};
const char* const kDefaultDataClearingMenu[] = {"Smazat data po  ", "odeslání do PC: ", "1.ručně        ", "2.Automaticky   "};
const char* const kLargeDataClearingMenu[] = {"Vymazat data", "po poslání  ", "1.Ručně     ", "2.Automat.  "};
const char* const kDefaultRecordDisplayMenu[] = {"1.Nic           ", "2.Zobraz počet  ", "3.Zobraz data   ", "                ", "Zobr. prompt na ", "LCD: __00 ms    "};
const char* const kLargeRecordDisplayMenu[] = {"1.Nic       ", "2.Zobr. poč.", "3.Zobr. data", "po __00ms   "};
const char* const kDefaultSettingsView[] = {"Posílání dat:   ", "Nahrát:         ", "Rychlost:       ", "Podsvícení:     ", "    Trvání:     ", "Rušení:         ", "Prompt:         ", "    Trvání:     "};
const char* const kLargeSettingsView[] = {"Poslat přes ", "Nahrát přes ", "Rychlost    ", "Podsvícení  ", "Rušení dat  ", "Vl. záznamu "};
const char* const kDefaultSystemError[] = {"Syst. chyba!", "Volejte     ", "servis!     "};
const char* const kDefaultUploadMenu[] = {"Vše(po jednom)", "Vše (připojit)", "Další soubor: ", " 1:Pokračovat ", " 2:Storno   "};
const char* const kDefaultPhoneSetup[] = {"Posílat data přes:", "Modem           ", "                ", "Tel. číslo:     "};
const char* const kLargePhoneSetup[] = {"Přes: MODEM ", "Tel. číslo  "};
const char* const kDefaultSaveMessages[] = {"Aktualiz.!! ", "Vloženo!!   ", "Plná paměť! ", "Stiskni[ESC]", "Výstup OK!! "};
const char* const kDefaultCancelRecordMessages[] = {"Zrušit záz.?", "7>Ano   9>Ne", "Opravdu ?   ", "1>Ano   3>Ne", "Zrušeno!!   "};
const char* const kDefaultAutoClearMessages[] = {"Přenos hotov", "Rušení...   ", "Všechny soub"};
const char* const kDefaultPasswordPrompt[] = {"Heslo:      ", " Špatně !!  "};
const char* const kDefaultConnectMessages[] = {"Připojuji...", "            ", "Stiskni Esc", "pro zrušení."};
const char* const kDefaultModemMessages[] = {"Inicializuji", "Připojuji...", "Připojeno !!"};
const char* const kDefaultErrorMessages[] = {"Špatný typ dat!!", "Data krátká!!   ", "Data dlouhá!!   ", "Špatný uvoz. kód", "Data nenalezena!", "Stiskněte ...   "};
const char* const kLargeErrorMessages[] = {"Špatný typ! ", "Moc krátké! ", "moc dlouhé! ", "Špatný kód! ", "Nenalezeno! ", "Stiskni kl. "};
const char* const kDefaultMiscMessages[] = {"Nahrávám... ", "Nahrávání OK", "Chyba nahr.!", "Čekejte     ", "Posílám...  ", "Přenos.:    ", "Hotovo      ", "Čas vypršel !!!"};
const char* const kDefaultKeyHints[] = {"F8:Uprav F9:Zruš", "[Enter]: Vybrat ", "[ ESC ]: Storno "};
const char* const kLargeKeyHints[] = {"F8:Upr F9:Zr", "Enter:Vybrat", " ESC :Storno"};

// ResetPromptTables reads normal[0..slots-1] and ResetFontPrompts reads large[0..largeCount-1]
// without any check, so each array must hold at least that many texts; every array here holds
// exactly that many.
struct TableDefaults {
    const char* const* normal;  // one text per slot
    const char* const* large;   // texts of the first largeCount slots, or nullptr
    // Slots at and above largeCount have no large-font text: LargeFontPromptText returns nullptr
    // for them and a large-font reset leaves them as they are. sendPortMenu, for example, has 6
    // slots and largeCount 4, so slots 4 and 5 keep their texts.
    int largeCount;
};

// Indexed by table number minus 1, in kTables order; large == nullptr marks a table that
// ResetFontPrompts never touches.
const TableDefaults kDefaults[kPromptTableCount] = {
    {kDefaultTitleScreen, nullptr, 0},
    {kDefaultMainMenu, nullptr, 0},
    {kDefaultUtilityMenu, kLargeUtilityMenu, 8},
    {kDefaultDeleteDataMenu, nullptr, 0},
    {kDefaultConfirmPrompt, nullptr, 0},
    {kDefaultMemoryBattery, nullptr, 0},
    {kDefaultLoadLookupMenu, nullptr, 0},
    {kDefaultSettingsMenu, kLargeSettingsMenu, 8},
    {kDefaultSendPortMenu, kLargeSendPortMenu, 4},
    {kDefaultReceivePortMenu, kLargeReceivePortMenu, 4},
    {kDefaultBaudRateMenu, kLargeBaudRateMenu, 5},
    {kDefaultBacklightMenu, kLargeBacklightMenu, 4},
    {kDefaultDataClearingMenu, kLargeDataClearingMenu, 4},
    {kDefaultRecordDisplayMenu, kLargeRecordDisplayMenu, 4},
    {kDefaultSettingsView, kLargeSettingsView, 6},
    {kDefaultSystemError, nullptr, 0},
    {kDefaultUploadMenu, nullptr, 0},
    {kDefaultPhoneSetup, kLargePhoneSetup, 2},
    {kDefaultSaveMessages, nullptr, 0},
    {kDefaultCancelRecordMessages, nullptr, 0},
    {kDefaultAutoClearMessages, nullptr, 0},
    {kDefaultPasswordPrompt, nullptr, 0},
    {kDefaultConnectMessages, nullptr, 0},
    {kDefaultModemMessages, nullptr, 0},
    {kDefaultErrorMessages, kLargeErrorMessages, 6},
    {kDefaultMiscMessages, nullptr, 0},
    {kDefaultKeyHints, kLargeKeyHints, 3},
};

// What the start-up page shows for one category in each font mode: how many entries can be edited
// and the size tag beside its name.
struct Category {
    uint8_t entries;       // editable entries with normal fonts
    uint8_t largeEntries;  // with large fonts
    const char* sizeTag;
    const char* largeSizeTag;
};

// Category i is table i + 2.
const Category kCategories[kPromptCategoryCount] = {
    {3, 3, "(3x12)", "(3x12)"},
    {8, 8, "(8x16)", "(8x12)"},
    {4, 4, "(4x12)", "(4x12)"},
    {4, 4, "(3x12)", "(3x12)"},
    {4, 4, "(4x12)", "(4x12)"},
    {7, 7, "(7x12)", "(7x12)"},
    {8, 8, "(8x16)", "(8x12)"},
    {6, 4, "(6x16)", "(4x12)"},
    {6, 4, "(6x16)", "(4x12)"},
    {5, 5, "(5x16)", "(5x12)"},
    {4, 4, "(4x16)", "(4x12)"},
    {4, 4, "(4x16)", "(4x12)"},
    {6, 4, "(6x16)", "(4x12)"},
    {8, 6, "(8x16)", "(6x12)"},
    {3, 3, "(3x12)", "(3x12)"},
    {5, 5, "(5x12)", "(5x12)"},
    {4, 2, "(4x16)", "(2x12)"},
    {5, 5, "(5x12)", "(5x12)"},
    {5, 5, "(5x12)", "(5x12)"},
    {3, 3, "(3x12)", "(3x12)"},
    {2, 2, "(2x12)", "(2x12)"},
    {4, 4, "(4x12)", "(4x12)"},
    {3, 3, "(3x12)", "(3x12)"},
    {6, 6, "(6x16)", "(6x12)"},
    {8, 8, "(8x12)", "(8x12)"},
    {3, 3, "(3x16)", "(3x12)"},
};

}  // namespace

// tableNumber must be 1..27; 0 or 28 would index outside kTables.
const PromptTableInfo& PromptTable(int tableNumber) { return kTables[tableNumber - 1]; }

// Raw address arithmetic on the struct: the table's offset plus slot times width. Table 3, slot 2
// gives 128 + 2 * 21 = 170, the third 21-byte row of utilityMenu. It relies on PromptTables having
// no padding, which the header's size and offset asserts pin down; slot is not compared with the
// table's slot count.
uint8_t* PromptSlot(PromptTables& tables, int tableNumber, int slot) {
    const PromptTableInfo& info = PromptTable(tableNumber);
    return reinterpret_cast<uint8_t*>(&tables) + info.offset + slot * info.width;
}

// The read-only counterpart, with the same arithmetic and preconditions.
const uint8_t* PromptSlot(const PromptTables& tables, int tableNumber, int slot) {
    const PromptTableInfo& info = PromptTable(tableNumber);
    return reinterpret_cast<const uint8_t*>(&tables) + info.offset + slot * info.width;
}

// slot must be below the table's slot count, the length of every normal array.
const char* DefaultPromptText(int tableNumber, int slot) { return kDefaults[tableNumber - 1].normal[slot]; }

// A table without large texts has largeCount 0, so every slot yields nullptr and the null large
// pointer is never read.
const char* LargeFontPromptText(int tableNumber, int slot) {
    const TableDefaults& defaults = kDefaults[tableNumber - 1];
    return slot < defaults.largeCount ? defaults.large[slot] : nullptr;
}

// Every slot of every table gets its normal-font default, whatever the current font;
// ResetFontPrompts is the step that swaps in large-font texts.
void ResetPromptTables(PromptTables& tables) {
    for (int t = 1; t <= kPromptTableCount; ++t) {
        const PromptTableInfo& info = PromptTable(t);
        for (int s = 0; s < info.slots; ++s) SetTextFieldUtf8(PromptSlot(tables, t, s), info.width, DefaultPromptText(t, s));
    }
}

void ResetFontPrompts(PromptTables& tables, bool large) {
    // The tables whose texts depend on the font are those with large-font defaults.
    for (int t = 1; t <= kPromptTableCount; ++t) {
        // Tables without large texts have font-independent defaults and are left alone; 12 of the
        // 27 tables pass this test.
        if (kDefaults[t - 1].large == nullptr) continue;
        const PromptTableInfo& info = PromptTable(t);
        for (int s = 0; s < info.slots; ++s) {
            // With large set, slots from largeCount on get nullptr and are skipped, so phoneSetup,
            // for example, has only slots 0 and 1 rewritten; switching back to normal rewrites
            // every slot of these tables.
            const char* text = large ? LargeFontPromptText(t, s) : DefaultPromptText(t, s);
            if (text != nullptr) SetTextFieldUtf8(PromptSlot(tables, t, s), info.width, text);
        }
    }
}

// Category 0 is table 2 (mainMenu) and category 25 is table 27 (keyHints); table 1 has no
// category.
int PromptCategoryTable(int category) { return category + 2; }

// category must be 0..25. The two counts differ only for some categories: category 7 (table 9,
// sendPortMenu) has 6 entries in normal fonts and 4 in large.
int PromptCategoryEntries(int category, bool largeFonts) {
    return largeFonts ? kCategories[category].largeEntries : kCategories[category].entries;
}

// 16 characters only for a 21-byte table in normal fonts, 12 otherwise: category 1 (utilityMenu,
// width 21) gives 16 normal and 12 large, category 0 (mainMenu, width 16) gives 12 in both.
int PromptCategoryLimit(int category, bool largeFonts) {
    return PromptTable(PromptCategoryTable(category)).width == 21 && !largeFonts ? 16 : 12;
}

// Category 3, for example, gives 12263.
int PromptCategoryNameText(int category) { return 12260 + category; }

// Picks the tag for the font mode; category must be 0..25, as for the counts.
const char* PromptCategorySizeTag(int category, bool largeFonts) {
    return largeFonts ? kCategories[category].largeSizeTag : kCategories[category].sizeTag;
}

}  // namespace zemlix
