/*
 * Describes every field of a template's byte image as a tree that other code walks to export,
 * import, diff and check templates. Spec tables built with offsetof and sizeof give each record's
 * members, and BuildTree lays them out per menu, form, lookup file, prompt table and settings
 * block. The Dictionary fills in each leaf's path, value kind, range, value names and description
 * from the Meanings table. The tree and its path index are built once on first use and never
 * change, so the Leaf pointers they hand out stay valid. The free functions read and write a
 * leaf's number or text in an image, turn values into keys and words, and find the byte runs where
 * two images differ.
 */
#include "model/TemplateFields.h"

#include <cctype>
#include <cstring>
#include <map>

#include "base/MessageText.h"

#include "model/TextField.h"

namespace zemlix {

namespace {

// One field of a record: its name in the struct, where it lies and what it
// holds. An array field of numbers becomes an array of leaves.
struct FieldSpec {
    const char* name;
    size_t offset;
    size_t size;
    LeafKind kind;
    // Used only for Text. kFull lets the text fill every byte of the slot, and any other value
    // makes SpecLeaf keep the last byte for a terminator.
    uint8_t capacity;  // Text; 0 means width - 1
};

// Texts whose full slot needs no terminator.
constexpr uint8_t kFull = 0xFF;


// ---- the dictionary ----

struct NameEntry {
    const char* key;
    int text;            // MessageText number of the editor's list entry, 0 for none
    const char* label;   // the label where there is no text number
};

// A dictionary entry for one leaf path. low and high bound the valid values, and names, when not
// empty, names each code by its position. counts is the word an Ordinal value is shown with, such
// as "item", and description is the leaf's one-line meaning.
struct Meaning {
    const char* path;
    ValueKind kind;
    unsigned low, high;
    std::vector<NameEntry> names;  // Code: index = code
    const char* counts;
    const char* description;
};

// One-letter aliases that keep the Meanings rows short.
constexpr ValueKind Q = ValueKind::Quantity;
constexpr ValueKind F = ValueKind::Flag;
constexpr ValueKind C = ValueKind::Code;
constexpr ValueKind O = ValueKind::Ordinal;
constexpr ValueKind N = ValueKind::NavTarget;
constexpr ValueKind X = ValueKind::Character;

// Name lists shared by several paths. Each entry's position is the code it names, so small is 0
// and large is 1.
const std::vector<NameEntry> kFontNames = {{"small", 11504, ""}, {"large", 11505, ""}};
const std::vector<NameEntry> kPortNames = {{"cradle-ir", 12100, ""}, {"irda", 12101, ""}, {"modem", 12102, ""}};
const std::vector<NameEntry> kStartStopNames = {
    {"industrial", 0, "Industrial 2 of 5"}, {"interleaved", 0, "Interleaved 2 of 5"}, {"matrix", 0, "Matrix 2 of 5"}};
const std::vector<NameEntry> kLengthModeNames = {{"two-lengths", 0, "dvě pevné délky"}, {"min-max", 0, "min./max. délka"}};

// Paths and texts of the leaves; a Number leaf not listed is a flag.
const std::vector<Meaning>& Meanings() {
    // Built once on the first call. Dictionary keeps pointers into this vector, so it must outlive
    // every leaf. A Text leaf listed here gets the range 0 to 0 and ends up as Quantity, whatever
    // kind is written for it.
    static const std::vector<Meaning> meanings = {
        {"menus.fontSize", C, 0, 1, kFontNames, "", "font of the menu: small (16 characters a line) or large (12)"},
        {"menus.titleOn", F, 0, 1, {}, "", "the menu shows its title as its first line"},
        {"menus.title", Q, 0, 0, {}, "", "title text, at most 16 characters (12 with the large font)"},
        {"menus.items.name", Q, 0, 0, {}, "", "item text, at most 16 characters (12 with the large font)"},
        {"menus.items.target", N, 0, 20, {}, "", "where the item leads"},
        {"menus.escTarget", N, 0, 20, {}, "", "where Esc leads"},
        {"menus.storeName", F, 0, 1, {}, "", "the menu's name is stored (\"Uložit název\")"},
        {"menus.storeSelection", F, 0, 1, {}, "", "the chosen item is stored (\"Uložit vybranou položku\")"},
        {"menus.passOn", F, 0, 1, {}, "", "the stored data is passed on (\"Poslat dál\")"},
        {"menus.itemCount", Q, 0, 10, {}, "", "number of items the terminal lists; written before a download or a run"},
        {"menus.cursorItem", O, 0, 9, {}, "item", "the simulator's selected item"},
        {"menus.runtime", Q, 0, 255, {}, "", "cleared by the simulator when it enters the menu; nothing reads it"},

        {"forms.fontSize", C, 0, 1, kFontNames, "", "font of the form: small (16 characters, 8 rows) or large (12, rows 1 to 4)"},
        {"forms.escTarget", N, 0, 20, {}, "", "where Esc leads"},
        {"forms.nextTarget", N, 0, 20, {}, "", "where the terminal goes after a complete record"},
        {"forms.stampPlacement", C, 0, 2, {{"none", 11500, ""}, {"top", 11800, ""}, {"bottom", 11801, ""}}, "",
         "where the date/time stamp is added to the record"},
        {"forms.stampSplit", F, 0, 1, {}, "", "date and time as two separate fields"},
        {"forms.stampYear", F, 0, 1, {}, "", "year in the date"},
        {"forms.stampYearDigits", C, 0, 1, {{"four", 11810, ""}, {"two", 11811, ""}}, "", "digits of the year"},
        {"forms.stampMonth", F, 0, 1, {}, "", "month in the date"},
        {"forms.stampDay", F, 0, 1, {}, "", "day in the date"},
        {"forms.stampDateSepOn", F, 0, 1, {}, "", "a separator between the date parts"},
        {"forms.stampDateSep", Q, 0, 0, {}, "", "date separator, one character"},
        {"forms.stampDateOrder", C, 0, 2,
         {{"year-month-day", 11820, ""}, {"month-day-year", 11821, ""}, {"day-month-year", 11822, ""}}, "",
         "order of the date parts"},
        {"forms.stampHour", F, 0, 1, {}, "", "hour in the time"},
        {"forms.stampMinute", F, 0, 1, {}, "", "minute in the time"},
        {"forms.stampSecond", F, 0, 1, {}, "", "second in the time"},
        {"forms.stampTimeSepOn", F, 0, 1, {}, "", "a separator between the time parts"},
        {"forms.stampTimeSep", Q, 0, 0, {}, "", "time separator, one character"},
        {"forms.recordAction", C, 0, 5,
         {{"store", 11700, ""},
          {"update-lookup", 11701, ""},
          {"store-and-update", 11702, ""},
          {"send", 11703, ""},
          {"output-record", 11704, ""},
          {"output-display", 11705, ""}},
         "", "what the terminal does with a complete record"},
        {"forms.lookupFile", C, 0, 3, {{"none", 11500, ""}, {"file-1", 11506, ""}, {"file-2", 11507, ""}, {"file-3", 11508, ""}},
         "", "the lookup file the form works with"},
        {"forms.rows.lookupField", C, 0, 24, {}, "", "the lookup field the row reads; \"-\" and \"+\" mark the row on the display"},
        {"forms.rows.type", C, 0, 12,
         {{"none", 11500, ""},
          {"text", 11710, ""},
          {"integer", 11711, ""},
          {"real", 11712, ""},
          {"letters", 11713, ""},
          {"auto", 11714, ""},
          {"binary", 11715, ""},
          {"lookup", 11716, ""},
          {"fixed-data", 11717, ""},
          {"prompt", 11718, ""},
          {"counter", 11719, ""},
          {"pass-on", 11720, ""},
          {"extension", 11721, ""}},
         "", "data type of the row; text to binary are the input rows"},
        {"forms.rows.prompt", Q, 0, 0, {}, "", "prompt text, at most 16 characters (12 on a large-font form)"},
        {"forms.rows.input", C, 0, 2, {{"reader", 11730, ""}, {"keypad", 11731, ""}, {"both", 11732, ""}}, "",
         "where the row's data comes from"},
        {"forms.rows.minLen", Q, 0, 50, {}, "", "minimum data length"},
        {"forms.rows.maxLen", Q, 0, 50, {}, "", "maximum data length"},
        {"forms.rows.fixedLenOn", F, 0, 1, {}, "", "the data is padded to a fixed length"},
        {"forms.rows.justify", C, 0, 3,
         {{"left-blanks", 11900, ""}, {"right-blanks", 11901, ""}, {"left-zeros", 11902, ""}, {"right-zeros", 11903, ""}},
         "", "justification used with the fixed length"},
        {"forms.rows.fixedLen", Q, 0, 50, {}, "", "fixed data length"},
        {"forms.rows.initOn", F, 0, 1, {}, "",
         "the row starts with its initial value; on a lookup row: the lookup fields' data is stored"},
        {"forms.rows.initValue", Q, 0, 0, {}, "", "initial value, at most 9 characters"},
        {"forms.rows.prefixOn", F, 0, 1, {}, "", "a prefix is added to the data"},
        {"forms.rows.prefix", Q, 0, 0, {}, "", "prefix, up to 10 characters of any code but 0"},
        {"forms.rows.suffixOn", F, 0, 1, {}, "", "a suffix is added to the data"},
        {"forms.rows.suffix", Q, 0, 0, {}, "", "suffix, up to 10 characters of any code but 0"},
        {"forms.rows.partialOn", F, 0, 1, {}, "", "only part of a scanned code is read"},
        {"forms.rows.partialStart", Q, 0, 50, {}, "", "position of the first character read, from 1"},
        {"forms.rows.partialMax", Q, 1, 50, {}, "", "number of characters read"},
        {"forms.rows.leadTestOn", F, 0, 1, {}, "", "the leading code is tested"},
        {"forms.rows.leadCode", Q, 0, 0, {}, "", "leading code, at most 6 characters"},
        {"forms.rows.autoEnter", C, 0, 2, {{"no", 11910, ""}, {"scan-enter", 11911, ""}, {"enter-scan", 11912, ""}}, "",
         "Auto-ENTER"},
        {"forms.rows.inputMark", X, 0, 255, {}, "", "character that fills the empty input positions; 0 none"},
        {"forms.lastInputRow", Q, 0, 8, {}, "", "the last input row, 1 to 8, 0 none; written before a download or a run"},
        {"forms.currentRow", O, 0, 7, {}, "row", "the simulator's current row"},

        {"lookups.lineLength", Q, 0, 255, {}, "", "length of one line of the lookup file"},
        {"lookups.fieldCount", Q, 0, 8, {}, "", "number of fields in a line"},
        {"lookups.keyField", O, 0, 7, {}, "field", "the key field"},
        {"lookups.fieldOffset", Q, 0, 255, {}, "", "position in the line of the field's first character, from 1"},
        {"lookups.fieldLength", Q, 0, 255, {}, "", "length of the field (its maximum length in a delimited file)"},
        {"lookups.delimiter", X, 0, 255, {}, "", "character between the fields; 0 fixed-length fields"},
        {"lookups.sendToPc", F, 0, 1, {}, "", "the lookup data may be sent back to the PC"},
        {"lookups.notFoundAction", C, 0, 3,
         {{"continue", 12000, ""}, {"show-errors", 12001, ""}, {"insert", 12002, ""}, {"show-errors-and-insert", 12003, ""}},
         "", "what the terminal does when an entry is not found"},

        {"terminalSettings.leadFlag", F, 0, 1, {}, "", "always 1; no page edits it"},
        {"terminalSettings.startTarget", C, 0, 1, {{"form-1", 12200, ""}, {"menu-1", 12201, ""}}, "",
         "where the terminal application starts"},
        {"terminalSettings.delimiter1", X, 0, 255, {}, "", "first field delimiter of a record; 0 none"},
        {"terminalSettings.delimiter2", X, 0, 255, {}, "", "second field delimiter of a record; 0 none"},
        {"terminalSettings.separateDataFiles", F, 0, 1, {}, "", "the data of each form goes to a data file of its own"},
        {"terminalSettings.sendPort", C, 0, 2, kPortNames, "", "port for sending data or lookup files"},
        {"terminalSettings.phoneNumber", Q, 0, 0, {}, "", "telephone number for the modem, at most 20 characters"},
        {"terminalSettings.receivePort", C, 0, 2, kPortNames, "", "port for receiving a template or lookup file"},
        {"terminalSettings.baudRate", C, 0, 4,
         {{"115200", 12110, ""}, {"57600", 12111, ""}, {"38400", 12112, ""}, {"19200", 12113, ""}, {"9600", 12114, ""}},
         "", "transfer speed in bit/s"},
        {"terminalSettings.backlight", C, 0, 1, {{"off", 12120, ""}, {"on", 12121, ""}}, "", "backlight"},
        {"terminalSettings.backlightTimeout", Q, 1, 9, {}, "", "idle time before the backlight goes off, in tens of seconds"},
        {"terminalSettings.dataClearing", C, 0, 1, {{"manual", 12130, ""}, {"automatic", 12131, ""}}, "",
         "collected data is deleted by hand or after it was sent"},
        {"terminalSettings.recordDisplay", C, 0, 2, {{"none", 12140, ""}, {"count", 12141, ""}, {"record", 12142, ""}},
         "", "what the display shows of a complete record"},
        {"terminalSettings.recordDisplayTime", Q, 0, 99, {}, "",
         "how long the record display stays, in tenths of a second; 0 until a key"},
        {"terminalSettings.protect", F, 0, 1, {}, "", "the function asks for the password"},
        {"terminalSettings.password", Q, 0, 0, {}, "", "terminal password, at most 10 letters and digits"},
        {"terminalSettings.largeFonts", F, 0, 1, {}, "", "the terminal shows its own texts in the large font"},

        {"readerSettings.interleave25StartStop", C, 0, 2, kStartStopNames, "", "start/stop pattern read for Interleaved 2 of 5"},
        {"readerSettings.industrial25StartStop", C, 0, 2, kStartStopNames, "", "start/stop pattern read for Industrial 2 of 5"},
        {"readerSettings.matrix25StartStop", C, 0, 2, kStartStopNames, "", "start/stop pattern read for Matrix 2 of 5"},
        {"readerSettings.codabarStartStopKind", C, 0, 3,
         {{"lower-lower", 0, "abcd / abcd"}, {"lower-tne", 0, "abcd / tn*e"}, {"upper-upper", 0, "ABCD / ABCD"},
          {"upper-tne", 0, "ABCD / TN*E"}},
         "", "Codabar start/stop form; \"lower-lower\" whenever codabarSendStartStop is off"},
        {"readerSettings.msiCheckMode", C, 0, 2,
         {{"single-modulo-10", 0, "Single Modulo 10"}, {"double-modulo-10", 0, "Double Modulo 10"},
          {"modulo-11-10", 0, "Modulo 11 && 10"}},
         "", "MSI check digit verification"},
        {"readerSettings.msiCheckSend", C, 0, 2,
         {{"omit-last", 0, "Poslední neposlané číslo  "}, {"send", 0, "Posláno    "},
          {"omit-last-two", 0, "Poslední 2 neposlaná čísla   "}},
         "", "MSI check digit transmission"},
        {"readerSettings.readRedundancy", C, 0, 3,
         {{"none", 11610, ""}, {"once", 11611, ""}, {"twice", 11612, ""}, {"three-times", 11613, ""}}, "",
         "read redundancy"},
        {"readerSettings.scanMode", C, 0, 8,
         {{"auto-off", 11600, ""},
          {"continuous", 11601, ""},
          {"auto-disconnect", 11602, ""},
          {"alternate", 11603, ""},
          {"momentary", 11604, ""},
          {"repeat", 11605, ""},
          {"laser", 11606, ""},
          {"test", 11607, ""},
          {"aiming", 11608, ""}},
         "", "scan mode"},
        {"readerSettings.readDelay", Q, 1, 255, {}, "", "read delay in seconds"},
    };
    return meanings;
}

// The descriptions of the reader's flags.
const struct {
    // Matched by exact field name after the readerSettings. prefix. An entry is used only where
    // Meanings gave the leaf no description.
    const char* name;
    const char* description;
} kReaderDescriptions[] = {
    {"code39", "Code 39 enabled"},
    {"italianPharmacode", "Italian Pharmacode enabled"},
    {"frenchPharmacode", "French Pharmacode enabled"},
    {"industrial25", "Industrial 2 of 5 enabled"},
    {"interleave25", "Interleaved 2 of 5 enabled"},
    {"matrix25", "Matrix 2 of 5 enabled"},
    {"codabar", "Codabar enabled"},
    {"code93", "Code 93 enabled"},
    {"code128", "Code 128 enabled"},
    {"upce", "UPC-E enabled"},
    {"upceAddon2", "UPC-E with 2-digit add-on enabled"},
    {"upceAddon5", "UPC-E with 5-digit add-on enabled"},
    {"ean8", "EAN-8 enabled"},
    {"ean8Addon2", "EAN-8 with 2-digit add-on enabled"},
    {"ean8Addon5", "EAN-8 with 5-digit add-on enabled"},
    {"ean13Upca", "EAN-13 and UPC-A enabled"},
    {"ean13Addon2", "EAN-13 with 2-digit add-on enabled"},
    {"ean13Addon5", "EAN-13 with 5-digit add-on enabled"},
    {"msi", "MSI enabled"},
    {"plessey", "Plessey enabled"},
    {"telepen", "Telepen enabled"},
    {"telepenNumeric", "numeric Telepen; off: AIM Telepen (full ASCII)"},
    {"rss14Limited", "RSS-14 Limited enabled"},
    {"rss14Expanded", "RSS-14 Expanded enabled"},
    {"rss14", "RSS-14 enabled"},
    {"rss14SendCodeId", "RSS-14: transmit the code identifier"},
    {"rss14SendAppId", "RSS-14: transmit the application identifier"},
    {"rss14SendCheck", "RSS-14: transmit the check character"},
    {"rss14LimitedSendCodeId", "RSS-14 Limited: transmit the code identifier"},
    {"rss14LimitedSendAppId", "RSS-14 Limited: transmit the application identifier"},
    {"rss14LimitedSendCheck", "RSS-14 Limited: transmit the check character"},
    {"rss14ExpandedSendCodeId", "RSS-14 Expanded: transmit the code identifier"},
    {"code39SendStartStop", "Code 39: transmit the start/stop characters"},
    {"code39VerifyCheck", "Code 39: verify the check digit"},
    {"code39SendCheck", "Code 39: transmit the check digit"},
    {"code39FullAscii", "Code 39: full ASCII decoding"},
    {"italianPharmacodeSendCheck", "Italian Pharmacode: transmit the check digit"},
    {"frenchPharmacodeSendCheck", "French Pharmacode: transmit the check digit"},
    {"interleave25VerifyCheck", "Interleaved 2 of 5: verify the check digit"},
    {"interleave25SendCheck", "Interleaved 2 of 5: transmit the check digit"},
    {"industrial25VerifyCheck", "Industrial 2 of 5: verify the check digit"},
    {"industrial25SendCheck", "Industrial 2 of 5: transmit the check digit"},
    {"matrix25VerifyCheck", "Matrix 2 of 5: verify the check digit"},
    {"matrix25SendCheck", "Matrix 2 of 5: transmit the check digit"},
    {"codabarSendStartStop", "Codabar: transmit the start/stop characters"},
    {"plesseySendCheck", "Plessey: transmit the check digit"},
    {"plesseyToUk", "Plessey: convert to UK Plessey"},
    {"upceToUpca", "UPC-E: convert to UPC-A"},
    {"upcaToEan13", "UPC-A: convert to EAN-13"},
    {"ean13Isbn", "EAN-13: ISBN conversion"},
    {"ean13Issn", "EAN-13: ISSN conversion"},
    {"upceSendCheck", "UPC-E: transmit the check digit"},
    {"upcaSendCheck", "UPC-A: transmit the check digit"},
    {"ean8SendCheck", "EAN-8: transmit the check digit"},
    {"ean13SendCheck", "EAN-13: transmit the check digit"},
    {"upceSendSystem", "UPC-E: transmit the number system digit"},
    {"upcaSendSystem", "UPC-A: transmit the number system digit"},
    {"ean8ToEan13", "EAN-8: convert to EAN-13"},
    {"negativeBarcodes", "also read negative (inverted) barcodes"},
};

// The protected terminal functions, by their check boxes' labels.
const std::vector<NameEntry> kProtectNames = {
    {"settings", 0, "Nastavení"},
    {"data-editing", 0, "Editace dat"},
    {"data-deletion", 0, "Mazání dat "},
    {"date-time", 0, "Nastavení datumu a času"},
    {"template-loading", 0, "Nahrát šablonu"},
    {"lookup-loading", 0, "Nahrát lookup soubor"},
    {"send-port", 0, "Port - posílání"},
    {"receive-port", 0, "Port - příjem"},
    {"transfer-speed", 0, "Přenosová rychlost"},
    {"backlight", 0, "Podsvícení"},
    {"data-clearing", 0, "Mazání dat   "},
    {"record-properties", 0, "Vlastnosti záznamu"},
};

// Keeps the entries' order, so a name's index in the vector is its code. The label is the message
// text when the entry has a text number, and the entry's own label otherwise.
std::vector<ValueName> BuildNames(const std::vector<NameEntry>& entries) {
    std::vector<ValueName> names;
    for (const NameEntry& entry : entries) {
        names.push_back({entry.key, entry.text != 0 ? MessageText(entry.text) : entry.label, entry.text});
    }
    return names;
}

// "none", then field 1..8 plain, with "-" and with "+", as the Form page
// lists them ("pole  1", "-pole  1", "+pole  1").
std::vector<ValueName> LookupFieldNames() {
    constexpr int kNoneText = 11500;        // "nic"
    constexpr int kLookupFieldText = 11740;  // "pole  ", then "-pole  " and "+pole  "
    // The codes are 0 for none, then 1 to K plain, K+1 to 2K with minus, and 2K+1 to 3K with plus,
    // where K is kLookupFields. Message texts 11740, 11741 and 11742 give the three label stems,
    // and the field number is appended to the stem; field 3 with minus has the key minus-field-3.
    std::vector<ValueName> names{{"none", MessageText(kNoneText), kNoneText}};
    const char* const signs[] = {"", "minus-", "plus-"};
    for (int sign = 0; sign < 3; ++sign) {
        for (int k = 1; k <= kLookupFields; ++k) {
            // The text number stays 0 because the label is a stem plus a field number rather than
            // a single message text.
            names.push_back({std::string(signs[sign]) + "field-" + std::to_string(k),
                             MessageText(kLookupFieldText + sign) + std::to_string(k), 0});
        }
    }
    return names;
}

// Indexes Meanings and the name lists by leaf path. It is built once through TheDictionary, and
// leaves keep pointers to its name vectors, which do not move because std::map never relocates its
// values.
struct Dictionary {
    std::map<std::string, const Meaning*> meanings;
    std::map<std::string, std::vector<ValueName>> names;  // by path
    // Names for the elements of terminalSettings.protect. BuildTree attaches them to that node as
    // elementNames, not as value names.
    std::vector<ValueName> protectNames = BuildNames(kProtectNames);

