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
#include "model/TemplateFile.h"

namespace zemlix {

namespace {

std::string Quoted(const uint8_t* field, size_t width) { return "\"" + FieldToUtf8(field, width) + "\""; }

std::string NavTargetName(uint8_t target) {
    if (target == kNavMainMenu) return "main menu";
    if (target <= 10) return "form " + std::to_string(target);
    if (target <= 20) return "menu " + std::to_string(target - 10);
    return "code " + std::to_string(target);
}

const char* FontName(uint8_t fontSize) { return fontSize == 0 ? "small" : "large"; }

const char* const kRowTypeNames[] = {"none",   "text",     "integer", "real",    "letters",   "auto(+/-)", "binary",
                                     "lookup", "fixed data", "prompt", "counter", "pass on", "extension"};

std::string RowTypeName(uint8_t type) {
    return type <= kRowTypeExtension ? kRowTypeNames[type] : "code " + std::to_string(type);
}

void PrintForm(const FormRecord& form, int number) {
    std::printf("form %d: font %s, esc -> %s, next -> %s, record action %d, lookup file %d, stamp %d\n", number,
                FontName(form.fontSize), NavTargetName(form.escTarget).c_str(),
                NavTargetName(form.nextTarget).c_str(), form.recordAction, form.lookupFile, form.stampPlacement);
    if (form.stampPlacement != 0) {
        std::printf("  stamp: split %d, %s, %s\n", form.stampSplit, DatePreview(form).c_str(),
                    TimePreview(form).c_str());
    }
    for (int r = 0; r < kFormRows; ++r) {
        if (form.rowType[r] == kRowTypeNone) continue;
        std::printf("  row %d: %s %s, input %d, length %d..%d, lookup field %d\n", r + 1,
                    RowTypeName(form.rowType[r]).c_str(), Quoted(form.rowPrompt[r], 21).c_str(), form.rowInput[r],
                    form.rowMinLen[r], form.rowMaxLen[r], form.rowLookupField[r]);
        std::string prefix, suffix;
        BytesToNames(form.rowPrefix[r], kPickLimit, prefix);
        BytesToNames(form.rowSuffix[r], kPickLimit, suffix);
        std::printf("    fixed length %d %d justify %d, initial value %d %s, prefix %d \"%s\", suffix %d \"%s\", "
                    "input mark %d, partial %d %d..%d, lead code %d %s, auto-enter %d\n",
                    form.rowFixedLenOn[r], form.rowFixedLen[r], form.rowJustify[r], form.rowInitOn[r],
                    Quoted(form.rowInitValue[r], 10).c_str(), form.rowPrefixOn[r], prefix.c_str(),
                    form.rowSuffixOn[r], suffix.c_str(), form.rowInputMark[r], form.rowPartialOn[r],
                    form.rowPartialStart[r], form.rowPartialMax[r], form.rowLeadTestOn[r],
                    Quoted(form.rowLeadCode[r], 6).c_str(), form.rowAutoEnter[r]);
    }
}

void PrintMenu(const MenuRecord& menu, int number) {
    std::printf("menu %d: font %s, title %s%s, esc -> %s, store name %d, store selection %d, pass on %d\n", number,
                FontName(menu.fontSize), Quoted(menu.title, 21).c_str(), menu.titleOn ? "" : " (hidden)",
                NavTargetName(menu.escTarget).c_str(), menu.storeName, menu.storeSelection, menu.passOn);
    for (int i = 0; i < kMenuItems; ++i) {
        if (menu.itemName[i][0] == 0) continue;
        std::printf("  item %d: %s -> %s\n", i + 1, Quoted(menu.itemName[i], 21).c_str(),
                    NavTargetName(menu.itemTarget[i]).c_str());
    }
}

void PrintLookup(const LookupRecord& lookup, int number) {
    std::printf("lookup %d: line length %d, fields %d, key field %d, delimiter %d, send to PC %d, not found %d\n",
                number, lookup.lineLength, lookup.fieldCount, lookup.keyField + 1, lookup.delimiter,
                lookup.sendToPc, lookup.notFoundAction);
    for (int k = 0; k < lookup.fieldCount && k < kLookupFields; ++k) {
        std::printf("  field %d: offset %d, length %d\n", k + 1, lookup.fieldOffset[k], lookup.fieldLength[k]);
    }
}

void PrintReaderSettings(const ReaderSettings& settings) {
    std::printf("reader settings:");
    for (uint8_t byte : settings.bytes) std::printf(" %02X", byte);
    std::printf("\n");
    for (size_t i = 0; i < kReaderFieldCount; ++i) {
        const ReaderField& field = kReaderFields[i];
        if (field.name[0] == '\0') continue;
        std::printf("  %s %d\n", field.name, GetReaderField(settings, field));
    }
}

void PrintTerminalSettings(const TerminalSettings& ts) {
    std::printf("terminal settings: start %s, delimiters %d %d, separate data files %d, large fonts %d\n",
                ts.startTarget == 0 ? "form 1" : "menu 1", ts.delimiter1, ts.delimiter2, ts.separateDataFiles,
                ts.largeFonts);
    std::printf("  send port %d, phone %s, receive port %d, baud rate %d\n", ts.sendPort,
                Quoted(ts.phoneNumber, sizeof ts.phoneNumber).c_str(), ts.receivePort, ts.baudRate);
    std::printf("  backlight %d, timeout %d, data clearing %d, record display %d, display time %d\n", ts.backlight,
                ts.backlightTimeout, ts.dataClearing, ts.recordDisplay, ts.recordDisplayTime);
    std::printf("  protect");
    for (uint8_t flag : ts.protect) std::printf(" %d", flag);
    // The terminal password is a secret: only whether one is set is shown.
    std::printf(", password %s\n", ts.password[0] != 0 ? "set" : "none");
}

}  // namespace

int NewCommand(const CommandLine& line) {
    TemplateStore store;
    ResetNewTemplate(store.tmpl);
    const WriteResult result = WriteTemplateFile(store, line.Operand(0), nullptr);
    return WriteOutcome(result.ok, result.error, result.warning);
}

int InfoCommand(const CommandLine& line) {
    TemplateStore store;
    if (const int code = LoadTemplateForCommand(store, line.Operand(0))) return code;
    const Template& t = store.tmpl;
    std::printf("template %s\n", line.Operand(0).c_str());
    for (int i = 0; i < kFormCount; ++i) PrintForm(t.forms[i], i + 1);
    for (int i = 0; i < kMenuCount; ++i) PrintMenu(t.menus[i], i + 1);
    for (int i = 0; i < kLookupCount; ++i) PrintLookup(t.lookups[i], i + 1);
    PrintReaderSettings(t.readerSettings);
    PrintTerminalSettings(t.terminalSettings);
    std::printf("title screen:");
    for (const auto& line : t.prompts.titleScreen) std::printf(" %s", Quoted(line, 16).c_str());
    std::printf("\n");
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
    MakeDownloadImage(store.tmpl, image);
    std::string error, warning;
    const bool ok = WriteFileAtomically(line.Operand(1), image.data(), image.size(), error, &warning);
    return WriteOutcome(ok, error, warning);
}

}  // namespace zemlix
