/*
 * Checks a Template for values and combinations the terminal handles badly and returns them as
 * findings, each with a path, a severity and advice. It first walks the navigation graph from the
 * start target, so that only reached menus and forms, and the lookup files that reached forms use,
 * are checked; the walk's source lists also name where an empty menu or form is reached from.
 * Checker then runs range checks over the field tree, with callbacks that skip parts the terminal
 * ignores, followed by checks per record. A finding's severity always comes from the FindingKinds
 * table, by id.
 */
#include "model/TemplateCheck.h"

#include <deque>

#include "base/Cp1250.h"
#include "model/TemplateFields.h"
#include "model/TextField.h"

namespace zemlix {

// Error and any value outside the three enumerators both give "error".
const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Note:
            return "note";
        case Severity::Warning:
            return "warning";
        case Severity::Error:
            break;
    }
    return "error";
}

const std::vector<FindingKind>& FindingKinds() {
    // Built on first use. The ids are unique, so each Checker::Add call with a listed id adds
    // exactly one finding.
    static const std::vector<FindingKind> kinds = {
        {"value-out-of-range", Severity::Error, "a field holds a value no page of the editor sets"},
        {"empty-form", Severity::Error, "a form the terminal reaches has no input row"},
        {"empty-menu", Severity::Error, "a menu the terminal reaches has no named item"},
        {"unreachable-item", Severity::Warning, "a menu item the terminal never lists"},
        {"row-not-shown", Severity::Error, "a row below row 4 of a large-font form, which the download empties"},
        {"orphan-extension", Severity::Error, "an extension row without an input row above it"},
        {"too-many-extensions", Severity::Error, "more than 3 extension rows after an input row"},
        {"missing-lookup-field", Severity::Error, "a row reads a lookup field that is not there"},
        {"lookup-row-without-field", Severity::Warning, "a lookup row that reads no field and so shows nothing"},
        {"missing-lookup-file", Severity::Error, "a form updates a lookup file but has none"},
        {"min-above-max", Severity::Error, "a minimum length above its maximum"},
        {"key-field-missing", Severity::Error, "a lookup file's key field beyond its fields"},
        {"field-outside-line", Severity::Error, "a fixed-length lookup field outside its line"},
        {"delimiter-in-text", Severity::Error, "a fixed text of a row holds the record delimiter"},
        {"delimiter-in-value", Severity::Warning, "a row's data type accepts the record delimiter as input"},
        {"text-cut", Severity::Warning, "a text longer than its display line"},
        {"bad-password", Severity::Error, "a password the terminal cannot take"},
        {"protect-without-password", Severity::Warning, "functions ask for a password that is not set"},
        {"ignored-delimiter", Severity::Note, "a second delimiter that has no effect"},
    };
    return kinds;
}

namespace {

constexpr int kMaxExtensionRows = 3;

// Index("rows", 2) gives "rows[2]" and RowPath(0, 2) gives "forms[0].rows[2]"; these indexes are
// 0-based, while form and menu numbers elsewhere start at 1.
std::string Index(const char* name, int i) { return std::string(name) + "[" + std::to_string(i) + "]"; }
std::string FormPath(int f) { return Index("forms", f); }
std::string MenuPath(int m) { return Index("menus", m); }
std::string RowPath(int f, int r) { return FormPath(f) + "." + Index("rows", r); }

// Control codes, space and 127 are named by number; any other byte is converted from Windows-1250
// and quoted with its number, so 44 gives a quoted comma followed by (44).
std::string CharacterName(uint8_t code) {
    if (code <= 32 || code == 127) return "code " + std::to_string(code);
    return "\"" + Cp1250ToUtf8(reinterpret_cast<const uint8_t*>(&code), 1) + "\" (" + std::to_string(code) + ")";
}

// Only rows the form shows count, so an input row below that limit does not make the form usable.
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
    // delimiter2 counts only beside a nonzero, different delimiter1: 44 and 44 give {44}, 0 and 59
    // give none. TerminalSettingsChecks reports both of these cases as ignored-delimiter.
    if (ts.delimiter1 != 0 && ts.delimiter2 != 0 && ts.delimiter2 != ts.delimiter1) delimiters.push_back(ts.delimiter2);
    return delimiters;
}

