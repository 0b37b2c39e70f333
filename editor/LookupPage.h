#pragma once
// LOOKUPDLG, page 3 of the editor sheet: the line layout of the three lookup
// files, edited on a working copy that the sheet's OK writes back.
#include "editor/EditorContext.h"
#include "editor/EditorSheet.h"

namespace zemlix {

enum LookupPageControl : int {
    kLookupChoice = 690,
    kLookupLineLength = 509,
    kLookupFieldCount = 601,
    kLookupFixed = 311,
    kLookupDelimited = 312,
    kLookupDelimiter = 519,
    kLookupDelimiterChar = 520,  // the delimiter as its character
    kLookupSendToPc = 101,
    kLookupNotFound = 602,
    kLookupOffset = 500,     // + field 1..8
    kLookupLengthHeading = 401,
    kLookupLength = 510,     // + field 1..8
    kLookupKey = 300,        // + field 1..8
    kLookupReset = 201,
};

const DialogTemplate& LookupPageTemplate();

class LookupPage : public EditorPage {
public:
    explicit LookupPage(EditorContext& context);

    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;
    // ComputeDelimitedLayout on each record of the copy, then the copy
    // replaces the Template's records; the Template is not marked modified.
    void Apply() override;
    std::string WorkingCopy() const override;

private:
    void ShowLookup(Dialog& dialog);
    void ShowMode(Dialog& dialog);
    void FieldEnableRule(Dialog& dialog);
    void NumberBoxRule(Dialog& dialog, int id, uint8_t& field);
    void LineLengthRule(Dialog& dialog);
    LookupRecord& Current() { return lookups_[current_]; }

    EditorContext& context_;
    LookupRecord lookups_[kLookupCount]{};
    int current_ = 0;
    bool delimited_ = false;  // the layout mode the radio buttons show
    // Set while one delimiter box writes its partner, whose rule then stays quiet.
    bool linking_ = false;
};

}  // namespace zemlix
