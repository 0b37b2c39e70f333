/*
 * Resets and prepares the whole Template by handing each member to its own reset or prepare
 * function. ResetNewTemplate adds the reader settings, which ResetTemplate leaves as they are.
 */
#include "model/Template.h"

#include "model/TextField.h"

namespace zemlix {

void ResetTemplate(Template& t) {
    SetTextField(t.signature, sizeof t.signature, kTemplateSignature);
    // Each form gets its 1-based number: form n is forms[n - 1].
    for (int i = 0; i < kFormCount; ++i) ResetFormRecord(t.forms[i], i + 1);
    for (MenuRecord& menu : t.menus) ResetMenuRecord(menu);
    for (LookupRecord& lookup : t.lookups) ResetLookupRecord(lookup);
    ResetTerminalSettings(t.terminalSettings);
    ResetPromptTables(t.prompts);
}

void ResetNewTemplate(Template& t) {
    ResetReaderSettings(t.readerSettings);
    ResetTemplate(t);
}

void PrepareForDownload(Template& t) {
    for (int k = 0; k < kMenuCount; ++k) {
        PrepareMenuForDownload(t.menus[k]);
        PrepareFormForRun(t.forms[k]);
    }
}

void PrepareForSimulation(Template& t) {
    for (int k = 0; k < kMenuCount; ++k) {
        t.menus[k].itemCount = CountMenuItems(t.menus[k]);
        PrepareFormForRun(t.forms[k]);
    }
}

}  // namespace zemlix
