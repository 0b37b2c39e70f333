#include "model/TemplateCheck.h"

#include <deque>

#include "base/Cp1250.h"
#include "model/TextField.h"

namespace zemlix {

namespace {

constexpr int kLastNavTarget = 20;
constexpr int kMaxRowLength = 50;
constexpr int kMaxExtensionRows = 3;
constexpr int kLookupFieldCodes = 3 * kLookupFields;  // field 1..8 plain, with "-", with "+"
constexpr size_t kPasswordLength = 10;

std::string Index(const char* name, int i) { return std::string(name) + "[" + std::to_string(i) + "]"; }
std::string FormPath(int f) { return Index("forms", f); }
std::string MenuPath(int m) { return Index("menus", m); }
std::string RowPath(int f, int r) { return FormPath(f) + "." + Index("rows", r); }

std::string TargetName(int target) {
    if (target == kNavMainMenu) return "the main menu";
    if (target <= kFormCount) return "form " + std::to_string(target);
    return "menu " + std::to_string(target - 10);
}

std::string CharacterName(uint8_t code) {
    if (code <= 32 || code == 127) return "code " + std::to_string(code);
    return "\"" + Cp1250ToUtf8(reinterpret_cast<const uint8_t*>(&code), 1) + "\" (" + std::to_string(code) + ")";
}

bool HasInputRow(const FormRecord& form) {
    for (int r = 0; r < FormShownRows(form); ++r) {
        if (IsInputRowType(form.rowType[r])) return true;
    }
    return false;
}

// The delimiters records are split by: none while delimiter1 is 0.
std::vector<uint8_t> RecordDelimiters(const TerminalSettings& ts) {
    std::vector<uint8_t> delimiters;
    if (ts.delimiter1 != 0) delimiters.push_back(ts.delimiter1);
    if (ts.delimiter1 != 0 && ts.delimiter2 != 0 && ts.delimiter2 != ts.delimiter1) delimiters.push_back(ts.delimiter2);
    return delimiters;
}

// Where the terminal can go, and from which fields it gets there.
struct Reach {
    std::vector<std::string> formSources[kFormCount];
    std::vector<std::string> menuSources[kMenuCount];
    std::deque<int> pending;  // NavTargets not yet visited
    std::vector<int> met;     // NavTargets in the order the walk meets them

    void Follow(const std::string& source, int target) {
        std::vector<std::string>* sources = nullptr;
        if (target >= 1 && target <= kFormCount) sources = &formSources[target - 1];
        if (target > kFormCount && target <= kLastNavTarget) sources = &menuSources[target - 11];
        if (sources == nullptr) return;
        if (sources->empty()) {
            pending.push_back(target);
            met.push_back(target);
        }
        sources->push_back(source);
    }
};

// The start target as the terminal reads it: 0 form 1, anything else menu 1.
int StartNavTarget(const TerminalSettings& ts) { return ts.startTarget == 0 ? 1 : NavTargetOfMenu(1); }

Reach FindReach(const Template& t) {
    Reach reach;
    reach.Follow("terminalSettings.startTarget", StartNavTarget(t.terminalSettings));
    while (!reach.pending.empty()) {
        const int target = reach.pending.front();
        reach.pending.pop_front();
        if (target <= kFormCount) {
            const FormRecord& form = t.forms[target - 1];
            reach.Follow(FormPath(target - 1) + ".escTarget", form.escTarget);
            reach.Follow(FormPath(target - 1) + ".nextTarget", form.nextTarget);
        } else {
            const int m = target - 11;
            const MenuRecord& menu = t.menus[m];
            reach.Follow(MenuPath(m) + ".escTarget", menu.escTarget);
            // The terminal lists the first itemCount items, wherever the named ones stand.
            for (int i = 0; i < CountMenuItems(menu); ++i) {
                reach.Follow(MenuPath(m) + "." + Index("items", i) + ".target", menu.itemTarget[i]);
            }
        }
    }
    return reach;
}

}  // namespace

std::vector<int> ReachableTargets(const Template& t) { return FindReach(t).met; }

namespace {

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

struct Checker {
    const Template& t;
    Reach reach;
    std::vector<Finding> findings;

    void Add(const std::string& where, const std::string& what) { findings.push_back({where, what}); }

