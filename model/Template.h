#pragma once
// The one application definition the program edits, saves, simulates and
// downloads. Its members follow each other in template-file order; without
// signature and reservedWord they are the order of the download image.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/FormRecord.h"
#include "model/LookupRecord.h"
#include "model/MenuRecord.h"
#include "model/PromptTables.h"
#include "model/ReaderSettings.h"
#include "model/TerminalSettings.h"

namespace zemlix {

struct Template {
    uint8_t signature[10];              // "T650-1.00" and a zero
    uint8_t reservedWord[2];            // as read from the last file opened; no reset touches it
    ReaderSettings readerSettings;
    MenuRecord menus[kMenuCount];       // menu n is menus[n - 1]
    FormRecord forms[kFormCount];       // form n is forms[n - 1]
    LookupRecord lookups[kLookupCount];
    PromptTables prompts;
    uint8_t reservedBlock[55];          // as read from the last file opened; no reset touches it
    TerminalSettings terminalSettings;
};

static_assert(sizeof(Template) == 18842, "Template is 18842 bytes");
static_assert(offsetof(Template, reservedWord) == 10, "layout");
static_assert(offsetof(Template, readerSettings) == 12, "layout");
static_assert(offsetof(Template, menus) == 35, "layout");
static_assert(offsetof(Template, forms) == 3535, "layout");
static_assert(offsetof(Template, lookups) == 15685, "layout");
static_assert(offsetof(Template, prompts) == 16051, "layout");
static_assert(offsetof(Template, reservedBlock) == 18519, "layout");
static_assert(offsetof(Template, terminalSettings) == 18574, "layout");

constexpr char kTemplateSignature[] = "T650-1.00";

// The file name that stands for none: the preferences' lastFile when none is
// recorded, which Open may carry into currentFileName.
inline constexpr const char* kNoLastFile = "Unknow";

// The Template and the two items of state kept beside it.
struct TemplateStore {
    Template tmpl{};                    // all zero bytes until the first reset
    std::string currentFileName;        // empty when there is none
    bool modified = false;
};

// The defaults of every member except readerSettings (ResetReaderSettings),
// reservedWord and reservedBlock. Callers reset the reader settings first.
void ResetTemplate(Template& t);

// A new template, as New makes it: ResetReaderSettings, then ResetTemplate.
void ResetNewTemplate(Template& t);

// Before a download, after NormaliseForms: for each index k, menu k is
// padded and counted, then form k is cleaned and its lastInputRow computed.
void PrepareForDownload(Template& t);

// At the start of data collection in the simulator: itemCount of every menu,
// and the same form cleaning as before a download.
void PrepareForSimulation(Template& t);

}  // namespace zemlix
