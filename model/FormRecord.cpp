/*
 * Keeps the rows of the form records consistent: it resets forms to defaults, clears the
 * properties a row's type cannot use, checks typed characters per row type, and maps NavTarget
 * codes to and from text keys. Every row pass treats index r of each row array as one row. The
 * editor path is ChangeRowType and PruneRowProperties. MakeDownloadImage runs NormaliseForms,
 * which clamps lengths and strips unused prompts and lookup fields. LayoutExtensionRows and
 * PrepareFormForRun then derive extension-row lengths and lastInputRow from that state.
 */
#include "model/FormRecord.h"

#include <vector>

#include "model/TextField.h"

namespace zemlix {

namespace {

// Empties a row of type 0 or 12. On a row of type 0 this is exactly the
// row's default, so the reset uses it too.
void ClearUnusedRow(FormRecord& form, int r) {
    form.rowLookupField[r] = 0;
    ClearTextField(form.rowPrompt[r]);
    form.rowInput[r] = 2;
    form.rowMinLen[r] = 0;
    form.rowFixedLenOn[r] = 0;
    form.rowJustify[r] = 0;
    form.rowFixedLen[r] = 0;
    form.rowInitOn[r] = 0;
    ClearTextField(form.rowInitValue[r]);
    form.rowPrefixOn[r] = 0;
    ClearTextField(form.rowPrefix[r]);
    form.rowSuffixOn[r] = 0;
    ClearTextField(form.rowSuffix[r]);
    form.rowPartialOn[r] = 0;
    form.rowPartialStart[r] = 0;
    form.rowPartialMax[r] = 20;
    form.rowLeadTestOn[r] = 0;
    ClearTextField(form.rowLeadCode[r]);
    form.rowReserved[r][0] = 0;
    // Only an unused row gets the default maximum length, Auto-ENTER and mark. An extension row
    // keeps these because LayoutExtensionRows has already copied them from the data row above.
    if (form.rowType[r] == kRowTypeNone) {
        form.rowMaxLen[r] = kMaxEntryLength;
        form.rowAutoEnter[r] = 1;
        form.rowInputMark[r] = 0;
    }
}

// What a row's type does not use before a download or a run: an unused or
// extension row has no prompt, and only input and lookup rows read a lookup
// field.
void ClearUnusedRowFields(FormRecord& form, int r) {
    const uint8_t type = form.rowType[r];
    if (type == kRowTypeNone || type == kRowTypeExtension) ClearTextField(form.rowPrompt[r]);
    if (!RowTypeTakesLookupField(type)) form.rowLookupField[r] = 0;
}

}  // namespace

bool RowAccepts(int rowType, char ch) {
    bool digit = ch >= '0' && ch <= '9';
    switch (rowType) {
    case kRowTypeText:
    case kRowTypeExtension: return true;
    case kRowTypeInteger: return digit;
    case kRowTypeReal:
    // Each character is checked alone, so "1.2.3" passes; no sign is accepted.
    case kRowTypeAuto: return digit || ch == '.';
    case kRowTypeLetters: return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    // Only upper-case Y, N, T and F are accepted.
    case kRowTypeBinary: return ch == '0' || ch == '1' || ch == 'Y' || ch == 'N' || ch == 'T' || ch == 'F';
    // Lookup, fixed data, prompt, counter, pass-on and unknown types take no typed characters.
    default: return false;
    }
}

int FormLineWidth(const FormRecord& form) { return LineWidthOfFont(form.fontSize); }

NavDestination DecodeNavTarget(uint8_t code) {
    if (code == kNavMainMenu) return {NavDestination::Kind::MainMenu, 0};
    if (code <= kFormCount) return {NavDestination::Kind::Form, code};
    // Codes 11..20 are menus 1..10, so code 13 is menu 3.
    if (code <= kLastNavTarget) return {NavDestination::Kind::Menu, code - NavTargetOfMenu(0)};
    return {NavDestination::Kind::Nowhere, 0};
}

std::string NavTargetKey(uint8_t code) {
    const NavDestination to = DecodeNavTarget(code);
    switch (to.kind) {
        case NavDestination::Kind::MainMenu:
            return "main menu";
        case NavDestination::Kind::Form:
            return "form " + std::to_string(to.number);
        case NavDestination::Kind::Menu:
            return "menu " + std::to_string(to.number);
        case NavDestination::Kind::Nowhere:
            break;
    }
    return "";
}

bool ParseNavTargetKey(std::string_view key, uint8_t& code) {
    // Every key once: a twin names a target for each form and menu item.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (unsigned c = 0; c <= kLastNavTarget; ++c) all.push_back(NavTargetKey(static_cast<uint8_t>(c)));
        return all;
    }();
    // The key list is built once, on the first call, and is indexed by code. None of its 21 keys
    // is empty, so an empty key returns false.
    for (unsigned c = 0; c <= kLastNavTarget; ++c) {
        if (keys[c] == key) {
            code = static_cast<uint8_t>(c);
            return true;
        }
    }
    return false;
}

void ClearRowFieldProperties(FormRecord& form, int r) {
    form.rowInputMark[r] = 0;
    form.rowFixedLenOn[r] = 0;
    form.rowJustify[r] = 0;
    form.rowFixedLen[r] = 0;
    form.rowPrefixOn[r] = 0;
    form.rowSuffixOn[r] = 0;
    ClearTextField(form.rowInitValue[r]);
    ClearTextField(form.rowPrefix[r]);
    ClearTextField(form.rowSuffix[r]);
}

