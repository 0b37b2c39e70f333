#pragma once
// What a page or an editor dialog needs in a test: a new Template, scripted
// message boxes and file dialogs, a scripted runner for the dialogs a page
// opens, and the editor's memory.
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "FakeRunner.h"
#include "editor/EditorContext.h"
#include "model/ReaderSettings.h"

namespace zemlix::testing {

// Also a plain member, for the view tests, whose benches add the sheet.
struct EditorBench {
    EditorBench() { ResetNewTemplate(store.tmpl); }
    TemplateStore store;
    FakePlatform ui;
    FakeRunner runner;
    EditorMemory memory;
    EditorContext context{store, ui, runner, memory};
};

class EditorFixture : public ::testing::Test, protected EditorBench {};

}  // namespace zemlix::testing
