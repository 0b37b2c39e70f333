#pragma once
// STARTUPDLG, the last page of the editor sheet: where the terminal's
// application starts, the record delimiters, the large-font option, and the
// prompt editor over the 26 editable prompt tables, one category at a
// time. Everything is a working copy until the sheet's OK.
#include <string>

#include "editor/EditorSheet.h"
#include "model/PromptTables.h"

namespace zemlix {

enum StartupPageControl : int {
    kStartTarget = 690,
    kStartDelimiterCount = 601,
    kStartDelimiter1Number = 501,
    kStartDelimiter2Number = 502,
    kStartDelimiter1Char = 503,
    kStartDelimiter2Char = 504,
    kStartLargeFonts = 101,
    kStartImport = 201,
    kStartReset = 202,
    kStartCategory = 610,
    kStartFirstRowLabel = 411,  // 411..418: reference texts of rows 0..7
    kStartFirstRowBox = 511,    // 511..518: texts of rows 0..7
};

inline constexpr int kPromptRows = 8;

const DialogTemplate& StartupPageTemplate();

class StartupPage : public EditorPage {
public:
    explicit StartupPage(EditorContext& context);

    void OnOpen(Dialog& dialog) override;
    void OnTextChanged(Dialog& dialog, int id) override;
    void OnListActivity(Dialog& dialog, int id) override;
    void OnClick(Dialog& dialog, int id) override;
    // startTarget, the delimiters as the count allows, largeFonts and every
    // entry of tables 2..27.
    void Apply() override;
    std::string WorkingCopy() const override;

    // The working texts, for tests.
    const PromptTables& Texts() const { return texts_; }

private:
    void ShowStartValues(Dialog& dialog);
    void ShowEnabling(Dialog& dialog);
    void ShowCategoryList(Dialog& dialog);
    void ShowCategory(Dialog& dialog);
    void DelimiterNumberChanged(Dialog& dialog, int numberBox, int charBox, uint8_t& delimiter);
    void DelimiterCharChanged(Dialog& dialog, int charBox, int numberBox, uint8_t& delimiter);
    void RowChanged(Dialog& dialog, int row);
    void Import(Dialog& dialog);

    TemplateStore& store_;
    PlatformServices& ui_;
    int start_ = 0;
    int count_ = 0;
    uint8_t d1_ = 0, d2_ = 0;
    uint8_t large_ = 0;
    int category_ = 0;
    PromptTables texts_{};
    // Set while one delimiter box writes its partner, whose rule then stays quiet.
    bool linking_ = false;
};

}  // namespace zemlix