int FormShownRows(const FormRecord& form) { return form.fontSize != 0 ? 4 : 8; }

void ResetFormRecord(FormRecord& form, int formNumber) {
    form.fontSize = 0;
    form.escTarget = kNavMainMenu;
    // By default, a completed record leads back to the same form.
    form.nextTarget = NavTargetOfForm(formNumber);
    form.stampPlacement = 0;
    form.stampSplit = 1;
    form.stampYear = 1;
    form.stampYearDigits = 0;
    form.stampMonth = 1;
    form.stampDay = 1;
    form.stampDateSepOn = 1;
    SetTextField(form.stampDateSep, sizeof form.stampDateSep, "/");
    form.stampDateOrder = 0;
    form.stampHour = 1;
    form.stampMinute = 1;
    form.stampSecond = 1;
    form.stampTimeSepOn = 1;
    SetTextField(form.stampTimeSep, sizeof form.stampTimeSep, ":");
    form.recordAction = 0;
    form.lookupFile = 0;
    for (int r = 0; r < kFormRows; ++r) {
        // The type is set to none first, so ClearUnusedRow also restores the length, Auto-ENTER
        // and mark defaults.
        form.rowType[r] = kRowTypeNone;
        ClearUnusedRow(form, r);
    }
    form.lastInputRow = 0;
    form.currentRow = 0;
}

bool ChangeRowType(FormRecord& form, int row, uint8_t newType) {
    const uint8_t oldType = form.rowType[row];
    form.rowType[row] = newType;
    // The new type is stored even when nothing is cleared.
    if (oldType == newType) return false;
    // Text to Integer keeps the properties. Lookup to Text, Text to Fixed data (8), Prompt (9) to
    // Counter (10) and any type to none all clear them. Lookup to Fixed data keeps them.
    const bool clears = newType == kRowTypeNone || (newType > kRowTypeLookup && oldType != kRowTypeLookup) ||
                        (newType <= kRowTypeLookup && oldType >= kRowTypeLookup);
    if (!clears) return false;
    ClearRowFieldProperties(form, row);
    form.rowInitOn[row] = 0;
    return true;
}

bool RowKeepsFieldProperties(const FormRecord& form, int row) {
    const uint8_t type = form.rowType[row];
    return IsInputRowType(type) || (type == kRowTypeLookup && form.rowInitOn[row] != 0);
}

void PruneRowProperties(FormRecord (&forms)[kFormCount]) {
    for (FormRecord& form : forms) {
        for (int r = 0; r < kFormRows; ++r) {
            if (!RowKeepsFieldProperties(form, r)) ClearRowFieldProperties(form, r);
        }
    }
}

void NormaliseForms(FormRecord (&forms)[kFormCount]) {
    for (FormRecord& form : forms) {
        // The large font shows four rows, so rows 5..8 become unused.
        if (form.fontSize != 0) {
            for (int r = 4; r < kFormRows; ++r) form.rowType[r] = kRowTypeNone;
        }
        for (int r = 0; r < kFormRows; ++r) {
            // The maximum is clamped before the minimum is compared with it: max 60 and min 55
            // become 50 and 50.
            if (form.rowMaxLen[r] > kMaxEntryLength) form.rowMaxLen[r] = kMaxEntryLength;
            if (form.rowMinLen[r] > form.rowMaxLen[r]) form.rowMinLen[r] = form.rowMaxLen[r];
            ClearUnusedRowFields(form, r);
        }
    }
}

void LayoutExtensionRows(FormRecord (&forms)[kFormCount]) {
    for (FormRecord& form : forms) {
        const int width = FormLineWidth(form);
        const int rows = FormShownRows(form);
        // Only the shown rows are laid out; with the large font, rows 5..8 are left as they are.
        for (int j = 0; j < rows; ++j) {
            if (IsInputRowType(form.rowType[j])) {
                // Each extension row holds what does not fit on the line above it.
                int from = j;
                size_t promptLength = TextFieldLength(form.rowPrompt[j], 20);
                // At most three extension rows follow a data row; the chain stops at the first row
                // of another type.
                for (int e = j + 1; e <= j + 3 && e < kFormRows; ++e) {
                    if (form.rowType[e] != kRowTypeExtension) break;
                    // With width 16, a 6-character prompt and maximum 30, the first extension gets
                    // 6 + 30 - 16 = 20 and the second 20 - 16 = 4.
                    form.rowMaxLen[e] = static_cast<uint8_t>(promptLength + form.rowMaxLen[from] - width);
                    form.rowAutoEnter[e] = form.rowAutoEnter[j];
                    form.rowInputMark[e] = form.rowInputMark[j];
                    promptLength = 0;
                    from = e;
                }
            }
            // An extension row at j is cleared only after an earlier data row gave it its values,
            // which ClearUnusedRow leaves on type 12.
            if (form.rowType[j] == kRowTypeNone || form.rowType[j] == kRowTypeExtension) {
                ClearUnusedRow(form, j);
            }
        }
    }
}

void PrepareFormForRun(FormRecord& form) {
    form.lastInputRow = 0;
    for (int r = 0; r < kFormRows; ++r) {
        ClearUnusedRowFields(form, r);
        // lastInputRow is the 1-based number of the last input row: input rows at indexes 0 and 3
        // give 4, and no input row gives 0.
        if (IsInputRowType(form.rowType[r])) form.lastInputRow = static_cast<uint8_t>(r + 1);
    }
}

}  // namespace zemlix
