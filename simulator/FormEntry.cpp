/*
 * Runs the simulated terminal's form screen. EnterForm resets each row's entry state from the
 * current form record, and ShowForm rebuilds every display line from prompts and values. FormKey
 * sends keys to arrow, backspace, Enter and character handling. EnterChar grows the row's value,
 * its display line and the cursor together, and in alpha mode a pending character waits until
 * MultiTapStep's ticks or EnterPendingChar enter it. The state is shared through SimRuntime: the
 * form is tmpl.forms[currentTarget - 1], the cursor row is the form record's currentRow, and
 * rows[] keeps each row's value, columns and scroll count.
 */
#include "simulator/FormEntry.h"

#include <algorithm>
#include <cstdio>

#include "model/TextField.h"
#include "simulator/RecordComposition.h"

namespace zemlix {

namespace {

FormRecord& CurrentForm(SimRuntime& rt) { return rt.tmpl.forms[rt.currentTarget - 1]; }
const FormRecord& CurrentForm(const SimRuntime& rt) { return rt.tmpl.forms[rt.currentTarget - 1]; }

// A row outside 0..kFormRows-1 counts as no extension, which ends the extension-row loops at the
// last form row.
bool IsExtension(const FormRecord& f, int row) {
    return row >= 0 && row < kFormRows && f.rowType[row] == kRowTypeExtension;
}

// A prompt is counted up to 20 characters.
std::string Prompt(const FormRecord& f, int row) {
    return TextFieldBytes(f.rowPrompt[row], 20);
}

// The longest value a row takes. An extension row's maximum is what the
// data row above leaves over its own line; when the data row fits its line
// the computation wraps below zero (above 50), and the row takes nothing.
int RowMax(const FormRecord& f, int row) {
    int max = f.rowMaxLen[row];
    if (f.rowType[row] == kRowTypeExtension && max > kMaxEntryLength) return 0;
    return max;
}

// The part of a value shown on its line: from character scrollCount - 1
// once the row has scrolled.
std::string ShownValue(const RowEntry& e) {
    // For example, value "ABCDE" with scrollCount 3 shows "CDE"; scrollCount 0 and 1 both show the
    // whole value.
    size_t s = e.scrollCount > 0 ? static_cast<size_t>(e.scrollCount - 1) : 0;
    return s < e.value.size() ? e.value.substr(s) : std::string();
}

// Pads the line with spaces up to the column; negative columns are ignored.
void PutChar(std::string& line, int column, char ch) {
    if (column < 0) return;
    size_t c = static_cast<size_t>(column);
    if (line.size() <= c) line.resize(c + 1, ' ');
    line[c] = ch;
}

// Fills columns from..to (inclusive) with mark m; the line ends after them.
void FillMarks(std::string& line, int from, int to, char m) {
    for (int c = from; c <= to; ++c) PutChar(line, c, m);
    // Whatever followed the marks is cut off. For example, "QTY 12" with from 6, to 9 and '_'
    // becomes "QTY 12____".
    size_t end = static_cast<size_t>(std::max(from, to + 1));
    if (line.size() > end) line.resize(end);
}

void AppendSignColumn(SimRuntime& rt, int row, std::string& line) {
    const FormRecord& f = CurrentForm(rt);
    // The line is padded to valueColumn - 1 and the sign is appended: '+' for lookup fields
    // 17..24, '-' for 9..16, otherwise a blank.
    size_t signColumn = static_cast<size_t>(rt.rows[row].valueColumn - 1);
    if (line.size() < signColumn) line.resize(signColumn, ' ');
    uint8_t field = f.rowLookupField[row];
    line += field >= 17 && field <= 24 ? '+' : field >= 9 && field <= 16 ? '-' : ' ';
}

// The sign column of an auto(+/-) row: shown when the prompt, the sign and
// twice the maximum fit on the line; the value then starts after the gap.
void PlaceAutoRow(SimRuntime& rt, int row) {
    const FormRecord& f = CurrentForm(rt);
    RowEntry& e = rt.rows[row];
    int p = static_cast<int>(Prompt(f, row).size());
    e.valueColumn = e.inputColumn = p;
    e.signShown = false;
    // For example, prompt length 6, maximum 5 and line width 20: 6 + 10 + 1 = 17 fits, so the sign
    // is shown and the value starts at column 12.
    if (f.rowType[row] == kRowTypeAuto && p + 2 * f.rowMaxLen[row] + 1 <= FormLineWidth(f)) {
        e.signShown = true;
        e.valueColumn = e.inputColumn = p + f.rowMaxLen[row] + 1;
    }
}

void SetValue(RowEntry& e, std::string value) {
    // Every value source (initial value, last record, typed text) goes through this cap.
    if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
    e.value = std::move(value);
}

void DrawInputMarks(SimRuntime& rt, int r) {
    const FormRecord& f = CurrentForm(rt);
    char m = static_cast<char>(f.rowInputMark[r]);
    if (m == 0) return;
    int W = FormLineWidth(f);
    const RowEntry& e = rt.rows[r];
    // The data row is marked up to the smaller of the line width and rowMaxLen. Up to three
    // extension rows below are marked up to min(their maximum, line width) - 1.
    int w = std::min(W - e.valueColumn, static_cast<int>(f.rowMaxLen[r]));
    int from = e.valueColumn + static_cast<int>(ShownValue(e).size());
    FillMarks(rt.display.lines[r], from, e.valueColumn + w - 1, m);
    RequestRedraw(rt.display, RedrawArea::Line, r);
    for (int x = r + 1; x <= r + 3 && IsExtension(f, x); ++x) {
        const RowEntry& xe = rt.rows[x];
        int xw = std::min(RowMax(f, x), W);
        FillMarks(rt.display.lines[x], xe.valueColumn + static_cast<int>(ShownValue(xe).size()), xw - 1, m);
        RequestRedraw(rt.display, RedrawArea::Line, x);
    }
}

// A "poslat dál" row shows the last record over itself and the extension
// rows below it, V characters to a line.
void SpreadPassOnValue(SimRuntime& rt, int r) {
    const FormRecord& f = CurrentForm(rt);
    int V = f.fontSize != 0 ? 15 : 20;
    RowEntry& e = rt.rows[r];
    while (!e.value.empty() && e.value.back() == ' ') e.value.pop_back();
    e.inputColumn = e.valueColumn;
    // Extension values are cleared first so a shorter record leaves none of the previous one
    // behind.
    for (int x = r + 1; x < kFormRows && IsExtension(f, x); ++x) rt.rows[x].value.clear();
    // For example, V 20 and valueColumn 8 give a = 12. A 30-character record leaves 12 on this row
    // and 18 on the extension row; a record shorter than 12 stays on this row alone.
    size_t a = static_cast<size_t>(std::max(V - e.valueColumn, 0));
    if (e.value.size() < a) return;
    if (!IsExtension(f, r + 1)) {
        e.value.resize(a);
        return;
    }
    rt.rows[r + 1].value = e.value.substr(a);
    e.value.resize(a);
    size_t v = static_cast<size_t>(V);
    int x = r + 1;
    // Each further extension row takes what goes past V, and the last row reached is cut at V.
    while (rt.rows[x].value.size() > v && IsExtension(f, x + 1)) {
        rt.rows[x + 1].value = rt.rows[x].value.substr(v);
        rt.rows[x].value.resize(v);
        ++x;
    }
    if (rt.rows[x].value.size() > v) rt.rows[x].value.resize(v);
}

void ClearRow(SimRuntime& rt, int r) {
    const FormRecord& f = CurrentForm(rt);
    RowEntry& e = rt.rows[r];
    // An auto row is placed again first, because its value column depends on the prompt and the
    // maximum.
    if (f.rowType[r] == kRowTypeAuto) PlaceAutoRow(rt, r);
    e.inputColumn = e.valueColumn;
    rt.display.cursorColumn = e.inputColumn;
    e.scrollCount = 0;
    e.value.clear();
    rt.display.lines[r] = Prompt(f, r);
    if (e.signShown) AppendSignColumn(rt, r, rt.display.lines[r]);
    // Reaches the same three extension rows that DrawInputMarks marks.
    for (int x = r + 1; x <= r + 3 && IsExtension(f, x); ++x) {
        rt.rows[x].scrollCount = 0;
        rt.rows[x].inputColumn = 0;
        rt.rows[x].value.clear();
        rt.display.lines[x].clear();
    }
    // With an input mark, DrawInputMarks requests the affected lines; otherwise the whole display
    // is redrawn.
    if (f.rowInputMark[r] != 0)
        DrawInputMarks(rt, r);
    else
        RequestRedraw(rt.display, RedrawArea::WholeDisplay);
}

// The line of a row that scrolled: prompt, sign column, the value from
// character scrollCount, and the input mark.
void DrawScrolledLine(SimRuntime& rt, int r) {
    const FormRecord& f = CurrentForm(rt);
    RowEntry& e = rt.rows[r];
    std::string line = Prompt(f, r);
    if (e.signShown) AppendSignColumn(rt, r, line);
    size_t s = static_cast<size_t>(e.scrollCount);
    // The value is shown from index scrollCount, with a single mark character after it.
    if (s < e.value.size()) line += e.value.substr(s);
    if (f.rowInputMark[r] != 0) line += static_cast<char>(f.rowInputMark[r]);
    rt.display.lines[r] = line;
}

void Backspace(SimRuntime& rt) {
    FormRecord& f = CurrentForm(rt);
    int r = f.currentRow;
    RowEntry& e = rt.rows[r];
    char m = static_cast<char>(f.rowInputMark[r]);
    // E is the row's last input column: valueColumn + maximum - 1.
    int E = e.valueColumn + RowMax(f, r) - 1;
    // There are three cases: a scrolled row steps back one scroll, a row with typed input loses
    // its last character, and an empty extension row moves the cursor to the row above and drops
    // that row's last character.
    if (e.scrollCount != 0) {
        --e.scrollCount;
        --e.inputColumn;
        e.value.resize(std::min(e.value.size(), static_cast<size_t>(std::max(e.inputColumn - e.valueColumn, 0))));
        DrawScrolledLine(rt, r);
        RequestRedraw(rt.display, RedrawArea::Line, r);
    } else if (e.inputColumn > e.valueColumn) {
        // On the last input cell a character there goes and the cursor stays.
        bool lastCellFilled = e.inputColumn >= E &&
                              static_cast<size_t>(e.inputColumn - e.valueColumn) < e.value.size();
        // For example, valueColumn 10 and maximum 5 give E 14. At inputColumn 14 with five
        // characters, cut is 4, so the fifth goes and the cursor stays.
        if (!lastCellFilled) {
            --e.inputColumn;
            --rt.display.cursorColumn;
        }
        size_t cut = static_cast<size_t>(e.inputColumn - e.valueColumn);
        if (cut < e.value.size()) e.value.resize(cut);
        std::string& line = rt.display.lines[r];
        // The freed cell gets the input mark again; without a mark, the line loses its last
        // character.
        if (m != 0)
            PutChar(line, e.inputColumn, m);
        else if (!line.empty())
            line.pop_back();
        RequestRedraw(rt.display, RedrawArea::Line, r);
    } else if (f.rowType[r] == kRowTypeExtension && r > 0) {
        f.currentRow = static_cast<uint8_t>(r - 1);
        std::string& above = rt.rows[r - 1].value;
        if (!above.empty()) above.pop_back();
        ShowForm(rt);
    }
}

void ArrowUp(SimRuntime& rt) {
    FormRecord& f = CurrentForm(rt);
    int r = f.currentRow;
    if (r < 1) return;
    int up = PrevInputRow(rt, r);
    // PrevInputRow returns r itself when no input row lies above, and then nothing changes.
    if (up == r) return;
    f.currentRow = static_cast<uint8_t>(up);
    rt.rows[up].inputColumn = rt.rows[up].valueColumn;
    ShowForm(rt);
}

void CompleteForm(SimRuntime& rt) {
    const FormRecord& f = CurrentForm(rt);
    // The counter advances for every completed form. A record is composed only when recordAction
    // is 3, and lastRecord is what pass-on rows show later.
    ++rt.recordCounter;
    if (f.recordAction == 3) {
        std::array<std::string, 8> values;
        for (int i = 0; i < kFormRows; ++i) values[i] = rt.rows[i].value;
        rt.lastRecord = ComposeRecord(f, values, rt.tmpl.terminalSettings, rt.clock.Now());
    }
    FollowTarget(rt, f.nextTarget);
}

void Enter(SimRuntime& rt) {
    FormRecord& f = CurrentForm(rt);
    int r = f.currentRow;
    // A value shorter than rowMinLen shows entry error 2 and leaves the form as it is.
    if (rt.rows[r].value.size() < f.rowMinLen[r]) {
        ShowEntryError(rt, 2);
        return;
    }
    // For example, with lastInputRow 3, Enter on rows 2 and later completes the form, and on rows
    // 0 and 1 it moves down.
    if (r >= f.lastInputRow - 1) {
        CompleteForm(rt);
        return;
    }
    int down = NextInputRow(rt, r);
    if (down == r) return;
    f.currentRow = static_cast<uint8_t>(down);
    rt.rows[down].inputColumn = rt.rows[down].valueColumn;
    ShowForm(rt);
}

void CharacterKey(SimRuntime& rt, int code) {
    if (!rt.alphaMode) {
        EnterChar(rt, KeyCharacter(code, false, 0));
        return;
    }
    // Each press restarts MultiTapStep's tick count.
    rt.tapTicks = 0;
    if (rt.tapPending) {
        // While a character is pending, each press advances the phase: 0, minus and point cycle
        // through 2 letters, 7 and 9 through 4, and the rest through 3.
        int cycle = (code == kKey0 || code == kKeyMinus || code == kKeyPoint) ? 2
                    : (code == kKey7 || code == kKey9)                       ? 4
                                                                              : 3;
        rt.tapPhase = (rt.tapPhase + 1) % cycle;
    } else {
        rt.tapPhase = 0;
    }
    // The pending character shows only in the cursor cell until EnterPendingChar enters it.
    rt.pendingChar = KeyCharacter(code, true, rt.tapPhase);
    rt.tapPending = true;
    rt.display.pendingChar = rt.pendingChar;
    RequestRedraw(rt.display, RedrawArea::CursorCell);
}

}  // namespace

char KeyCharacter(int code, bool alpha, int phase) {
    static const char* const kAlpha[21] = {nullptr, " ",   "ABC",  "DEF", "GHI", "JKL", "MNO",
                                           "PQRS",  "TUV", "WXYZ", nullptr, "/*", nullptr, "+$",
                                           nullptr, nullptr, "%#"};
    static const char kNormal[21] = {0, '1', '2', '3', '4', '5', '6', '7', '8', '9', 0,
                                     '0', 0, '-', 0, 0, '.'};
    // Codes without a character give 0: ALPHA, power and the arrows through null or 0 entries, and
    // 17..20 by the range test. FormKey relies on this to ignore them.
    if (code < 1 || code > 16) return 0;
    if (!alpha) return kNormal[code];
    const char* letters = kAlpha[code];
    if (!letters) return 0;
    size_t n = std::char_traits<char>::length(letters);
    // A phase past the string's end falls back to the first letter: key 2 at phase 1 gives 'B',
    // and key 1 at phase 2 gives ' '.
    return letters[static_cast<size_t>(phase) < n ? phase : 0];
}

int PrevInputRow(const SimRuntime& rt, int r) {
    const FormRecord& f = CurrentForm(rt);
    int row = r;
    while (row > 0 && IsExtension(f, row)) --row;
    while (row > 0) {
        --row;
        if (IsInputRowType(f.rowType[row])) return row;
    }
    return r;
}

int NextInputRow(const SimRuntime& rt, int r) {
    const FormRecord& f = CurrentForm(rt);
    // The search stops at row lastInputRow - 1 and at the last form row; r itself means there is
    // no next input row.
    for (int row = r; row < f.lastInputRow - 1 && row < kFormRows - 1;) {
        ++row;
        if (IsInputRowType(f.rowType[row])) return row;
    }
    return r;
}

void EnterForm(SimRuntime& rt, int form) {
    rt.currentTarget = form;
    FormRecord& f = CurrentForm(rt);
    for (int i = 0; i < kFormRows; ++i) {
        RowEntry& e = rt.rows[i];
        // Every row is reset, including unused ones, before PlaceAutoRow sets its columns from the
        // prompt.
        e = RowEntry{};
        rt.display.lines[i].clear();
        PlaceAutoRow(rt, i);
        if (f.rowInitOn[i]) SetValue(e, TextFieldBytes(f.rowInitValue[i], sizeof f.rowInitValue[i]));
    }
    // With no input row at all, NextInputRow returns 0, so the cursor stays on row 0.
    f.currentRow = IsInputRowType(f.rowType[0]) ? 0 : static_cast<uint8_t>(NextInputRow(rt, 0));
    rt.display.selectedLine = 0;
    ShowForm(rt);
}

void ShowForm(SimRuntime& rt) {
    FormRecord& f = CurrentForm(rt);
    ClearLines(rt.display);
    rt.screenState = kScreenForm;
    rt.display.widePitch = 0;
    rt.display.cursorShown = true;
    for (int i = 0; i < kFormRows; ++i) {
        uint8_t type = f.rowType[i];
        if (type == kRowTypeNone) continue;
        RowEntry& e = rt.rows[i];
        std::string line = Prompt(f, i);
        if (type == kRowTypeCounter) {
            char digits[8];
            // Shows recordCounter modulo 10000 in four digits: 12345 shows "2345", and 7 shows
            // "0007".
            std::snprintf(digits, sizeof digits, "%04ld", rt.recordCounter % 10000);
            e.value = digits;
        } else if (type == kRowTypePassOn) {
            // The limit is 48 bytes (nonzero fontSize) or 128 bytes, minus the prompt length. The
            // stored lastRecord itself is shortened before it is spread over this row and its
            // extension rows.
            size_t limit = (f.fontSize != 0 ? 48 : 128) - line.size();
            if (rt.lastRecord.size() > limit) rt.lastRecord.resize(limit);
            SetValue(e, rt.lastRecord);
            SpreadPassOnValue(rt, i);
        } else if (type == kRowTypeAuto && e.signShown) {
            AppendSignColumn(rt, i, line);
        }
        line += ShownValue(e);
        rt.display.lines[i] = line;
    }
    // A currentRow past the form's rows puts the cursor on row 0.
    int r = f.currentRow < kFormRows ? f.currentRow : 0;
    rt.display.cursorLine = r;
    rt.display.cursorColumn = rt.rows[r].inputColumn;
    RequestRedraw(rt.display, RedrawArea::WholeDisplay);
    // Input marks are drawn only for the cursor's row and its extension rows.
    DrawInputMarks(rt, r);
}

void FormKey(SimRuntime& rt, int code) {
    switch (code) {
    case kKeyUp: ArrowUp(rt); return;
    case kKeyBackspace: Backspace(rt); return;
    case kKeyEnterLeft:
    case kKeyEnterRight: Enter(rt); return;
    default:
        // ESC, ALPHA, power and the down arrow have no digit character, so they do nothing on the
        // form.
        if (KeyCharacter(code, false, 0) != 0) CharacterKey(rt, code);
        return;
    }
}

void EnterChar(SimRuntime& rt, char ch) {
    FormRecord& f = CurrentForm(rt);
    int r = f.currentRow;
    RowEntry& e = rt.rows[r];
    // A character the row type rejects shows entry error 1 and leaves the row unchanged.
    if (!RowAccepts(f.rowType[r], ch)) {
        ShowEntryError(rt, 1);
        return;
    }
    // Typing while the cursor is back at the start of a non-empty value replaces it, because the
    // row is cleared first.
    if (!e.value.empty() && rt.display.cursorColumn == e.valueColumn) {
        ClearRow(rt, r);
        rt.display.cursorColumn = e.valueColumn;
    }
    int W = FormLineWidth(f);
    int E = e.valueColumn + RowMax(f, r) - 1;
    // Past the last cell the new character replaces the last one. For example, with valueColumn 10
    // and maximum 5, E is 14; at inputColumn 15, pos is 4, so the fifth character is overwritten.
    int over = e.inputColumn > E ? 1 : 0;
    size_t pos = static_cast<size_t>(std::max(e.inputColumn - e.valueColumn - over, 0));
    SetValue(e, e.value.substr(0, std::min(pos, e.value.size())) + ch);
    std::string& line = rt.display.lines[r];
    // Before the last cell, a character within the line is written and moves the cursor. At the
    // line's end the cursor passes to an extension row; without one, the row scrolls by one.
    if (e.inputColumn < E) {
        if (e.inputColumn < W - 1) {
            PutChar(line, e.inputColumn, ch);
            ++e.inputColumn;
            ++rt.display.cursorColumn;
        } else if (IsExtension(f, r + 1)) {
            f.currentRow = static_cast<uint8_t>(r + 1);
            ShowForm(rt);
        } else {
            ++e.inputColumn;
            ++e.scrollCount;
            DrawScrolledLine(rt, r);
        }
    } else {
        // On or past the last cell the cursor stays put. Arriving at E adds one scroll step, and
        // the character goes to the last visible cell, with the line cut after it.
        if (e.inputColumn == E) {
            ++e.inputColumn;
            ++e.scrollCount;
        }
        int p = std::min({static_cast<int>(line.size()), W - 1, E});
        PutChar(line, p, ch);
        line.resize(static_cast<size_t>(p) + 1);
    }
    RequestRedraw(rt.display, RedrawArea::Line, r);
}

void EnterPendingChar(SimRuntime& rt) {
    rt.tapPending = false;
    rt.display.pendingChar = 0;
    RequestRedraw(rt.display, RedrawArea::CursorCell);
    EnterChar(rt, rt.pendingChar);
}

void MultiTapStep(SimRuntime& rt) {
    if (!rt.tapPending) return;
    // The comparison uses the old count, so the pending character is entered on the seventh tick
    // after the last press.
    if (rt.tapTicks++ > 5) EnterPendingChar(rt);
}

void ShowEntryError(SimRuntime& rt, int kind) {
    const PromptTables& p = rt.tmpl.prompts;
    const std::string stars(16, '*');
    rt.display.lines[4] = stars;
    rt.display.lines[5] = TextFieldBytes(p.errorMessages[kind - 1], sizeof p.errorMessages[kind - 1]);
    // The second line asks for a key ("Stiskněte ..."); the entry before it
    // is the lookup message "Data nenalezena!", which does not belong here.
    rt.display.lines[6] = TextFieldBytes(p.errorMessages[5], sizeof p.errorMessages[5]);
    rt.display.lines[7] = stars;
    rt.screenState = kScreenEntryError;
    rt.display.widePitch = 0;
    rt.display.cursorShown = false;
    RequestRedraw(rt.display, RedrawArea::WholeDisplay);
}

}  // namespace zemlix