// Where the terminal can go, and from which fields it gets there.
struct Reach {
    // For form f (0-based), the paths of the fields that lead to it; an empty list means the walk
    // never reached it, which is how CheckTemplate decides what to check.
    std::vector<std::string> formSources[kFormCount];
    std::vector<std::string> menuSources[kMenuCount];
    std::deque<int> pending;  // NavTargets not yet visited
    std::vector<int> met;     // NavTargets in the order the walk meets them

    // A target that decodes to neither a form nor a menu is dropped. A destination is queued and
    // appended to met only when its first source arrives, so each form and menu is expanded once
    // even in a cycle, while every later source is still recorded.
    void Follow(const std::string& source, int target) {
        const NavDestination to = DecodeNavTarget(static_cast<uint8_t>(target));
        std::vector<std::string>* sources = nullptr;
        if (to.kind == NavDestination::Kind::Form) sources = &formSources[to.number - 1];
        if (to.kind == NavDestination::Kind::Menu) sources = &menuSources[to.number - 1];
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

// A breadth-first walk: a form leads on through escTarget and nextTarget, a menu through escTarget
// and the targets of its first CountMenuItems items.
Reach FindReach(const Template& t) {
    Reach reach;
    reach.Follow("terminalSettings.startTarget", StartNavTarget(t.terminalSettings));
    while (!reach.pending.empty()) {
        const NavDestination to = DecodeNavTarget(static_cast<uint8_t>(reach.pending.front()));
        reach.pending.pop_front();
        if (to.kind == NavDestination::Kind::Form) {
            const FormRecord& form = t.forms[to.number - 1];
            reach.Follow(FormPath(to.number - 1) + ".escTarget", form.escTarget);
            reach.Follow(FormPath(to.number - 1) + ".nextTarget", form.nextTarget);
        } else {
            const int m = to.number - 1;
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

// In the order of first discovery, starting with the start target.
std::vector<int> ReachableTargets(const Template& t) { return FindReach(t).met; }

namespace {

// With no child of that name, the object itself is returned.
const FieldNode& Member(const FieldNode& object, const char* name) {
    for (const FieldNode& child : object.children) {
        if (child.name == name) return child;
    }
    return object;
}

// Whether a member path ends in `.name`.
bool EndsWith(const std::string& path, const std::string& name) {
    // The path must be strictly longer than the name. Callers pass a leading "." and the closing
    // "]", so ".rows[1]" does not match a path ending in "rows[11]".
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}

// {"a", "b"} gives "a, b"; an empty list gives "".
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Holds the template, its reach and the findings in the order they are added; CheckTemplate fixes
// the order of the calls.
struct Checker {
    const Template& t;
    Reach reach;
    std::vector<Finding> findings;

    // The severity is looked up by id; an id missing from FindingKinds adds nothing.
    void Add(const char* id, const std::string& where, const std::string& what) {
        for (const FindingKind& kind : FindingKinds()) {
            if (std::string(kind.id) == id) findings.push_back({id, kind.severity, where, what});
        }
    }

    // Every Number leaf below `node` against its range; `skip` says which
    // objects (by path) the terminal never reaches.
    template <typename Skip>
    void Ranges(const FieldNode& node, const std::string& path, const Skip& skip) {
        if (node.type == NodeType::Leaf) {
            if (node.leaf.kind != LeafKind::Number) return;
            // The value is read from the template's bytes at the leaf's position; non-number
            // leaves are never checked.
            const unsigned value = ReadNumber(BytesOf(t), node.leaf);
            if (InRange(node.leaf, value)) return;
            const std::string allowed = AllowedValues(node.leaf);
            // Codes and navigation targets are reported as not one of a list, other numbers as
            // outside a range.
            const bool listed = node.leaf.value == ValueKind::Code || node.leaf.value == ValueKind::NavTarget;
            Add("value-out-of-range", path,
                std::to_string(value) + (listed ? " is not one of " + allowed : " is outside " + allowed) +
                    ", the values the editor sets" +
                    (node.leaf.value == ValueKind::NavTarget ? "; the terminal goes to its main menu" : ""));
            return;
        }
        for (size_t i = 0; i < node.children.size(); ++i) {
            const FieldNode& child = node.children[i];
            // An array element gets "[i]", a top-level member no leading dot, and any other member
            // a dotted name, as in "menus[2].items[0]".
            const std::string at = node.type == NodeType::Array ? path + "[" + std::to_string(i) + "]"
                                   : path.empty()               ? child.name
                                                                : path + "." + child.name;
            // skip is asked before descending, so a skipped node hides its whole subtree.
            if (!skip(at, child)) Ranges(child, at, skip);
        }
    }

    void Delimiters(const std::string& where, const std::string& what, const uint8_t* text, size_t width) {
        const std::string bytes = TextFieldBytes(text, width);
        for (uint8_t delimiter : RecordDelimiters(t.terminalSettings)) {
            if (bytes.find(static_cast<char>(delimiter)) == std::string::npos) continue;
            Add("delimiter-in-text", where, what + " holds the record delimiter " + CharacterName(delimiter) +
                           ", which splits the value in the record; remove it or choose another delimiter");
        }
    }

    void ReaderSettingsChecks() {
        Ranges(Member(TemplateFieldTree(), "readerSettings"), "readerSettings",
               [](const std::string&, const FieldNode&) { return false; });
        const ReaderSettings& rs = t.readerSettings;
        // The limits are compared only while the code's LengthMode is 1: industrial25 with
        // MinLength 20 and MaxLength 10 gives min-above-max. Field names are built from the code,
        // as in "msi" + "MaxLength".
        for (const char* code : {"industrial25", "interleave25", "matrix25", "msi"}) {
            const std::string name(code);
            const int mode = GetReaderField(rs, (name + "LengthMode").c_str());
            const int max = GetReaderField(rs, (name + "MaxLength").c_str());
            const int min = GetReaderField(rs, (name + "MinLength").c_str());
            if (mode == 1 && min > max) {
                Add("min-above-max", "readerSettings." + name + "MinLength",
                    std::to_string(min) + " is above " + name + "MaxLength " + std::to_string(max) +
                        ", so no code is read; lower the minimum or raise the maximum");
            }
        }
    }

    void Menu(int m) {
        const MenuRecord& menu = t.menus[m];
        const std::string path = MenuPath(m);
        const int width = MenuLineWidth(menu);
        const int count = CountMenuItems(menu);
        const char* font = menu.fontSize == 0 ? "small" : "large";
        // Items the terminal does not list lead nowhere; they are reported below.
        Ranges(Member(TemplateFieldTree(), "menus").children[m], path, [count](const std::string& at, const FieldNode&) {
            for (int i = count; i < kMenuItems; ++i) {
                if (EndsWith(at, ".items[" + std::to_string(i) + "]")) return true;
            }
            return false;
        });
        if (count == 0) {
            Add("empty-menu", path, "no item has a name, so the menu offers nothing (reached from " + Joined(reach.menuSources[m]) +
                          "); name its items or lead elsewhere");
        }
        // A title is checked only while titleOn is set; its length is measured over all but the
        // field's last byte.
        if (menu.titleOn != 0 && TextFieldLength(menu.title, sizeof menu.title - 1) > static_cast<size_t>(width)) {
            Add("text-cut", path + ".title", std::to_string(TextFieldLength(menu.title, sizeof menu.title - 1)) +
                                     " characters, a " + font + "-font line shows " + std::to_string(width) +
                                     "; shorten it, the rest is cut");
        }
        for (int i = 0; i < kMenuItems; ++i) {
            const std::string item = path + "." + Index("items", i);
            const bool named = MenuItemShowsText(menu, i);
            // An item is lost in two ways: it has a name at or after position count, or it has no
            // name but a target other than kNavMainMenu.
            if (named && i >= count) {
                Add("unreachable-item", item + ".name", "the terminal lists the first " + std::to_string(count) +
                                        " items, so this one is never shown; move the named items up");
            }
            if (!named && menu.itemTarget[i] != kNavMainMenu) {
                Add("unreachable-item", item + ".target", "leads to " + NavTargetKey(menu.itemTarget[i]) +
                                          " but the item has no name, so the terminal never shows it; name it");
            }
            // Checked for every item, named or not.
            const size_t length = TextFieldLength(menu.itemName[i], sizeof menu.itemName[i] - 1);
            if (length > static_cast<size_t>(width)) {
                Add("text-cut", item + ".name", std::to_string(length) + " characters, a " + font + "-font line shows " +
                                        std::to_string(width) + "; shorten it, the rest is cut");
            }
        }
    }

    void RowLookupField(int f, int r) {
        const FormRecord& form = t.forms[f];
        const std::string where = RowPath(f, r) + ".lookupField";
        const int code = form.rowLookupField[r];
        // Out-of-range codes are left to Ranges.
        if (!InRange(*FindLeaf("forms.rows.lookupField"), code)) return;  // reported with the ranges
        // Codes map onto 1-based field numbers cyclically: codes 1 and kLookupFields + 1 both read
        // field 1.
        const int field = (code - 1) % kLookupFields + 1;
        if (form.lookupFile == 0) {
            Add("missing-lookup-field", where, "reads lookup field " + std::to_string(field) +
                           " but the form has no lookup file; choose one in " + FormPath(f) + ".lookupFile");
            return;
        }
        // A file number beyond kLookupCount is left to the form's range check.
        if (form.lookupFile > kLookupCount) return;  // reported with the form
        const LookupRecord& lookup = t.lookups[form.lookupFile - 1];
        const std::string file = "lookup file " + std::to_string(form.lookupFile);
        // An unconfigured file is reported as a whole; only a configured file is compared field by
        // field.
        if (!LookupRecordConfigured(lookup)) {
            Add("missing-lookup-field", where, "reads a field of " + file + ", which is not configured; set its lineLength and fieldCount");
        } else if (field > lookup.fieldCount) {
            Add("missing-lookup-field", where, "reads field " + std::to_string(field) + " but " + file + " has " +
                           std::to_string(lookup.fieldCount) + " fields; choose another field or add fields");
        }
    }

    void Row(int f, int r) {
        const FormRecord& form = t.forms[f];
        const std::string path = RowPath(f, r);
        const uint8_t type = form.rowType[r];
        if (type == kRowTypeNone) return;
        // A row beyond FormShownRows is reported here and nothing else is checked for it; Form's
        // range check skips it.
        if (r >= FormShownRows(form)) {
            Add("row-not-shown", path + ".type",
                "a large-font form shows rows 1 to 4 only and the download empties this row; "
                "move it up or use the small font");
            return;
        }
        // Unknown types are left to the range check.
        if (type > kRowTypeExtension) return;  // reported with the ranges
        if (type == kRowTypeExtension) {
            // chain counts this row plus the extension rows directly above it. With an input row
            // at 2 and extensions at 3..6, row 5 gives 3 and passes, and row 6 gives 4 and is
            // reported. Each row of a chain without an input row above it is reported as an
            // orphan.
            int chain = 1;
            while (r - chain >= 0 && form.rowType[r - chain] == kRowTypeExtension) ++chain;
            if (r - chain < 0 || !IsInputRowType(form.rowType[r - chain])) {
                Add("orphan-extension", path + ".type",
                    "an extension row continues the input row above it, and there is none; "
                    "put it below an input row");
            } else if (chain > kMaxExtensionRows) {
                Add("too-many-extensions", path + ".type", "at most 3 extension rows follow an input row; remove this one");
            }
            return;
        }
        const int width = FormLineWidth(form);
        const size_t prompt = TextFieldLength(form.rowPrompt[r], sizeof form.rowPrompt[r] - 1);
        if (prompt > static_cast<size_t>(width)) {
            Add("text-cut", path + ".prompt", std::to_string(prompt) + " characters, a " +
                                      (form.fontSize == 0 ? "small" : "large") + "-font line shows " +
                                      std::to_string(width) + "; shorten it, the rest is cut");
        }
        // The lookup field is checked for row types up to kRowTypeLookup that set one.
        if (type <= kRowTypeLookup && form.rowLookupField[r] != 0) RowLookupField(f, r);
        if (type == kRowTypeLookup && form.rowLookupField[r] == 0) {
            Add("lookup-row-without-field", path + ".lookupField", "a lookup row that reads no lookup field shows nothing; choose a field");
        }
        // A fixed-data row's prompt is checked for the record delimiter.
        if (type == kRowTypeFixedData)
            Delimiters(path + ".prompt", "the fixed data", form.rowPrompt[r], sizeof form.rowPrompt[r] - 1);
        // The remaining checks apply to input rows only.
        if (!IsInputRowType(type)) return;

        // A maximum above kMaxEntryLength is left out of this comparison.
        if (form.rowMinLen[r] > form.rowMaxLen[r] && form.rowMaxLen[r] <= kMaxEntryLength) {
            Add("min-above-max", path + ".minLen", std::to_string(form.rowMinLen[r]) + " is above maxLen " +
                                      std::to_string(form.rowMaxLen[r]) + "; lower it or raise the maximum");
        }
        // RowAccepts decides from the data type alone whether the delimiter can be typed.
        for (uint8_t delimiter : RecordDelimiters(t.terminalSettings)) {
            if (!RowAccepts(type, static_cast<char>(delimiter))) continue;
            Add("delimiter-in-value", path + ".type", "the row's data type accepts the record delimiter " + CharacterName(delimiter) +
                                    " as input, so it can occur inside a value; choose another delimiter or type");
        }
        // Prefix and suffix are measured over their whole fields, the initial value over all but
        // the last byte.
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
        // Empty rows and rows the form does not show have no values that
        // matter; an extension row's maximum is computed and may wrap.
        Ranges(Member(TemplateFieldTree(), "forms").children[f], path, [&form](const std::string& at, const FieldNode&) {
            for (int r = 0; r < kFormRows; ++r) {
                const std::string row = ".rows[" + std::to_string(r) + "]";
                const bool unused = form.rowType[r] == kRowTypeNone || r >= FormShownRows(form);
                if (unused && EndsWith(at, row)) return true;
                if (form.rowType[r] == kRowTypeExtension && EndsWith(at, row + ".maxLen")) return true;
            }
            return false;
        });
        if (!HasInputRow(form)) {
            Add("empty-form", path, "no input row, so the terminal collects nothing here (reached from " +
                          Joined(reach.formSources[f]) + "); add an input row or lead elsewhere");
        }
        // recordAction 1 and 2 both update the lookup file, so both need one.
        if ((form.recordAction == 1 || form.recordAction == 2) && form.lookupFile == 0) {
            Add("missing-lookup-file", path + ".recordAction",
                "updates the lookup file but the form has none; choose one in " + path + ".lookupFile");
        }
        // Every row is visited: Row returns early for empty rows and reports the rows the form
        // does not show.
        for (int r = 0; r < kFormRows; ++r) Row(f, r);
    }

    void Lookup(int l) {
        const LookupRecord& lookup = t.lookups[l];
        const std::string path = Index("lookups", l);
        // An unconfigured file is skipped; RowLookupField reports the rows that read it.
        if (!LookupRecordConfigured(lookup)) return;  // reported with the rows that read it
        Ranges(Member(TemplateFieldTree(), "lookups").children[l], path,
               [](const std::string&, const FieldNode&) { return false; });
        // fieldCount may exceed kLookupFields, so the offset loop is bounded by the smaller of the
        // two.
        const int fields = lookup.fieldCount < kLookupFields ? lookup.fieldCount : kLookupFields;
        // keyField is 0-based: keyField 3 with fieldCount 3 reads "the key is field 4 but the file
        // has 3 fields".
        if (lookup.keyField >= lookup.fieldCount) {
            Add("key-field-missing", path + ".keyField", "the key is field " + std::to_string(lookup.keyField + 1) + " but the file has " +
                                        std::to_string(lookup.fieldCount) + " fields; choose one of them");
        }
        // Only fixed-length files (delimiter 0) have positions to check.
        if (lookup.delimiter != 0) return;
        for (int k = 0; k < fields; ++k) {
            const std::string where = path + "." + Index("fieldOffset", k);
            // Offset 5 with length 10 ends at 14, which a lineLength of 12 reports; offset 0 is
            // reported on its own, since positions count from 1.
            const int end = lookup.fieldOffset[k] + lookup.fieldLength[k] - 1;
            if (lookup.fieldOffset[k] == 0) {
                Add("field-outside-line", where, "positions in a line count from 1; set the field's first position");
            } else if (end > lookup.lineLength) {
                Add("field-outside-line", where, "field " + std::to_string(k + 1) + " runs to position " + std::to_string(end) +
                               ", past the line length " + std::to_string(lookup.lineLength) +
                               "; move or shorten it, or lengthen the line");
            }
        }
    }

    void TerminalSettingsChecks() {
        Ranges(Member(TemplateFieldTree(), "terminalSettings"), "terminalSettings",
               [](const std::string&, const FieldNode&) { return false; });
        const TerminalSettings& ts = t.terminalSettings;
        if (ts.delimiter1 == 0 && ts.delimiter2 != 0) {
            Add("ignored-delimiter", "terminalSettings.delimiter2", "is ignored while delimiter1 is 0; set delimiter1 first");
        }
        if (ts.delimiter1 != 0 && ts.delimiter1 == ts.delimiter2) {
            Add("ignored-delimiter", "terminalSettings.delimiter2",
                "the same as delimiter1, " + CharacterName(ts.delimiter1) + "; choose another or none");
        }
        // An empty password passes; one longer than kPasswordLength, or with any character that
        // PasswordCharacter rejects, fails.
        const std::string password = TextFieldBytes(ts.password, sizeof ts.password);
        bool plain = password.size() <= kPasswordLength;
        for (char c : password) plain = plain && PasswordCharacter(c);
        if (!plain) Add("bad-password", "terminalSettings.password", "the terminal takes at most 10 letters and digits; change it");
        bool protects = false;
        // Any nonzero protect flag counts.
        for (uint8_t flag : ts.protect) protects = protects || flag != 0;
        if (protects && password.empty()) {
            Add("protect-without-password", "terminalSettings.protect", "functions ask for the password but none is set; set one");
        }
    }
};

}  // namespace

std::vector<Finding> CheckTemplate(const Template& t) {
    // The reach is computed once before any check, so the menu and form checks can name their
    // sources.
    Checker checker{t, FindReach(t), {}};
    checker.ReaderSettingsChecks();
    for (int m = 0; m < kMenuCount; ++m) {
        if (!checker.reach.menuSources[m].empty()) checker.Menu(m);
    }
    // Marks the files used by reached forms; a file number of 0 or beyond kLookupCount marks
    // nothing.
    bool lookupUsed[kLookupCount] = {};
    for (int f = 0; f < kFormCount; ++f) {
        if (checker.reach.formSources[f].empty()) continue;
        checker.Form(f);
        const int file = t.forms[f].lookupFile;
        if (file >= 1 && file <= kLookupCount) lookupUsed[file - 1] = true;
    }
    // Lookup files that no reached form uses are not checked at all.
    for (int l = 0; l < kLookupCount; ++l) {
        if (lookupUsed[l]) checker.Lookup(l);
    }
    checker.TerminalSettingsChecks();
    // Findings come in check order: reader settings, menus, forms with their rows, lookup files,
    // then terminal settings.
    return checker.findings;
}

}  // namespace zemlix
