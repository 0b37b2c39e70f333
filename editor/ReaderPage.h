#pragma once
// BARCODESETTINGDLG, the fourth page of the editor sheet: the scan mode,
// the read redundancy, the read delay and one check box per symbology,
// stored into the reader settings on the sheet's OK. Its "Více..."
// buttons open the symbology dialogs and its Reset restores the reader
// defaults; both write the Template at once, so the sheet's Cancel does
// not undo them.
#include "editor/EditorSheet.h"

namespace zemlix {

enum ReaderPageControl : int {
    kReaderScanMode = 601,
    kReaderRedundancy = 602,
    kReaderDelay = 501,
    kReaderReset = 224,
};

// A symbology check box of the page, the field it stands for and the
// "Více..." button beside it (0 for none).
struct SymbologyBox {
    int id;
    const char* label;
    const char* field;
    int moreButton;
};
extern const SymbologyBox kSymbologyBoxes[25];

const DialogTemplate& ReaderPageTemplate();

class ReaderPage : public EditorPage {
public:
    explicit ReaderPage(EditorContext& context);

    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;
    // Writes the lists, the delay and the 25 check-box fields.
    void Apply() override;
    std::string WorkingCopy() const override;

private:
    void ShowSettings(Dialog& dialog);

    TemplateStore& store_;
    DialogRunner& runner_;
    // The page's fields as the controls show them; the others are not used.
    ReaderSettings working_{};
};

}  // namespace zemlix
