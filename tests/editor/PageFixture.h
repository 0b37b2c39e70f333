#pragma once
// A new Template and the context an editor page is built with, for tests
// that drive a page by control number without Qt.
#include <gtest/gtest.h>

#include <memory>

#include "editor/EditorContext.h"
#include "FakePlatform.h"

namespace zemlix::testing {

// The pages of these tests open no dialogs of their own.
class NoDialogs : public DialogRunner {
public:
    int RunDialog(Dialog& dialog) override {
        ADD_FAILURE() << "unexpected dialog " << dialog.Template().name;
        return kCancelId;
    }
};

class PageFixture : public ::testing::Test {
protected:
    PageFixture() {
        ResetReaderSettings(store.tmpl.readerSettings);
        ResetTemplate(store.tmpl);
    }

    // Builds a page on the fixture's context and opens it as the sheet
    // does when the page is first shown.
    template <class Page, class... Args>
    Dialog& Open(const DialogTemplate& dialogTemplate, Args&&... args) {
        auto page = std::make_unique<Page>(context, std::forward<Args>(args)...);
        page_ = std::move(page);
        dialog_ = std::make_unique<Dialog>(dialogTemplate, *page_);
        dialog_->Open();
        return *dialog_;
    }
    void Apply() { page_->Apply(); }

    TemplateStore store;
    FakePlatform ui;
    NoDialogs runner;
    EditorMemory memory;
    EditorContext context{store, ui, runner, memory};

private:
    std::unique_ptr<EditorPage> page_;
    std::unique_ptr<Dialog> dialog_;
};

}  // namespace zemlix::testing
