// new, info and image: the template file and the download image for scripts.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "base/FileReplacement.h"
#include "editor/CharPicker.h"
#include "editor/FieldPropertyDialogs.h"
#include "base/Cp1250.h"
#include "model/DownloadImage.h"
#include "model/ReaderSettings.h"
#include "model/TemplateFields.h"
#include "model/TemplateFile.h"

namespace zemlix {

namespace {

// The fixed-width field is converted to UTF-8 and wrapped in double quotes.
std::string Quoted(const uint8_t* field, size_t width) { return "\"" + FieldToUtf8(field, width) + "\""; }

// A coded field as the editor's list shows it (quoted: the entries have
// blanks), a target as "form 4"; a value no page writes as its code.
std::string Named(const char* path, unsigned value) {
    // path must name a leaf that FindLeaf finds, because the result is dereferenced unchecked.
    const Leaf& leaf = *FindLeaf(path);
    // A value outside the leaf's range prints as its code, for example "code 7".
    if (!InRange(leaf, value)) return "code " + std::to_string(value);
    // The words for the value come with trailing blanks, which are trimmed before use.
    std::string words = ValueInWords(leaf, value);
    while (!words.empty() && words.back() == ' ') words.pop_back();
    return leaf.value == ValueKind::Code ? "\"" + words + "\"" : words;
}

void PrintForm(const FormRecord& form, int number) {
    std::printf("form %d: font %s, esc -> %s, next -> %s, record action %s, lookup file %s, stamp %s\n", number,
                Named("forms.fontSize", form.fontSize).c_str(), Named("forms.escTarget", form.escTarget).c_str(),
                Named("forms.nextTarget", form.nextTarget).c_str(),
                Named("forms.recordAction", form.recordAction).c_str(),
                Named("forms.lookupFile", form.lookupFile).c_str(),
                Named("forms.stampPlacement", form.stampPlacement).c_str());
    // The stamp details are printed only when the form places a stamp.
    if (form.stampPlacement != 0) {
        std::printf("  stamp: split %d, %s, %s\n", form.stampSplit, DatePreview(form).c_str(),
                    TimePreview(form).c_str());
    }
    for (int r = 0; r < kFormRows; ++r) {
        // Rows of type None are unused and skipped.
        if (form.rowType[r] == kRowTypeNone) continue;
        std::printf("  row %d: type %s, prompt %s, input %s, length %d..%d, lookup field %s\n", r + 1,
                    Named("forms.rows.type", form.rowType[r]).c_str(), Quoted(form.rowPrompt[r], 21).c_str(),
                    Named("forms.rows.input", form.rowInput[r]).c_str(), form.rowMinLen[r], form.rowMaxLen[r],
                    Named("forms.rows.lookupField", form.rowLookupField[r]).c_str());
        std::string prefix, suffix;
        // Prefix and suffix are read as up to kPickLimit bytes and written as character names.
        BytesToNames(form.rowPrefix[r], kPickLimit, prefix);
        BytesToNames(form.rowSuffix[r], kPickLimit, suffix);
        // On/off switches and plain numbers print as raw values. Only coded fields go through
        // Named.
        std::printf("    fixed length %d %d justify %s, initial value %d %s, prefix %d \"%s\", suffix %d \"%s\", "
                    "input mark %d, partial %d %d..%d, lead code %d %s, auto-enter %s\n",
                    form.rowFixedLenOn[r], form.rowFixedLen[r], Named("forms.rows.justify", form.rowJustify[r]).c_str(),
                    form.rowInitOn[r],
                    Quoted(form.rowInitValue[r], 10).c_str(), form.rowPrefixOn[r], prefix.c_str(),
                    form.rowSuffixOn[r], suffix.c_str(), form.rowInputMark[r], form.rowPartialOn[r],
                    form.rowPartialStart[r], form.rowPartialMax[r], form.rowLeadTestOn[r],
                    Quoted(form.rowLeadCode[r], 6).c_str(), Named("forms.rows.autoEnter", form.rowAutoEnter[r]).c_str());
    }
}

void PrintMenu(const MenuRecord& menu, int number) {
    std::printf("menu %d: font %s, title %s%s, esc -> %s, store name %d, store selection %d, pass on %d\n", number,
                Named("menus.fontSize", menu.fontSize).c_str(), Quoted(menu.title, 21).c_str(),
                menu.titleOn ? "" : " (hidden)", Named("menus.escTarget", menu.escTarget).c_str(), menu.storeName, menu.storeSelection, menu.passOn);
    for (int i = 0; i < kMenuItems; ++i) {
        // Items whose name starts with a zero byte are empty and skipped.
        if (menu.itemName[i][0] == 0) continue;
        std::printf("  item %d: %s -> %s\n", i + 1, Quoted(menu.itemName[i], 21).c_str(),
                    Named("menus.items.target", menu.itemTarget[i]).c_str());
    }
}

void PrintLookup(const LookupRecord& lookup, int number) {
    std::printf("lookup %d: line length %d, fields %d, key field %d, delimiter %d, send to PC %d, not found %s\n",
                number, lookup.lineLength, lookup.fieldCount, lookup.keyField + 1, lookup.delimiter,
                lookup.sendToPc, Named("lookups.notFoundAction", lookup.notFoundAction).c_str());
    // Bounding the loop by both counts keeps a stored fieldCount above kLookupFields from indexing
    // past the arrays.
    for (int k = 0; k < lookup.fieldCount && k < kLookupFields; ++k) {
        std::printf("  field %d: offset %d, length %d\n", k + 1, lookup.fieldOffset[k], lookup.fieldLength[k]);
    }
}

void PrintReaderSettings(const ReaderSettings& settings) {
    std::printf("reader settings:");
    // The raw settings bytes are printed in hex first, then each named field decoded from them.
    for (uint8_t byte : settings.bytes) std::printf(" %02X", byte);
    std::printf("\n");
    for (size_t i = 0; i < kReaderFieldCount; ++i) {
        const ReaderField& field = kReaderFields[i];
        // Table entries with an empty name are skipped.
        if (field.name[0] == '\0') continue;
        std::printf("  %s %d\n", field.name, GetReaderField(settings, field));
    }
}

void PrintTerminalSettings(const TerminalSettings& ts) {
    std::printf("terminal settings: start %s, delimiters %d %d, separate data files %d, large fonts %d\n",
                Named("terminalSettings.startTarget", ts.startTarget).c_str(), ts.delimiter1, ts.delimiter2, ts.separateDataFiles,
                ts.largeFonts);
    std::printf("  send port %s, phone %s, receive port %s, baud rate %s\n",
                Named("terminalSettings.sendPort", ts.sendPort).c_str(),
                Quoted(ts.phoneNumber, sizeof ts.phoneNumber).c_str(),
                Named("terminalSettings.receivePort", ts.receivePort).c_str(),
                Named("terminalSettings.baudRate", ts.baudRate).c_str());
    std::printf("  backlight %s, timeout %d, data clearing %s, record display %s, display time %d\n",
                Named("terminalSettings.backlight", ts.backlight).c_str(), ts.backlightTimeout,
                Named("terminalSettings.dataClearing", ts.dataClearing).c_str(),
                Named("terminalSettings.recordDisplay", ts.recordDisplay).c_str(), ts.recordDisplayTime);
    std::string protectedNames;
    // Each nonzero byte of protect marks a function. Its label is found at the same index in
    // ProtectedFunctionNames.
    for (size_t k = 0; k < sizeof ts.protect; ++k) {
        if (ts.protect[k] == 0) continue;
        std::string label = ProtectedFunctionNames()[k].label;
        while (!label.empty() && label.back() == ' ') label.pop_back();
        protectedNames += (protectedNames.empty() ? "" : ", ") + label;
    }
    // The labels are trimmed and joined, for example "protect: (A, B)", or "nothing" when no byte
    // is set.
    std::printf("  protect: %s", protectedNames.empty() ? "nothing" : ("(" + protectedNames + ")").c_str());
    // The terminal password is a secret: only whether one is set is shown.
    std::printf(", password %s\n", ts.password[0] != 0 ? "set" : "none");
}

}  // namespace

// A freshly reset template is written to operand 0.
int NewCommand(const CommandLine& line) {
    TemplateStore store;
    ResetNewTemplate(store.tmpl);
    const WriteResult result = WriteTemplateFile(store, line.Operand(0), nullptr);
    return WriteOutcome(result.ok, result.error, result.warning);
}

int InfoCommand(const CommandLine& line) {
    TemplateStore store;
    // A load failure ends the command with that loader's exit code.
    if (const int code = LoadTemplateForCommand(store, line.Operand(0))) return code;
    const Template& t = store.tmpl;
    std::printf("template %s\n", line.Operand(0).c_str());
    // Every form, menu and lookup slot is printed, including unused ones; only their rows and
    // items are filtered.
    for (int i = 0; i < kFormCount; ++i) PrintForm(t.forms[i], i + 1);
    for (int i = 0; i < kMenuCount; ++i) PrintMenu(t.menus[i], i + 1);
    for (int i = 0; i < kLookupCount; ++i) PrintLookup(t.lookups[i], i + 1);
    PrintReaderSettings(t.readerSettings);
    PrintTerminalSettings(t.terminalSettings);
    std::printf("title screen:");
    for (const auto& line : t.prompts.titleScreen) std::printf(" %s", Quoted(line, 16).c_str());
    std::printf("\n");
    // Prompt tables run from 2 to kPromptTableCount. Each slot is quoted at its table's width.
    for (int table = 2; table <= kPromptTableCount; ++table) {
        const PromptTableInfo& info = PromptTable(table);
        std::printf("prompts %s:", info.name);
        for (int slot = 0; slot < info.slots; ++slot)
            std::printf(" %s", Quoted(PromptSlot(t.prompts, table, slot), info.width).c_str());
        std::printf("\n");
    }
    return kExitOk;
}

int ImageCommand(const CommandLine& line) {
    TemplateStore store;
    if (const int code = LoadTemplateForCommand(store, line.Operand(0))) return code;
    DownloadImage image;
    // The download image is built from the loaded template and written to operand 1.
    MakeDownloadImage(store.tmpl, image);
    std::string error, warning;
    const bool ok = WriteFileAtomically(line.Operand(1), image.data(), image.size(), error, &warning);
    return WriteOutcome(ok, error, warning);
}

}  // namespace zemlix
