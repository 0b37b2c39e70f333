#pragma once
// The three dialogs the Form page opens on the current form of its working
// copy: DATETIMESTAMPDLG (the form's date/time stamp), ADVANCEDLG (a row's
// field properties) and LOOKUPADVANCEDLG (those of a lookup row). Each takes
// a snapshot of the whole form when it opens; Storno puts it back.
#include <cstdint>
#include <string>

#include "editor/CharPicker.h"
#include "editor/EditorContext.h"

namespace zemlix {

// Control numbers of the three dialogs.
enum FieldPropertyControl : int {
    kPropFormNumber = 401,
    kPropRowNumber = 402,
    // DATETIMESTAMPDLG
    kStampPlacement = 601,
    kStampSplit = 101,
    kStampDateGroup = 901,
    kStampYear = 102,
    kStampYearDigits = 602,
    kStampMonth = 103,
    kStampDay = 104,
    kStampDateSepOn = 105,
    kStampDateSep = 505,
    kStampDateOrder = 606,
    kStampTimeGroup = 902,
    kStampHour = 111,
    kStampMinute = 112,
    kStampSecond = 113,
    kStampTimeSepOn = 114,
    kStampTimeSep = 514,
    // ADVANCEDLG
    kAdvFixedLenOn = 101,
    kAdvFixedLen = 501,
    kAdvJustify = 601,
    kAdvInitOn = 102,
    kAdvInitValue = 502,
    kAdvPrefixOn = 103,
    kAdvPrefix = 503,
    kAdvSuffixOn = 104,
    kAdvSuffix = 504,
    kAdvInputMarkOn = 105,
    kAdvInputMark = 505,
    kAdvPartialOn = 111,
    kAdvPartialStart = 512,
    kAdvPartialMax = 513,
    kAdvLeadTestOn = 114,
    kAdvLeadCode = 514,
    kAdvAutoEnter = 615,
    // LOOKUPADVANCEDLG
    kLookupStoreFields = 101,
    kLookupFixedLenOn = 102,
    kLookupFixedLen = 502,
    kLookupJustify = 602,
    kLookupPrefixOn = 103,
    kLookupPrefix = 503,
    kLookupSuffixOn = 104,
    kLookupSuffix = 504,
};

const DialogTemplate& DateTimeStampTemplate();
const DialogTemplate& AdvanceTemplate();
const DialogTemplate& LookupAdvanceTemplate();

// "Formát datumu : " and the date parts in the form's order and format.
std::string DatePreview(const FormRecord& form);
// "Formát času : " and the time parts.
std::string TimePreview(const FormRecord& form);

class DateTimeStampProcedure : public DialogProcedure {
public:
    explicit DateTimeStampProcedure(FormRecord& form);
    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;

private:
    FormRecord& form_;
    FormRecord snapshot_{};
};

// What both row dialogs share: the form and row they edit, the snapshot,
// and the prefix and suffix buffers the character picker works on.
class RowPropertyProcedure : public DialogProcedure {
public:
    // `form` is form number formIndex + 1 of the working copy; the row is
    // the editor's current dialog row.
    RowPropertyProcedure(EditorContext& context, FormRecord& form, int formIndex);
    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;

protected:
    // A number box: stores a number up to 255 and refuses a larger one; a text that is not a
    // number becomes `fallback`; an empty box stores 0.
    void NumberRule(Dialog& dialog, int id, uint8_t& field, const char* fallback);
    // OK's common part: the buffers into the row, then the dialog closes.
    void Confirm(Dialog& dialog);
    // A check box: the field turns to the opposite of the box.
    static bool Toggle(Dialog& dialog, int id, uint8_t& field);

    EditorContext& context_;
    FormRecord& form_;
    const int formIndex_;
    const int row_;
    FormRecord snapshot_{};
    uint8_t prefix_[kPickLimit]{};
    uint8_t suffix_[kPickLimit]{};
};

class AdvanceProcedure : public RowPropertyProcedure {
public:
    using RowPropertyProcedure::RowPropertyProcedure;
    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;

private:
    bool& InputMarkOn() { return context_.memory.inputMarkOn[formIndex_][row_]; }
};

class LookupAdvanceProcedure : public RowPropertyProcedure {
public:
    using RowPropertyProcedure::RowPropertyProcedure;
    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;

private:
    void Enable(Dialog& dialog);
};

}  // namespace zemlix
