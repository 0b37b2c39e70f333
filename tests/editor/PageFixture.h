#pragma once
// Opens one editor page on the fixture's context as the sheet does when the
// page is first shown, for tests that drive it by control number.
#include <memory>
#include <utility>

#include "EditorFixture.h"
#include "editor/EditorSheet.h"

namespace zemlix::testing {

class PageFixture : public EditorFixture {
protected:
    // A second call replaces the page, as a new opening of the sheet does.
    template <class Page, class... Args>
    Dialog& Open(const DialogTemplate& dialogTemplate, Args&&... args) {
        dialog_.reset();
        page_ = std::make_unique<Page>(context, std::forward<Args>(args)...);
        dialog_ = std::make_unique<Dialog>(dialogTemplate, *page_);
        dialog_->Open();
        return *dialog_;
    }
    // The sheet's OK for this page.
    void Apply() { page_->Apply(); }

private:
    std::unique_ptr<EditorPage> page_;
    std::unique_ptr<Dialog> dialog_;
};

}  // namespace zemlix::testing