    void Target(const std::string& where, int target) {
        if (target > kLastNavTarget) {
            Add(where, std::to_string(target) +
                           " is no navigation target, the terminal goes to its main menu; choose the main menu (0), "
                           "a form (1 to 10) or a menu (11 to 20)");
        }
    }

    void Delimiters(const std::string& where, const std::string& what, const uint8_t* text, size_t width) {
        const std::string bytes = TextFieldBytes(text, width);
        for (uint8_t delimiter : RecordDelimiters(t.terminalSettings)) {
            if (bytes.find(static_cast<char>(delimiter)) == std::string::npos) continue;
            Add(where, what + " holds the record delimiter " + CharacterName(delimiter) +
                           ", which splits the value in the record; remove it or choose another delimiter");
        }
    }

    void ReaderSettingsChecks() {
        const ReaderSettings& rs = t.readerSettings;
        for (const char* code : {"industrial25", "interleave25", "matrix25", "msi"}) {
            const std::string name(code);
            const int mode = GetReaderField(rs, (name + "LengthMode").c_str());
            const int max = GetReaderField(rs, (name + "MaxLength").c_str());
            const int min = GetReaderField(rs, (name + "MinLength").c_str());
            if (mode == 1 && min > max) {
                Add("readerSettings." + name + "MinLength",
                    std::to_string(min) + " is above " + name + "MaxLength " + std::to_string(max) +
                        ", so no code is read; lower the minimum or raise the maximum");
            }
        }
        if (GetReaderField(rs, "readDelay") == 0) {
            Add("readerSettings.readDelay", "0 seconds; the editor allows 1 to 255, set at least 1");
        }
    }

    void Menu(int m) {
        const MenuRecord& menu = t.menus[m];
        const std::string path = MenuPath(m);
        const int width = MenuLineWidth(menu);
        const int count = CountMenuItems(menu);
        const char* font = menu.fontSize == 0 ? "small" : "large";
        if (count == 0) {
            Add(path, "no item has a name, so the menu offers nothing (reached from " + Joined(reach.menuSources[m]) +
                          "); name its items or lead elsewhere");
        }
        if (menu.titleOn != 0 && TextFieldLength(menu.title, sizeof menu.title - 1) > static_cast<size_t>(width)) {
            Add(path + ".title", std::to_string(TextFieldLength(menu.title, sizeof menu.title - 1)) +
                                     " characters, a " + font + "-font line shows " + std::to_string(width) +
                                     "; shorten it, the rest is cut");
        }
        Target(path + ".escTarget", menu.escTarget);
        for (int i = 0; i < kMenuItems; ++i) {
            const std::string item = path + "." + Index("items", i);
            const bool named = MenuItemShowsText(menu, i);
            if (named && i >= count) {
                Add(item + ".name", "the terminal lists the first " + std::to_string(count) +
                                        " items, so this one is never shown; move the named items up");
            }
            if (!named && menu.itemTarget[i] != kNavMainMenu) {
                Add(item + ".target", "leads to " + TargetName(menu.itemTarget[i]) +
                                          " but the item has no name, so the terminal never shows it; name it");
            }
            if (i < count) Target(item + ".target", menu.itemTarget[i]);
            const size_t length = TextFieldLength(menu.itemName[i], sizeof menu.itemName[i] - 1);
            if (length > static_cast<size_t>(width)) {
                Add(item + ".name", std::to_string(length) + " characters, a " + font + "-font line shows " +
                                        std::to_string(width) + "; shorten it, the rest is cut");
            }
        }
    }

    void RowLookupField(int f, int r) {
        const FormRecord& form = t.forms[f];
        const std::string where = RowPath(f, r) + ".lookupField";
        const int code = form.rowLookupField[r];
        if (code > kLookupFieldCodes) {
            Add(where, std::to_string(code) + " is no lookup field code; choose 1 to 24 or 0 for none");
            return;
        }
        const int field = (code - 1) % kLookupFields + 1;
        if (form.lookupFile == 0) {
            Add(where, "reads lookup field " + std::to_string(field) +
                           " but the form has no lookup file; choose one in " + FormPath(f) + ".lookupFile");
            return;
        }
        if (form.lookupFile > kLookupCount) return;  // reported with the form
        const LookupRecord& lookup = t.lookups[form.lookupFile - 1];
        const std::string file = "lookup file " + std::to_string(form.lookupFile);
        if (!LookupRecordConfigured(lookup)) {
            Add(where, "reads a field of " + file + ", which is not configured; set its lineLength and fieldCount");
        } else if (field > lookup.fieldCount) {
            Add(where, "reads field " + std::to_string(field) + " but " + file + " has " +
                           std::to_string(lookup.fieldCount) + " fields; choose another field or add fields");
        }
    }

