/*
 * Edits the start target, the data-field delimiters, the large-font choice and the prompt texts on
 * members filled from the Template when the page opens. Each delimiter is shown twice, as a number
 * and as its character. Editing either box rewrites the other with linking_ set, so the rewritten
 * box's rule does not answer back. The prompt rows show one category at a time, and Reset, the
 * font check box and Import all work on the member copy of the texts. Apply writes the members to
 * the Template, and WorkingCopy serializes them for the sheet to compare.
 */
#include "editor/StartupPage.h"

#include "model/TemplateFields.h"
#include "base/Cp1250.h"
#include "base/MessageText.h"
#include "base/UserFile.h"
#include "editor/PageControls.h"
#include "editor/DecimalText.h"
#include "model/TemplateFile.h"
#include "model/TextField.h"

namespace zemlix {

namespace {

constexpr int kCannotOpenText = 11300;  // "Nelze otevřít soubor!"
constexpr uint8_t kDefaultDelimiter = 44;  // ","

// The reference text of row 6 of the utility menu in normal fonts.
constexpr const char* kMemoryBatteryReference = "7. Paměť && baterie";

// Gives the delimiter list's index, and 0 whenever the first delimiter is 0. For example, 44 and 0
// give 1, 44 and 59 give 2, and 0 and 59 give 0.
int DelimiterCount(uint8_t d1, uint8_t d2) { return d1 == 0 ? 0 : (d2 == 0 ? 1 : 2); }

// Picks a row's label. With large fonts on, it uses the table's large-font text if there is one.
// In normal fonts, row 6 of category 1 gets the fixed memory-and-battery text. Otherwise it uses
// the table's default text.
std::string ReferenceText(int category, int row, bool large) {
    const int table = PromptCategoryTable(category);
    if (large && LargeFontPromptText(table, row) != nullptr) return LargeFontPromptText(table, row);
    if (!large && category == 1 && row == 6) return kMemoryBatteryReference;
    return DefaultPromptText(table, row);
}

}  // namespace

const DialogTemplate& StartupPageTemplate() {
    static const DialogTemplate page = [] {
        DialogTemplate t;
        t.name = "STARTUPDLG";
        t.caption = "Při startu";
        t.width = 430;
        t.height = 262;
        t.Add(kNoId, ControlKind::Label, "Start programu od : ", {7, 12, 78, 10});
        t.Add(kStartTarget, ControlKind::DropDownList, "", {88, 10, 90, 40}).itemTexts =
            ListTexts("terminalSettings.startTarget");
        t.Add(kNoId, ControlKind::GroupBox, "Oddělovač datového pole", {7, 30, 190, 80});
        t.Add(kNoId, ControlKind::Label, "Počet oddělovačů: ", {12, 46, 70, 10});
        // The list index is the delimiter count, 0 to 2.
        t.Add(kStartDelimiterCount, ControlKind::DropDownList, "", {88, 44, 50, 50}).itemTexts = {11500, 12210, 12211};
        t.Add(kNoId, ControlKind::Label, "ASCII: ", {12, 68, 40, 10});
        t.Add(kStartDelimiter1Number, ControlKind::TextBox, "", {88, 66, 40, 12});
        t.Add(kStartDelimiter2Number, ControlKind::TextBox, "", {138, 66, 40, 12});
        t.Add(kNoId, ControlKind::Label, "Text: ", {12, 88, 40, 10});
        t.Add(kStartDelimiter1Char, ControlKind::TextBox, "", {88, 86, 40, 12});
        t.Add(kStartDelimiter2Char, ControlKind::TextBox, "", {138, 86, 40, 12});
        t.Add(kStartLargeFonts, ControlKind::CheckBox, "Použít velké fonty pro všechny prompty", {7, 120, 190, 10});
        t.Add(kStartImport, ControlKind::Button, "Importovat prompty a zprávy ...", {7, 142, 150, 14});
        t.Add(kStartReset, ControlKind::Button, "Reset", {7, 162, 60, 14});
        t.Add(kNoId, ControlKind::Label, "Redefinovat prompty a zprávy :", {210, 12, 150, 10});
        t.Add(kStartCategory, ControlKind::DropDownList, "", {210, 24, 213, 160});
        // Row r has label id kStartFirstRowLabel + r and box id kStartFirstRowBox + r, 18 units
        // below row r - 1; the handlers recover the row from the box id the same way.
        for (int r = 0; r < kPromptRows; ++r) {
            t.Add(kStartFirstRowLabel + r, ControlKind::Label, "", {210, 48 + r * 18, 104, 10});
            t.Add(kStartFirstRowBox + r, ControlKind::TextBox, "", {316, 46 + r * 18, 107, 12});
        }
        return t;
    }();
    return page;
}

StartupPage::StartupPage(EditorContext& context) : store_(context.store), ui_(context.ui) {}

// category_ and large_ are set before the lists are drawn, because the category list's size tags
// and the rows read them.
void StartupPage::OnOpen(Dialog& dialog) {
    const TerminalSettings& settings = store_.tmpl.terminalSettings;
    start_ = settings.startTarget;
    d1_ = settings.delimiter1;
    d2_ = settings.delimiter2;
    count_ = DelimiterCount(d1_, d2_);
    large_ = settings.largeFonts;
    texts_ = store_.tmpl.prompts;
    category_ = 0;
    dialog.SetValue(kStartLargeFonts, large_ != 0);
    ShowCategoryList(dialog);
    ShowStartValues(dialog);
    ShowCategory(dialog);
}

void StartupPage::ShowStartValues(Dialog& dialog) {
    dialog.SetValue(kStartTarget, start_);
    dialog.SetValue(kStartDelimiterCount, count_);
    // Filling a number box runs its rule, and that rule fills the matching character box, so the
    // character boxes are not set here.
    dialog.SetText(kStartDelimiter1Number, std::to_string(d1_));
    dialog.SetText(kStartDelimiter2Number, std::to_string(d2_));
    ShowEnabling(dialog);
}

void StartupPage::ShowEnabling(Dialog& dialog) {
    // Disabling a box keeps d1_ and d2_ as they are; Apply stores 0 for any delimiter beyond the
    // count.
    dialog.SetEnabled(kStartDelimiter1Number, count_ >= 1);
    dialog.SetEnabled(kStartDelimiter1Char, count_ >= 1);
    dialog.SetEnabled(kStartDelimiter2Number, count_ == 2);
    dialog.SetEnabled(kStartDelimiter2Char, count_ == 2);
}

void StartupPage::ShowCategoryList(Dialog& dialog) {
    std::vector<std::string> items;
    for (int category = 0; category < kPromptCategoryCount; ++category)
        items.push_back(std::string(MessageText(PromptCategoryNameText(category))) +
                        PromptCategorySizeTag(category, large_ != 0));
    dialog.SetItems(kStartCategory, std::move(items));
    dialog.SetValue(kStartCategory, category_);
}

void StartupPage::ShowCategory(Dialog& dialog) {
    const bool large = large_ != 0;
    const int entries = PromptCategoryEntries(category_, large);
    const int table = PromptCategoryTable(category_);
    // Rows beyond the category's entries show spaces as long as the category's limit and are
    // disabled.
    const std::string blanks(PromptCategoryLimit(category_, large), ' ');
    for (int r = 0; r < kPromptRows; ++r) {
        const bool editable = r < entries;
        dialog.SetText(kStartFirstRowLabel + r, editable ? ReferenceText(category_, r, large) : blanks);
        dialog.SetEnabled(kStartFirstRowLabel + r, editable);
        dialog.SetEnabled(kStartFirstRowBox + r, editable);
        const PromptTableInfo& info = PromptTable(table);
        dialog.SetText(kStartFirstRowBox + r,
                       editable ? FieldToUtf8(PromptSlot(texts_, table, r), info.width) : blanks);
    }
}

void StartupPage::OnTextChanged(Dialog& dialog, int id) {
    // Each row box goes to RowChanged with its index, 0 for the first box.
    if (id >= kStartFirstRowBox && id < kStartFirstRowBox + kPromptRows) return RowChanged(dialog, id - kStartFirstRowBox);
    // linking_ is set while one delimiter box fills its partner; without this check, the partner's
    // rule would rewrite the first box again.
    if (linking_) return;
    switch (id) {
        case kStartDelimiter1Number:
            return DelimiterNumberChanged(dialog, id, kStartDelimiter1Char, d1_);
        case kStartDelimiter2Number:
            return DelimiterNumberChanged(dialog, id, kStartDelimiter2Char, d2_);
        case kStartDelimiter1Char:
            return DelimiterCharChanged(dialog, id, kStartDelimiter1Number, d1_);
        case kStartDelimiter2Char:
            return DelimiterCharChanged(dialog, id, kStartDelimiter2Number, d2_);
    }
}

// A row's text is cut to the category's limit; a text that fits is the
// entry's text when the table has that entry. A character Windows-1250 lacks
// is shown as the '?' that is stored.
void StartupPage::RowChanged(Dialog& dialog, int row) {
    const int box = kStartFirstRowBox + row;
    const std::string& text = dialog.Text(box);
    bool exact = true;
    const std::string bytes = Utf8ToCp1250(text, &exact);
    const size_t limit = PromptCategoryLimit(category_, large_ != 0);
    // For example, with a limit of 16, an 18-byte text is cut to 16 bytes, and the run the rewrite
    // starts stores it.
    if (bytes.size() > limit) return dialog.SetText(box, Cp1250ToUtf8(bytes.substr(0, limit)));
    if (!exact) return dialog.SetText(box, Cp1250ToUtf8(bytes));
    const int table = PromptCategoryTable(category_);
    const PromptTableInfo& info = PromptTable(table);
    // Rows past the table's slot count are shown but never stored.
    if (row < info.slots) SetTextField(PromptSlot(texts_, table, row), info.width, bytes);
}

void StartupPage::DelimiterNumberChanged(Dialog& dialog, int numberBox, int charBox, uint8_t& delimiter) {
    const std::string& text = dialog.Text(numberBox);
    long number = 0;
    // Text that is not a number becomes "0", and the run that rewrite starts stores 0. An empty
    // box stores nothing and leaves the character box as it is.
    if (!text.empty() && !ReadDecimal(text, number)) return dialog.SetText(numberBox, "0");
    if (text.empty()) return;
    // The box is filled from a byte: only a typed number can pass 255.
    if (number > kByteMaximum) {
        // The number is refused, and the delimiter and the character box keep their previous
        // values.
        RefuseNumberAbove(dialog, numberBox, kByteMaximum);
        return;
    }
    // For example, "44" stores 44 and shows its character in the other box, while 0 leaves the
    // character box empty.
    delimiter = static_cast<uint8_t>(number);
    linking_ = true;
    dialog.SetText(charBox, DelimiterCharacter(delimiter));
    linking_ = false;
}

void StartupPage::DelimiterCharChanged(Dialog& dialog, int charBox, int numberBox, uint8_t& delimiter) {
    // The character rule rewrites the box and returns false until the box holds what is stored;
    // only then is the number box updated.
    if (!DelimiterCharRule(dialog, charBox, delimiter)) return;
    linking_ = true;
    dialog.SetText(numberBox, std::to_string(delimiter));
    linking_ = false;
}

void StartupPage::OnListActivity(Dialog& dialog, int id) {
    const int index = dialog.Value(id);
    if (index < 0) return;
    switch (id) {
        case kStartTarget:
            start_ = index;
            break;
        case kStartDelimiterCount:
            count_ = index;
            ShowEnabling(dialog);
            break;
        case kStartCategory:
            category_ = index;
            ShowCategory(dialog);
            break;
    }
}

void StartupPage::OnClick(Dialog& dialog, int id) {
    switch (id) {
        case kStartLargeFonts:
            // Toggles between 0 and 1. The font prompts in texts_ are reset for the new size
            // before the rows are redrawn, so the rows show the reset texts.
            large_ = large_ != 0 ? 0 : 1;
            dialog.SetValue(kStartLargeFonts, large_);
            ShowCategoryList(dialog);
            ResetFontPrompts(texts_, large_ != 0);
            ShowCategory(dialog);
            break;
        case kStartReset:
            // Reset changes only the members, so nothing reaches the Template before Apply. It
            // sets start target 0, one comma delimiter, no second delimiter and category 0.
            start_ = 0;
            count_ = 1;
            d1_ = kDefaultDelimiter;
            d2_ = 0;
            category_ = 0;
            for (int category = 0; category < kPromptCategoryCount; ++category) {
                const int table = PromptCategoryTable(category);
                const PromptTableInfo& info = PromptTable(table);
                // Only tables 16 bytes wide are restored to their defaults here; the font prompts
                // follow through ResetFontPrompts.
                if (info.width != 16) continue;
                for (int slot = 0; slot < info.slots; ++slot)
                    SetTextFieldUtf8(PromptSlot(texts_, table, slot), info.width, DefaultPromptText(table, slot));
            }
            ResetFontPrompts(texts_, large_ != 0);
            ShowStartValues(dialog);
            dialog.SetValue(kStartCategory, category_);
            ShowCategory(dialog);
            break;
        case kStartImport:
            Import(dialog);
            break;
    }
}

// Imports prompt tables from a chosen file into texts_ and large_. A file that cannot be opened is
// reported along with its error, and a refused format shows the message the import returns. Only a
// successful import redraws the check box, the category list and the rows, starting from category
// 0.
void StartupPage::Import(Dialog& dialog) {
    FileDialogRequest request;
    request.filters.push_back({MessageText(10000), MessageText(10100)});
    const std::optional<std::string> path = ui_.OpenFileDialog(request);
    if (!path) return;
    const LoadResult result = ImportPromptTables(*path, texts_, large_);
    if (result.status == LoadStatus::CannotOpen) {
        // Said with the file's name, so the user knows nothing was imported.
        ui_.ShowMessageBox({MessageText(kTextError), std::string(MessageText(kCannotOpenText)) + "\n" +
                                                         DescribeFileError(*path, result.error),
                            MessageButtons::Ok, MessageIcon::Warning, kCannotOpenText});
        return;
    }
    if (result.status == LoadStatus::FormatRefused) return ShowMessage(ui_, result.messageNumber);
    dialog.SetValue(kStartLargeFonts, large_ != 0);
    category_ = 0;
    ShowCategoryList(dialog);
    ShowCategory(dialog);
}

void StartupPage::Apply() {
    TerminalSettings& settings = store_.tmpl.terminalSettings;
    settings.startTarget = static_cast<uint8_t>(start_);
    // With a count of 1, the second delimiter is stored as 0 whatever d2_ holds; with a count of
    // 0, both are stored as 0.
    settings.delimiter1 = count_ >= 1 ? d1_ : 0;
    settings.delimiter2 = count_ == 2 ? d2_ : 0;
    settings.largeFonts = large_;
    // Tables 2 to kPromptTableCount are copied slot by slot at each table's width; tables below 2
    // are not written.
    for (int table = 2; table <= kPromptTableCount; ++table) {
        const PromptTableInfo& info = PromptTable(table);
        for (int slot = 0; slot < info.slots; ++slot)
            SetTextField(PromptSlot(store_.tmpl.prompts, table, slot), info.width,
                         TextFieldBytes(PromptSlot(texts_, table, slot), info.width));
    }
}

std::string StartupPage::WorkingCopy() const {
    // Spaces keep the two decimal numbers apart. The delimiters, the font byte and the texts are
    // appended as raw bytes, so any change to them changes the string.
    return std::to_string(start_) + ' ' + std::to_string(count_) + ' ' + RecordBytes(d1_) + RecordBytes(d2_) +
           RecordBytes(large_) + RecordBytes(texts_);
}

}  // namespace zemlix
