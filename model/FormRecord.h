#pragma once
// One data-collection form of the terminal: eight display rows whose
// properties are stored column-wise (element r of each row array belongs to
// row r + 1), its navigation, record action, lookup file and date/time stamp.
// The layout is at once memory, template-file and download layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zemlix {

constexpr int kFormCount = 10;
constexpr int kFormRows = 8;

struct FormRecord {
    uint8_t fontSize;         // FontSize: 0 small, anything else large
    uint8_t escTarget;        // NavTarget reached with Esc
    uint8_t nextTarget;       // NavTarget reached after a complete record
    uint8_t stampPlacement;   // 0 none, 1 top of the record, 2 bottom
    uint8_t stampSplit;
    uint8_t stampYear;
    uint8_t stampYearDigits;  // 0 four digits, 1 two
    uint8_t stampMonth;
    uint8_t stampDay;
    uint8_t stampDateSepOn;
    uint8_t stampDateSep[2];  // one character and a zero
    uint8_t stampDateOrder;   // 0 Y.M.D, 1 M.D.Y, 2 D.M.Y
    uint8_t stampHour;
    uint8_t stampMinute;
    uint8_t stampSecond;
    uint8_t stampTimeSepOn;
    uint8_t stampTimeSep[2];
    uint8_t recordAction;     // RecordAction 0..5
    uint8_t lookupFile;       // 0 none, 1..3 lookup record 1..3
    uint8_t rowLookupField[kFormRows];  // 0 none, 1..8 / 9..16 (-) / 17..24 (+) field 1..8
    uint8_t rowType[kFormRows];         // DataType, see kRowType* below
    uint8_t rowPrompt[kFormRows][21];
    uint8_t rowInput[kFormRows];        // 0 reader, 1 keypad, 2 both
    uint8_t rowMinLen[kFormRows];
    uint8_t rowMaxLen[kFormRows];
    uint8_t rowFixedLenOn[kFormRows];
    uint8_t rowJustify[kFormRows];
    uint8_t rowFixedLen[kFormRows];
    uint8_t rowInitOn[kFormRows];       // on a lookup row: store the lookup fields' data
    uint8_t rowInitValue[kFormRows][10];
    uint8_t rowPrefixOn[kFormRows];
    uint8_t rowPrefix[kFormRows][10];   // up to 10 bytes 1..255, zero-padded; no terminator when full
    uint8_t rowSuffixOn[kFormRows];
    uint8_t rowSuffix[kFormRows][10];
    uint8_t rowPartialOn[kFormRows];
    uint8_t rowPartialStart[kFormRows];
    uint8_t rowPartialMax[kFormRows];
    uint8_t rowLeadTestOn[kFormRows];
    uint8_t rowLeadCode[kFormRows][6];  // no terminator when 6 characters long
    uint8_t rowAutoEnter[kFormRows];    // 0 no, 1 scan+Enter, 2 Enter+scan
    uint8_t rowInputMark[kFormRows];    // fills empty input positions; 0 none
    uint8_t rowReserved[kFormRows][50]; // only the first byte of a slot is ever cleared
    uint8_t lastInputRow;     // 1..8, 0 none; written by the download and simulation passes
    uint8_t currentRow;       // the simulator's current row (0-based), runtime state
    uint8_t reserved[200];    // never read or written
};

static_assert(sizeof(FormRecord) == 1215, "FormRecord is 1215 bytes");
static_assert(offsetof(FormRecord, stampDateSep) == 10, "layout");
static_assert(offsetof(FormRecord, stampDateOrder) == 12, "layout");
static_assert(offsetof(FormRecord, stampTimeSep) == 17, "layout");
static_assert(offsetof(FormRecord, recordAction) == 19, "layout");
static_assert(offsetof(FormRecord, lookupFile) == 20, "layout");
static_assert(offsetof(FormRecord, rowLookupField) == 21, "layout");
static_assert(offsetof(FormRecord, rowType) == 29, "layout");
static_assert(offsetof(FormRecord, rowPrompt) == 37, "layout");
static_assert(offsetof(FormRecord, rowInput) == 205, "layout");
static_assert(offsetof(FormRecord, rowMinLen) == 213, "layout");
static_assert(offsetof(FormRecord, rowMaxLen) == 221, "layout");
static_assert(offsetof(FormRecord, rowFixedLenOn) == 229, "layout");
static_assert(offsetof(FormRecord, rowJustify) == 237, "layout");
static_assert(offsetof(FormRecord, rowFixedLen) == 245, "layout");
static_assert(offsetof(FormRecord, rowInitOn) == 253, "layout");
static_assert(offsetof(FormRecord, rowInitValue) == 261, "layout");
static_assert(offsetof(FormRecord, rowPrefixOn) == 341, "layout");
static_assert(offsetof(FormRecord, rowPrefix) == 349, "layout");
static_assert(offsetof(FormRecord, rowSuffixOn) == 429, "layout");
static_assert(offsetof(FormRecord, rowSuffix) == 437, "layout");
static_assert(offsetof(FormRecord, rowPartialOn) == 517, "layout");
static_assert(offsetof(FormRecord, rowPartialStart) == 525, "layout");
static_assert(offsetof(FormRecord, rowPartialMax) == 533, "layout");
static_assert(offsetof(FormRecord, rowLeadTestOn) == 541, "layout");
static_assert(offsetof(FormRecord, rowLeadCode) == 549, "layout");
static_assert(offsetof(FormRecord, rowAutoEnter) == 597, "layout");
static_assert(offsetof(FormRecord, rowInputMark) == 605, "layout");
static_assert(offsetof(FormRecord, rowReserved) == 613, "layout");
static_assert(offsetof(FormRecord, lastInputRow) == 1013, "layout");
static_assert(offsetof(FormRecord, currentRow) == 1014, "layout");
static_assert(offsetof(FormRecord, reserved) == 1015, "layout");