    void Row(int f, int r) {
        const FormRecord& form = t.forms[f];
        const std::string path = RowPath(f, r);
        const uint8_t type = form.rowType[r];
        if (type == kRowTypeNone) return;
        if (r >= FormShownRows(form)) {
            Add(path + ".type",
                "a large-font form shows rows 1 to 4 only and the download empties this row; "
                "move it up or use the small font");
            return;
        }
        if (type > kRowTypeExtension) {
            Add(path + ".type", std::to_string(type) + " is no data type; choose 0 to 12");
            return;
        }
        if (type == kRowTypeExtension) {
            int chain = 1;
            while (r - chain >= 0 && form.rowType[r - chain] == kRowTypeExtension) ++chain;
            if (r - chain < 0 || !IsInputRowType(form.rowType[r - chain])) {
                Add(path + ".type",
                    "an extension row continues the input row above it, and there is none; "
                    "put it below an input row");
            } else if (chain > kMaxExtensionRows) {
                Add(path + ".type", "at most 3 extension rows follow an input row; remove this one");
            }
            return;
        }
        const int width = FormLineWidth(form);
        const size_t prompt = TextFieldLength(form.rowPrompt[r], sizeof form.rowPrompt[r] - 1);
        if (prompt > static_cast<size_t>(width)) {
            Add(path + ".prompt", std::to_string(prompt) + " characters, a " +
                                      (form.fontSize == 0 ? "small" : "large") + "-font line shows " +
                                      std::to_string(width) + "; shorten it, the rest is cut");
        }
        if (type <= kRowTypeLookup && form.rowLookupField[r] != 0) RowLookupField(f, r);
        if (type == kRowTypeLookup && form.rowLookupField[r] == 0) {
            Add(path + ".lookupField", "a lookup row that reads no lookup field shows nothing; choose a field");
        }
        if (type == kRowTypeFixedData)
            Delimiters(path + ".prompt", "the fixed data", form.rowPrompt[r], sizeof form.rowPrompt[r] - 1);
        if (!IsInputRowType(type)) return;

        if (form.rowMaxLen[r] > kMaxRowLength) {
            Add(path + ".maxLen",
                std::to_string(form.rowMaxLen[r]) + " is above 50, the longest entry; the download lowers it to 50");
        }
        if (form.rowMinLen[r] > form.rowMaxLen[r]) {
            Add(path + ".minLen", std::to_string(form.rowMinLen[r]) + " is above maxLen " +
                                      std::to_string(form.rowMaxLen[r]) + "; lower it or raise the maximum");
        }
        for (uint8_t delimiter : RecordDelimiters(t.terminalSettings)) {
            if (!RowAccepts(type, static_cast<char>(delimiter))) continue;
            Add(path + ".type", "the row's data type accepts the record delimiter " + CharacterName(delimiter) +
                                    " as input, so it can occur inside a value; choose another delimiter or type");
        }
        if (form.rowPrefixOn[r] != 0)
            Delimiters(path + ".prefix", "the prefix", form.rowPrefix[r], sizeof form.rowPrefix[r]);
        if (form.rowSuffixOn[r] != 0)
            Delimiters(path + ".suffix", "the suffix", form.rowSuffix[r], sizeof form.rowSuffix[r]);
        if (form.rowInitOn[r] != 0)
            Delimiters(path + ".initValue", "the initial value", form.rowInitValue[r], sizeof form.rowInitValue[r] - 1);
    }