    Dictionary() {
        for (const Meaning& meaning : Meanings()) {
            meanings[meaning.path] = &meaning;
            if (!meaning.names.empty()) names[meaning.path] = BuildNames(meaning.names);
        }
        // The lookup-field names replace any name list from Meanings. The four length modes get
        // names but have no Meanings entry, so their range comes from the list alone: two names
        // give 0 to 1.
        names["forms.rows.lookupField"] = LookupFieldNames();
        for (const char* mode : {"industrial25", "interleave25", "matrix25", "msi"}) {
            names[std::string("readerSettings.") + mode + "LengthMode"] = BuildNames(kLengthModeNames);
        }
    }

    // Fills in what the dictionary says of the leaf at `path`.
    void Describe(Leaf& leaf, const std::string& path) const {
        leaf.path = path;
        // Names are applied first so that a Meanings entry for the same path can still override
        // the kind and the range. For forms.rows.lookupField the names set high to the last index,
        // and the entry then sets it to 24.
        const auto named = names.find(path);
        if (named != names.end()) {
            leaf.value = ValueKind::Code;
            leaf.names = &named->second;
            leaf.high = static_cast<unsigned>(named->second.size() - 1);
        }
        const auto found = meanings.find(path);
        if (found != meanings.end()) {
            const Meaning& meaning = *found->second;
            leaf.value = meaning.kind;
            leaf.low = meaning.low;
            leaf.high = meaning.high;
            leaf.counts = meaning.counts;
            leaf.description = meaning.description;
        } else if (leaf.kind == LeafKind::Number && leaf.names == nullptr) {
            leaf.value = leaf.bits == 1 ? ValueKind::Flag : ValueKind::Quantity;
            leaf.high = LeafMaximum(leaf);
        }
        const std::string prefix = "readerSettings.";
        if (path.compare(0, prefix.size(), prefix) == 0) {
            const std::string name = path.substr(prefix.size());
            for (const auto& entry : kReaderDescriptions) {
                // A description from Meanings is kept; the table only fills in empty ones.
                if (name == entry.name && leaf.description[0] == '\0') leaf.description = entry.description;
            }
            // Any reader field ending in MaxLength or MinLength gets the range 1 to 127, and its
            // description is replaced. The size check requires at least one character before the
            // suffix.
            if (name.size() > 9 && name.compare(name.size() - 9, 9, "MaxLength") == 0) {
                leaf.low = 1;
                leaf.high = 127;
                leaf.description = "maximum length, or the first of two fixed lengths";
            }
            if (name.size() > 9 && name.compare(name.size() - 9, 9, "MinLength") == 0) {
                leaf.low = 1;
                leaf.high = 127;
                leaf.description = "minimum length, or the second of two fixed lengths";
            }
            if (name.size() > 10 && name.compare(name.size() - 10, 10, "LengthMode") == 0) {
                leaf.description = "a minimum and maximum length, or two fixed lengths";
            }
        }
        // Text leaves always report Quantity, whatever kind Meanings wrote. Their range stays as
        // it was set above.
        if (leaf.kind == LeafKind::Text) leaf.value = ValueKind::Quantity;
    }
};

// Built on first use. A function-local static is initialized only once, even when several threads
// reach it first.
const Dictionary& TheDictionary() {
    static const Dictionary dictionary;
    return dictionary;
}

// Each macro records the member's name as written, its offset within the record and its full size.
// An array member keeps the size of the whole array, which AddFields and ElementGroup then split.
#define NUMBER(Record, member) \
    { #member, offsetof(Record, member), sizeof(Record::member), LeafKind::Number, 0 }
#define TEXT(Record, member) \
    { #member, offsetof(Record, member), sizeof(Record::member), LeafKind::Text, 0 }
#define FULL_TEXT(Record, member) \
    { #member, offsetof(Record, member), sizeof(Record::member), LeafKind::Text, kFull }
#define RESERVED(Record, member) \
    { #member, offsetof(Record, member), sizeof(Record::member), LeafKind::Reserved, 0 }

// BuildTree adds the head fields, then the item columns, then the tail fields, so a menu object's
// children come in that order.
const FieldSpec kMenuHead[] = {
    NUMBER(MenuRecord, fontSize),
    NUMBER(MenuRecord, titleOn),
    TEXT(MenuRecord, title),
};
// One element each per item, member name without "item".
const FieldSpec kMenuItem[] = {
    TEXT(MenuRecord, itemName),
    NUMBER(MenuRecord, itemTarget),
};
const FieldSpec kMenuTail[] = {
    NUMBER(MenuRecord, escTarget), NUMBER(MenuRecord, storeName),  NUMBER(MenuRecord, storeSelection),
    NUMBER(MenuRecord, passOn),    NUMBER(MenuRecord, itemCount),  NUMBER(MenuRecord, cursorItem),
    NUMBER(MenuRecord, runtime),   RESERVED(MenuRecord, reserved),
};

// Form fields outside the rows. As with menus, BuildTree puts these head fields before the rows
// array and the tail fields after it.
const FieldSpec kFormHead[] = {
    NUMBER(FormRecord, fontSize),        NUMBER(FormRecord, escTarget),   NUMBER(FormRecord, nextTarget),
    NUMBER(FormRecord, stampPlacement),  NUMBER(FormRecord, stampSplit),  NUMBER(FormRecord, stampYear),
    NUMBER(FormRecord, stampYearDigits), NUMBER(FormRecord, stampMonth),  NUMBER(FormRecord, stampDay),
    NUMBER(FormRecord, stampDateSepOn),  TEXT(FormRecord, stampDateSep),  NUMBER(FormRecord, stampDateOrder),
    NUMBER(FormRecord, stampHour),       NUMBER(FormRecord, stampMinute), NUMBER(FormRecord, stampSecond),
    NUMBER(FormRecord, stampTimeSepOn),  TEXT(FormRecord, stampTimeSep),  NUMBER(FormRecord, recordAction),
    NUMBER(FormRecord, lookupFile),
};
// One element each per row, member name without "row".
const FieldSpec kFormRow[] = {
    NUMBER(FormRecord, rowLookupField), NUMBER(FormRecord, rowType),         TEXT(FormRecord, rowPrompt),
    NUMBER(FormRecord, rowInput),       NUMBER(FormRecord, rowMinLen),       NUMBER(FormRecord, rowMaxLen),
    NUMBER(FormRecord, rowFixedLenOn),  NUMBER(FormRecord, rowJustify),      NUMBER(FormRecord, rowFixedLen),
    NUMBER(FormRecord, rowInitOn),      TEXT(FormRecord, rowInitValue),      NUMBER(FormRecord, rowPrefixOn),
    FULL_TEXT(FormRecord, rowPrefix),   NUMBER(FormRecord, rowSuffixOn),     FULL_TEXT(FormRecord, rowSuffix),
    NUMBER(FormRecord, rowPartialOn),   NUMBER(FormRecord, rowPartialStart), NUMBER(FormRecord, rowPartialMax),
    NUMBER(FormRecord, rowLeadTestOn),  FULL_TEXT(FormRecord, rowLeadCode),  NUMBER(FormRecord, rowAutoEnter),
    NUMBER(FormRecord, rowInputMark),   RESERVED(FormRecord, rowReserved),
};
const FieldSpec kFormTail[] = {
    NUMBER(FormRecord, lastInputRow),
    NUMBER(FormRecord, currentRow),
    RESERVED(FormRecord, reserved),
};

const FieldSpec kLookupSpecs[] = {
    NUMBER(LookupRecord, lineLength),  NUMBER(LookupRecord, fieldCount),     NUMBER(LookupRecord, keyField),
    NUMBER(LookupRecord, fieldOffset), NUMBER(LookupRecord, fieldLength),    NUMBER(LookupRecord, delimiter),
    NUMBER(LookupRecord, sendToPc),    NUMBER(LookupRecord, notFoundAction), RESERVED(LookupRecord, reserved),
};

// Their order here is the order of the terminalSettings object's children. BuildTree marks
// password and protect after AddFields has run.
const FieldSpec kTerminalFields[] = {
    NUMBER(TerminalSettings, leadFlag),          NUMBER(TerminalSettings, startTarget),
    NUMBER(TerminalSettings, delimiter1),        NUMBER(TerminalSettings, delimiter2),
    NUMBER(TerminalSettings, separateDataFiles), NUMBER(TerminalSettings, sendPort),
    TEXT(TerminalSettings, phoneNumber),         NUMBER(TerminalSettings, receivePort),
    NUMBER(TerminalSettings, baudRate),          NUMBER(TerminalSettings, backlight),
    NUMBER(TerminalSettings, backlightTimeout),  NUMBER(TerminalSettings, dataClearing),
    NUMBER(TerminalSettings, recordDisplay),     NUMBER(TerminalSettings, recordDisplayTime),
    NUMBER(TerminalSettings, protect),           TEXT(TerminalSettings, password),
    RESERVED(TerminalSettings, reserved),        NUMBER(TerminalSettings, largeFonts),
    RESERVED(TerminalSettings, reservedTail),
};

// Reserved bytes of the template itself. They are added to the top object with an empty scope, so
// their paths are bare member names.
const FieldSpec kTopReserved[] = {
    RESERVED(Template, reservedWord),
    RESERVED(Template, reservedBlock),
};

#undef NUMBER
#undef TEXT
#undef FULL_TEXT
#undef RESERVED

FieldNode ObjectNode(std::string name) {
    FieldNode node;
    node.name = std::move(name);
    node.type = NodeType::Object;
    return node;
}

FieldNode ArrayNode(std::string name) {
    FieldNode node;
    node.name = std::move(name);
    node.type = NodeType::Array;
    return node;
}

FieldNode LeafNode(std::string name, const Leaf& leaf) {
    FieldNode node;
    node.name = std::move(name);
    node.type = NodeType::Leaf;
    node.leaf = leaf;
    return node;
}

// The offset becomes absolute within the template: base is the record's start, and the spec's
// offset is added to it. A text's capacity is width - 1, which leaves a byte for the terminator,
// unless the spec is kFull: a 10-byte slot holds 9 characters, or 10 when full. The width is
// stored in a uint8_t.
Leaf SpecLeaf(const FieldSpec& fieldSpec, size_t base, size_t width) {
    Leaf leaf;
    leaf.kind = fieldSpec.kind;
    leaf.offset = base + fieldSpec.offset;
    leaf.width = static_cast<uint8_t>(width);
    if (fieldSpec.kind == LeafKind::Text) {
        leaf.capacity = static_cast<uint8_t>(fieldSpec.capacity == kFull ? width : width - 1);
    }
    return leaf;
}

// "rowPrompt" without "row" is "prompt".
std::string WithoutPrefix(const char* name, const char* prefix) {
    // Assumes that name begins with prefix. Only the prefix's length is skipped, and the first
    // remaining letter is lowered.
    std::string rest(name + std::char_traits<char>::length(prefix));
    rest[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
    return rest;
}

// A leaf of the field at `path`, described by the dictionary.
Leaf DescribedLeaf(const FieldSpec& fieldSpec, size_t base, size_t width, const std::string& path) {
    Leaf leaf = SpecLeaf(fieldSpec, base, width);
    TheDictionary().Describe(leaf, path);
    return leaf;
}

// A field of the record at base: a leaf, or an array of number leaves.
// `scope` is the record's path ("forms").
template <size_t N>
void AddFields(FieldNode& object, size_t base, const FieldSpec (&specs)[N], const std::string& scope) {
    // Every element of a number array gets the array's own path, so the dictionary describes all
    // of them alike. Each element is one byte: a 4-byte array at offset 20 gives leaves at 20, 21,
    // 22 and 23, plus base. Text and reserved members stay as one leaf over the whole member.
    for (const FieldSpec& fieldSpec : specs) {
        const std::string path = scope.empty() ? fieldSpec.name : scope + "." + fieldSpec.name;
        if (fieldSpec.kind == LeafKind::Number && fieldSpec.size > 1) {
            FieldNode array = ArrayNode(fieldSpec.name);
            for (size_t k = 0; k < fieldSpec.size; ++k) {
                array.children.push_back(LeafNode("", DescribedLeaf(fieldSpec, base + k, 1, path)));
            }
            object.children.push_back(std::move(array));
        } else {
            object.children.push_back(LeafNode(fieldSpec.name, DescribedLeaf(fieldSpec, base, fieldSpec.size, path)));
        }
    }
}

// Column-wise fields (element e of each array) gathered into objects.
template <size_t N>
FieldNode ElementGroup(const std::string& scope, const char* name, int elements, size_t base,
                       const FieldSpec (&specs)[N], const char* prefix) {
    // Each spec's member is an array of `elements` equal slots, each size / elements bytes wide,
    // so element e lies e * width past the member's start. If itemName were 170 bytes for 10
    // items, item 3's name would be 17 bytes at 51 past it.
    FieldNode array = ArrayNode(name);
    for (int e = 0; e < elements; ++e) {
        FieldNode element = ObjectNode("");
        for (const FieldSpec& fieldSpec : specs) {
            const size_t width = fieldSpec.size / elements;
            const std::string member = WithoutPrefix(fieldSpec.name, prefix);
            // All elements' leaves share one path, such as menus.items.name. Number columns here
            // become single leaves of the element's width rather than arrays.
            element.children.push_back(LeafNode(
                member, DescribedLeaf(fieldSpec, base + e * width, width, scope + "." + name + "." + member)));
        }
        array.children.push_back(std::move(element));
    }
    return array;
}

FieldNode ReaderSettingsNode() {
    // The reader settings are bit fields: each named field is a leaf of `width` bits at firstBit
    // in one byte. The bytes leaf covers the whole block. Its free bits start all set and lose
    // each named field's bits, so a raw comparison sees only bits that no named field holds.
    const size_t base = offsetof(Template, readerSettings);
    FieldNode object = ObjectNode("readerSettings");
    Leaf bytes;
    bytes.kind = LeafKind::Reserved;
    bytes.offset = base;
    bytes.width = sizeof(ReaderSettings);
    bytes.freeBits.assign(sizeof(ReaderSettings), 0xFF);
    for (size_t i = 0; i < kReaderFieldCount; ++i) {
        const ReaderField& field = kReaderFields[i];
        // Entries with an empty name get no leaf, and their bits stay free in the bytes leaf.
        if (field.name[0] == '\0') continue;
        Leaf leaf;
        leaf.offset = base + field.byte;
        leaf.firstBit = field.firstBit;
        leaf.bits = field.width;
        TheDictionary().Describe(leaf, std::string("readerSettings.") + field.name);
        object.children.push_back(LeafNode(field.name, leaf));
        // For example, a 3-bit field at firstBit 2 clears the mask 0x1C in the free bits of its
        // byte.
        bytes.freeBits[field.byte] &= static_cast<uint8_t>(~(LeafMaximum(leaf) << field.firstBit));
    }
    object.children.push_back(LeafNode("bytes", bytes));
    return object;
}

FieldNode PromptsNode() {
    // Each prompt table becomes an array of text slots of the table's width, laid end to end from
    // the table's offset. The slots share the path prompts.<name>, which Meanings does not list,
    // so the description is set after Describe.
    const size_t base = offsetof(Template, prompts);
    FieldNode object = ObjectNode("prompts");
    for (int table = 1; table <= kPromptTableCount; ++table) {
        const PromptTableInfo& info = PromptTable(table);
        FieldNode array = ArrayNode(info.name);
        for (int slot = 0; slot < info.slots; ++slot) {
            const FieldSpec fieldSpec{"", 0, info.width, LeafKind::Text, 0};
            Leaf leaf = DescribedLeaf(fieldSpec, base + info.offset + slot * info.width, info.width,
                                      std::string("prompts.") + info.name);
            leaf.description = "a text the terminal shows on its own screens";
            array.children.push_back(LeafNode("", leaf));
        }
        object.children.push_back(std::move(array));
    }
    return object;
}

// The order in which children are added here is the order of every walk over the tree, such as the
// order of the diff's lines.
FieldNode BuildTree() {
    FieldNode top = ObjectNode("");
    top.children.push_back(ReaderSettingsNode());

    FieldNode menus = ArrayNode("menus");
    for (int m = 0; m < kMenuCount; ++m) {
        // Menu records lie one after another, so record m starts m * sizeof(MenuRecord) past the
        // start of the menus array.
        const size_t base = offsetof(Template, menus) + m * sizeof(MenuRecord);
        FieldNode menu = ObjectNode("");
        AddFields(menu, base, kMenuHead, "menus");
        menu.children.push_back(ElementGroup("menus", "items", kMenuItems, base, kMenuItem, "item"));
        AddFields(menu, base, kMenuTail, "menus");
        menus.children.push_back(std::move(menu));
    }
    top.children.push_back(std::move(menus));

    FieldNode forms = ArrayNode("forms");
    for (int f = 0; f < kFormCount; ++f) {
        const size_t base = offsetof(Template, forms) + f * sizeof(FormRecord);
        FieldNode form = ObjectNode("");
        AddFields(form, base, kFormHead, "forms");
        form.children.push_back(ElementGroup("forms", "rows", kFormRows, base, kFormRow, "row"));
        AddFields(form, base, kFormTail, "forms");
        forms.children.push_back(std::move(form));
    }
    top.children.push_back(std::move(forms));

    FieldNode lookups = ArrayNode("lookups");
    for (int l = 0; l < kLookupCount; ++l) {
        FieldNode lookup = ObjectNode("");
        AddFields(lookup, offsetof(Template, lookups) + l * sizeof(LookupRecord), kLookupSpecs, "lookups");
        lookups.children.push_back(std::move(lookup));
    }
    top.children.push_back(std::move(lookups));

    top.children.push_back(PromptsNode());

    FieldNode terminal = ObjectNode("terminalSettings");
    AddFields(terminal, offsetof(Template, terminalSettings), kTerminalFields, "terminalSettings");
    // password is the only leaf marked secret. protect's elements are named by the protect names
    // instead of by index.
    for (FieldNode& child : terminal.children) {
        child.leaf.secret = child.name == "password";
        if (child.name == "protect") child.elementNames = &TheDictionary().protectNames;
    }
    top.children.push_back(std::move(terminal));

    AddFields(top, 0, kTopReserved, "");
    return top;
}

// Each object's raw leaves, found once: exports and imports ask for them
// for every object.
FieldNode& WithRawLeaves(FieldNode& node) {
    for (FieldNode& child : node.children) WithRawLeaves(child);
    if (node.type != NodeType::Object) return node;
    for (const FieldNode& child : node.children) {
        if (child.type == NodeType::Leaf && child.leaf.kind != LeafKind::Number) {
            node.rawLeaves.push_back({child.name, &child.leaf});
        } else if (child.type == NodeType::Array) {
            for (size_t i = 0; i < child.children.size(); ++i) {
                const FieldNode& element = child.children[i];
                if (element.type == NodeType::Leaf && element.leaf.kind != LeafKind::Number) {
                    node.rawLeaves.push_back({child.name + "[" + std::to_string(i) + "]", &element.leaf});
                }
            }
        }
    }
    return node;
}

}  // namespace

const FieldNode& TemplateFieldTree() {
    // built is a non-const static so that WithRawLeaves can fill it in place. The reference is
    // bound once, after the raw leaves exist, and every caller sees the same tree.
    static FieldNode built = BuildTree();
    static const FieldNode& tree = WithRawLeaves(built);
    return tree;
}

namespace {

void IndexLeaves(const FieldNode& node, std::map<std::string, const Leaf*>& leaves) {
    if (node.type == NodeType::Leaf) {
        // emplace keeps the first leaf for each path. A path shared by every menu or row therefore
        // resolves to the first record's leaf, which has the same kind, range and names as the
        // others but that record's offset.
        leaves.emplace(node.leaf.path, &node.leaf);
        return;
    }
    for (const FieldNode& child : node.children) IndexLeaves(child, leaves);
}

}  // namespace

const Leaf* FindLeaf(const std::string& path) {
    // The index is built from the finished tree on the first call and shared after that.
    static const std::map<std::string, const Leaf*> leaves = [] {
        std::map<std::string, const Leaf*> index;
        IndexLeaves(TemplateFieldTree(), index);
        return index;
    }();
    const auto found = leaves.find(path);
    return found == leaves.end() ? nullptr : found->second;
}

// Gives one text number per value name, in code order, with 0 where a name has no message text.
// The result is empty for an unknown path or a leaf without names.
std::vector<int> ListTexts(const std::string& path) {
    std::vector<int> texts;
    const Leaf* leaf = FindLeaf(path);
    if (leaf == nullptr || leaf->names == nullptr) return texts;
    for (const ValueName& name : *leaf->names) texts.push_back(name.text);
    return texts;
}

std::vector<std::string> ListLabels(const std::string& path) {
    std::vector<std::string> labels;
    const Leaf* leaf = FindLeaf(path);
    if (leaf == nullptr || leaf->names == nullptr) return labels;
    for (const ValueName& name : *leaf->names) labels.push_back(name.label);
    return labels;
}

const std::vector<ValueName>& ProtectedFunctionNames() { return TheDictionary().protectNames; }

// Only named codes and navigation targets within the leaf's range have keys. Every other kind, and
// any value that InRange rejects, gives an empty string.
std::string ValueKey(const Leaf& leaf, unsigned value) {
    if (!InRange(leaf, value)) return "";
    if (leaf.value == ValueKind::Code && leaf.names != nullptr) return (*leaf.names)[value].key;
    if (leaf.value == ValueKind::NavTarget) return NavTargetKey(static_cast<uint8_t>(value));
    return "";
}

// The inverse of ValueKey. Only names with codes from low to high can match, so
// forms.stampPlacement's key bottom gives 2. The value is written only when true is returned.
bool ValueOfKey(const Leaf& leaf, std::string_view key, unsigned& value) {
    if (leaf.value == ValueKind::NavTarget) {
        uint8_t code = 0;
        if (!ParseNavTargetKey(key, code) || !InRange(leaf, code)) return false;
        value = code;
        return true;
    }
    if (leaf.value != ValueKind::Code || leaf.names == nullptr) return false;
    for (unsigned v = leaf.low; v <= leaf.high; ++v) {
        if ((*leaf.names)[v].key == key) {
            value = v;
            return true;
        }
    }
    return false;
}

// A value that InRange rejects falls back to its number. Ordinals are shown counting from 1, so
// cursorItem 0 reads as item 1. A code shows its label, or its key when the label is empty.
std::string ValueInWords(const Leaf& leaf, unsigned value) {
    if (!InRange(leaf, value)) return std::to_string(value);
    switch (leaf.value) {
        case ValueKind::Code: {
            const ValueName& name = (*leaf.names)[value];
            return name.label.empty() ? name.key : name.label;
        }
        case ValueKind::NavTarget:
            return NavTargetKey(static_cast<uint8_t>(value));
        case ValueKind::Ordinal:
            return std::string(leaf.counts) + " " + std::to_string(value + 1);
        case ValueKind::Flag:
            return value != 0 ? "yes" : "no";
        case ValueKind::Character:
        case ValueKind::Quantity:
            break;
    }
    return std::to_string(value);
}

// For codes, every name in the list is given, whatever the range. An ordinal is shown counting
// from 1, so cursorItem's 0 to 9 reads as item 1 to 10. Other kinds give low to high, such as 1 to
// 9 for backlightTimeout.
std::string AllowedValues(const Leaf& leaf) {
    if (leaf.value == ValueKind::Code && leaf.names != nullptr) {
        std::string list;
        for (const ValueName& name : *leaf.names) list += (list.empty() ? "" : ", ") + name.key;
        return list;
    }
    if (leaf.value == ValueKind::NavTarget) return "main menu, form 1 to form 10, menu 1 to menu 10";
    if (leaf.value == ValueKind::Ordinal) {
        return std::string(leaf.counts) + " " + std::to_string(leaf.low + 1) + " to " + std::to_string(leaf.high + 1);
    }
    return std::to_string(leaf.low) + " to " + std::to_string(leaf.high);
}

// A mask of ones as wide as the field: 1 bit gives 1 and 8 bits give 255.
unsigned LeafMaximum(const Leaf& leaf) { return (1u << leaf.bits) - 1u; }

// A number is read from the single byte at offset and shifted down by firstBit.
unsigned ReadNumber(const uint8_t* t, const Leaf& leaf) {
    return (t[leaf.offset] >> leaf.firstBit) & LeafMaximum(leaf);
}

// Bits of the value beyond the field's width are dropped, and the byte's other bits are kept.
// Writing 5 into a 2-bit field at firstBit 3 stores 40 & 0x18 = 8, so the field reads back 1.
void WriteNumber(uint8_t* t, const Leaf& leaf, unsigned value) {
    const unsigned mask = LeafMaximum(leaf) << leaf.firstBit;
    t[leaf.offset] = static_cast<uint8_t>((t[leaf.offset] & ~mask) | ((value << leaf.firstBit) & mask));
}

std::string ReadText(const uint8_t* t, const Leaf& leaf) { return std::string(TextBytesOf(t, leaf)); }

// A view into the image that is valid only while the image lives. Its length is what
// TextFieldLength finds from the slot and the capacity.
std::string_view TextBytesOf(const uint8_t* t, const Leaf& leaf) {
    return std::string_view(reinterpret_cast<const char*>(t + leaf.offset), TextFieldLength(t + leaf.offset, leaf.capacity));
}

// Longer input is cut to capacity. The terminator is written only while room is left in the slot,
// so a full kFull slot has none. Bytes after the terminator keep their old values, which is why
// diffs compare them as raw runs.
void WriteText(uint8_t* t, const Leaf& leaf, std::string_view cp1250) {
    uint8_t* slot = t + leaf.offset;
    const size_t n = cp1250.size() < leaf.capacity ? cp1250.size() : leaf.capacity;
    for (size_t i = 0; i < n; ++i) slot[i] = static_cast<uint8_t>(cp1250[i]);
    if (n < leaf.width) slot[n] = 0;
}

// Only a text needs a position: textEnd_ is one past its terminator, capped at capacity. With
// capacity 9 and the text ABC, textEnd_ is 4, so bytes 4 onward are free; with 9 characters it is
// 9.
FreeBits::FreeBits(const uint8_t* t, const Leaf& leaf) : leaf_(leaf) {
    if (leaf.kind != LeafKind::Text) return;
    const size_t length = TextFieldLength(t + leaf.offset, leaf.capacity);
    textEnd_ = length + 1 < leaf.capacity ? length + 1 : leaf.capacity;
}

// Free bits are the bits no value claims. A number has none, a text has the bytes from textEnd_
// on, and a reserved leaf has its freeBits mask, or the whole byte when the mask is empty.
uint8_t FreeBits::At(size_t i) const {
    switch (leaf_.kind) {
        case LeafKind::Number:
            return 0;
        case LeafKind::Text:
            return i >= textEnd_ ? 0xFF : 0;
        case LeafKind::Reserved:
            break;
    }
    return leaf_.freeBits.empty() ? 0xFF : leaf_.freeBits[i];
}

void DifferingRuns(const uint8_t* a, const uint8_t* b, const Leaf& leaf, ByteRuns& runs) {
    // Equal bytes shorter than this between two differences are taken along.
    constexpr size_t kGap = 4;
    // runs is cleared first so that callers can reuse one buffer across leaves. An identical slot
    // returns with no runs before any masking is done.
    runs.clear();
    if (std::memcmp(a + leaf.offset, b + leaf.offset, leaf.width) == 0) return;
    const FreeBits freeBits(a, leaf);
    for (size_t i = 0; i < leaf.width; ++i) {
        const uint8_t free = freeBits.At(i);
        if ((a[leaf.offset + i] & free) == (b[leaf.offset + i] & free)) continue;
        // Differences up to kGap apart join one run: differences at 2 and 6 form the run (2, 6),
        // while differences at 2 and 7 form two runs.
        if (!runs.empty() && i - runs.back().second <= kGap) {
            runs.back().second = i;
        } else {
            runs.emplace_back(i, i);
        }
    }
}

void AppendHex(std::string& out, const uint8_t* bytes, size_t count) {
    // Lowercase, two digits per byte, high nibble first, so 0x3A gives 3a.
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < count; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
}

std::string HexOf(const uint8_t* bytes, size_t count) {
    std::string hex;
    hex.reserve(2 * count);
    AppendHex(hex, bytes, count);
    return hex;
}

}  // namespace zemlix