// DataType codes of rowType. Types 1..6 are the input rows.
constexpr uint8_t kRowTypeNone = 0;
constexpr uint8_t kRowTypeText = 1;
constexpr uint8_t kRowTypeInteger = 2;
constexpr uint8_t kRowTypeReal = 3;
constexpr uint8_t kRowTypeLetters = 4;
constexpr uint8_t kRowTypeAuto = 5;
constexpr uint8_t kRowTypeBinary = 6;
constexpr uint8_t kRowTypeLookup = 7;
constexpr uint8_t kRowTypeFixedData = 8;
constexpr uint8_t kRowTypePrompt = 9;
constexpr uint8_t kRowTypeCounter = 10;
constexpr uint8_t kRowTypePassOn = 11;
constexpr uint8_t kRowTypeExtension = 12;

inline bool IsInputRowType(uint8_t type) { return type >= kRowTypeText && type <= kRowTypeBinary; }
// Input rows and lookup rows read a lookup field; no other row does.
inline bool RowTypeTakesLookupField(uint8_t type) { return type >= kRowTypeText && type <= kRowTypeLookup; }

// Whether a row of type `rowType` accepts `ch` as input.
bool RowAccepts(int rowType, char ch);

// Characters on one display line of the form: 16 for the small font, 12 for
// any other value; and the rows it shows: 8, or 4 with the large font.
int FormLineWidth(const FormRecord& form);
int FormShownRows(const FormRecord& form);

// NavTarget codes shared by forms and menus.
constexpr uint8_t kNavMainMenu = 0;
inline uint8_t NavTargetOfForm(int formNumber) { return static_cast<uint8_t>(formNumber); }      // 1..10
inline uint8_t NavTargetOfMenu(int menuNumber) { return static_cast<uint8_t>(10 + menuNumber); } // 1..10
constexpr uint8_t kLastNavTarget = 20;

// Where a NavTarget code leads. A code above 20 leads nowhere: the terminal
// and the simulator go to the main menu.
struct NavDestination {
    enum class Kind : uint8_t { MainMenu, Form, Menu, Nowhere } kind;
    int number;  // Form, Menu: 1..10
};
NavDestination DecodeNavTarget(uint8_t code);
// "main menu", "form 4", "menu 2"; empty for a code that leads nowhere.
std::string NavTargetKey(uint8_t code);
// The code of such a text; false when it is none.
bool ParseNavTargetKey(std::string_view key, uint8_t& code);

// The longest entry of a row: the limit of rowMinLen, rowMaxLen, the fixed
// length and the partial read.
constexpr int kMaxEntryLength = 50;

// Characters on one display line in font `fontSize`: 16 for the small font
// (0), 12 for any other value.
inline int LineWidthOfFont(uint8_t fontSize) { return fontSize != 0 ? 12 : 16; }

// The field properties a row loses when it cannot use them: input mark,
// fixed length and justification, prefix, suffix and the initial value's
// text (its flag stays: on a lookup row it means "store the fields").
void ClearRowFieldProperties(FormRecord& form, int row);

// The editor's change of a row's type: when the row changes to or from a
// type that cannot keep field properties, they go, and so does rowInitOn.
// Returns whether they went.
bool ChangeRowType(FormRecord& form, int row, uint8_t newType);

// The defaults of form formNumber (1..10); reserved bytes and text tails kept.
void ResetFormRecord(FormRecord& form, int formNumber);

// Whether row `row` (0-based) can use field properties (input mark, fixed
// length, prefix, suffix, initial value): input rows, and lookup rows that
// store the lookup fields' data.
bool RowKeepsFieldProperties(const FormRecord& form, int row);

// Clears the field properties of the rows that cannot use them.
void PruneRowProperties(FormRecord (&forms)[kFormCount]);

// Large forms keep rows 1..4 only; lengths clamped to 50 and min <= max;
// empty and extension rows lose prompt and lookup field, rows 8..11 their
// lookup field.
void NormaliseForms(FormRecord (&forms)[kFormCount]);

// Extension rows take the remaining length, Auto-ENTER and input mark of the
// data row above; empty and extension rows are cleared.
void LayoutExtensionRows(FormRecord (&forms)[kFormCount]);

// The form half of PrepareForDownload and PrepareForSimulation for one form:
// unused prompts and lookup fields cleared, lastInputRow computed.
void PrepareFormForRun(FormRecord& form);

}  // namespace zemlix