    void Form(int f) {
        const FormRecord& form = t.forms[f];
        const std::string path = FormPath(f);
        if (!HasInputRow(form)) {
            Add(path, "no input row, so the terminal collects nothing here (reached from " +
                          Joined(reach.formSources[f]) + "); add an input row or lead elsewhere");
        }
        Target(path + ".escTarget", form.escTarget);
        Target(path + ".nextTarget", form.nextTarget);
        if (form.lookupFile > kLookupCount) {
            Add(path + ".lookupFile", std::to_string(form.lookupFile) + " is no lookup file; choose 1 to 3 or 0");
        }
        if ((form.recordAction == 1 || form.recordAction == 2) && form.lookupFile == 0) {
            Add(path + ".recordAction",
                "updates the lookup file but the form has none; choose one in " + path + ".lookupFile");
        }
        for (int r = 0; r < kFormRows; ++r) Row(f, r);
    }

    void Lookup(int l) {
        const LookupRecord& lookup = t.lookups[l];
        const std::string path = Index("lookups", l);
        if (!LookupRecordConfigured(lookup)) return;  // reported with the rows that read it
        if (lookup.fieldCount > kLookupFields) {
            Add(path + ".fieldCount", std::to_string(lookup.fieldCount) + " fields; a line has at most 8");
        }
        const int fields = lookup.fieldCount < kLookupFields ? lookup.fieldCount : kLookupFields;
        if (lookup.keyField >= lookup.fieldCount) {
            Add(path + ".keyField", "the key is field " + std::to_string(lookup.keyField + 1) + " but the file has " +
                                        std::to_string(lookup.fieldCount) + " fields; choose one of them");
        }
        if (lookup.delimiter != 0) return;
        for (int k = 0; k < fields; ++k) {
            const std::string where = path + "." + Index("fieldOffset", k);
            const int end = lookup.fieldOffset[k] + lookup.fieldLength[k] - 1;
            if (lookup.fieldOffset[k] == 0) {
                Add(where, "positions in a line count from 1; set the field's first position");
            } else if (end > lookup.lineLength) {
                Add(where, "field " + std::to_string(k + 1) + " runs to position " + std::to_string(end) +
                               ", past the line length " + std::to_string(lookup.lineLength) +
                               "; move or shorten it, or lengthen the line");
            }
        }
    }

    void TerminalSettingsChecks() {
        const TerminalSettings& ts = t.terminalSettings;
        if (ts.startTarget > 1) {
            Add("terminalSettings.startTarget",
                std::to_string(ts.startTarget) +
                    " is no start target, taken as menu 1; choose 0 (form 1) or 1 (menu 1)");
        }
        if (ts.delimiter1 == 0 && ts.delimiter2 != 0) {
            Add("terminalSettings.delimiter2", "is ignored while delimiter1 is 0; set delimiter1 first");
        }
        if (ts.delimiter1 != 0 && ts.delimiter1 == ts.delimiter2) {
            Add("terminalSettings.delimiter2",
                "the same as delimiter1, " + CharacterName(ts.delimiter1) + "; choose another or none");
        }
        const std::string password = TextFieldBytes(ts.password, sizeof ts.password);
        bool plain = password.size() <= kPasswordLength;
        for (char c : password)
            plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
        if (!plain) Add("terminalSettings.password", "the terminal takes at most 10 letters and digits; change it");
        bool protects = false;
        for (uint8_t flag : ts.protect) protects = protects || flag != 0;
        if (protects && password.empty()) {
            Add("terminalSettings.protect", "functions ask for the password but none is set; set one");
        }
    }
};

}  // namespace

std::vector<Finding> CheckTemplate(const Template& t) {
    Checker checker{t, FindReach(t), {}};
    checker.ReaderSettingsChecks();
    for (int m = 0; m < kMenuCount; ++m) {
        if (!checker.reach.menuSources[m].empty()) checker.Menu(m);
    }
    bool lookupUsed[kLookupCount] = {};
    for (int f = 0; f < kFormCount; ++f) {
        if (checker.reach.formSources[f].empty()) continue;
        checker.Form(f);
        const int file = t.forms[f].lookupFile;
        if (file >= 1 && file <= kLookupCount) lookupUsed[file - 1] = true;
    }
    for (int l = 0; l < kLookupCount; ++l) {
        if (lookupUsed[l]) checker.Lookup(l);
    }
    checker.TerminalSettingsChecks();
    return checker.findings;
}

}  // namespace zemlix
