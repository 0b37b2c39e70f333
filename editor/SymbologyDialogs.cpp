/*
 * Builds each symbology parameter dialog from one static table, where an entry names its button,
 * template name, caption, radio groups, check boxes and an optional length part. Entries makes the
 * table once, and Templates lays each entry out into a DialogTemplate keyed by button.
 * SymbologyProcedure binds one entry to a ReaderSettings: it loads the fields on open, tracks the
 * clicked radios and the length boxes, and writes everything back only from OK through Store.
 * RunSymbologyDialog looks up the template and the procedure for the same button and runs them
 * together.
 */
#include "editor/SymbologyDialogs.h"

#include <algorithm>
#include <map>

#include "base/MessageText.h"
#include "editor/DecimalText.h"
#include "editor/PageControls.h"

namespace zemlix {

namespace {

// One check box: its control id, its text and the reader-settings field it shows and stores as 0
// or 1.
struct BoxSpec {
    int id;
    const char* label;
    const char* field;
};

// Radios firstId, firstId + 1, ... over one field; radio i stands for
// values[i], or for i when values is empty. With a switchField the first
// radio means "off": it clears both fields, radio i > 0 sets the switch and
// stores i - 1.
struct RadioGroupSpec {
    const char* title;  // group box text; nullptr for radios without a frame
    int firstId;
    std::vector<const char*> labels;
    const char* field;
    std::vector<int> values = {};
    const char* switchField = nullptr;
};

// The maximum and minimum boxes with their mode radios.
struct LengthSpec {
    RadioGroupSpec mode;  // radio 0 fixed lengths, radio 1 maximum and minimum
    const char* maxField;
    const char* minField;
};

// One dialog; button is the key every lookup uses, and length is read only when hasLength is set,
// its radio group being laid out and handled after the other groups.
struct SymbologyDialogEntry {
    int button;
    const char* name;
    const char* caption;
    std::vector<RadioGroupSpec> groups;
    std::vector<BoxSpec> boxes;
    bool hasLength = false;
    LengthSpec length = {};
};

constexpr const char* kLengthGroup = "Klasifikace délky   ";
constexpr const char* kFixedLength = "Pevná délka ";
constexpr const char* kMaxLabel = "Max. délka: ";
constexpr const char* kMinLabel = "Min. délka: ";
constexpr const char* kFixedLabel1 = "Fixní délka 1: ";
constexpr const char* kFixedLabel2 = "Fixní délka 2: ";
// What choosing the max/min radio writes; not the same wording as the
// dialog's own labels.
constexpr const char* kChosenMaxLabel = "Max délka : ";
constexpr const char* kChosenMinLabel = "Min délka : ";
constexpr const char* kSendCheck = "Posílat kontrolní součet";

// The fields of one of the three 2 of 5 codes.
struct TwoOfFiveFields {
    const char* startStop;
    const char* verifyCheck;
    const char* sendCheck;
    const char* lengthMode;
    const char* maxLength;
    const char* minLength;
};

// The three 2 of 5 dialogs differ only in names and fields: start/stop radios at 301..303, check
// boxes 101 and 102, and length-mode radios at 304 and 305, whose second label the caller passes.
SymbologyDialogEntry TwoOfFiveDialog(int button, const char* name, const char* caption, const TwoOfFiveFields& f,
                                    const char* maxMinLabel) {
    SymbologyDialogEntry entry{button, name, caption, {}, {}, true, {}};
    entry.groups.push_back({"Výběr Start/Stop    ", 301, {"Industrial 25", "Interleave 25", "Matrix 25"}, f.startStop});
    entry.boxes = {{101, "Kontrolní součet", f.verifyCheck}, {102, kSendCheck, f.sendCheck}};
    entry.length = {{kLengthGroup, 304, {kFixedLength, maxMinLabel}, f.lengthMode}, f.maxLength, f.minLength};
    return entry;
}

// Built once on the first call and kept for the whole program, so the pointers FindSpec returns
// and the references and group pointers a SymbologyProcedure keeps stay valid.
const std::vector<SymbologyDialogEntry>& Entries() {
    static const std::vector<SymbologyDialogEntry> specs = [] {
        const std::vector<BoxSpec> rssBoxes = {
            {101, "Posílat ID kódu", "rss14SendCodeId"},
            {102, "Posílat ID aplikace", "rss14SendAppId"},
            {103, "Posílat kontrolní znak", "rss14SendCheck"},
        };
        // The limited dialog keeps the ids and labels of the plain RSS14 boxes and only points
        // them at its own fields.
        std::vector<BoxSpec> rssLimitedBoxes = rssBoxes;
        rssLimitedBoxes[0].field = "rss14LimitedSendCodeId";
        rssLimitedBoxes[1].field = "rss14LimitedSendAppId";
        rssLimitedBoxes[2].field = "rss14LimitedSendCheck";

        // MSI has two radio groups before its length part, so its length-mode radios start at 307,
        // after 301..303 and 304..306.
        SymbologyDialogEntry msi{208, "MSIDLG", "Parametry MSI", {}, {}, true, {}};
        msi.groups = {
            {"Potvrzení kontrolního součtu", 301, {"Single Modulo 10", "Double Modulo 10", "Modulo 11 && 10"},
             "msiCheckMode"},
            {"Posílání kontrolního součtu", 304,
             {"Poslední neposlané číslo  ", "Posláno    ", "Poslední 2 neposlaná čísla   "}, "msiCheckSend"},
        };
        msi.length = {{kLengthGroup, 307, {kFixedLength, "Max./.Min délka "}, "msiLengthMode"},
                      "msiMaxLength",
                      "msiMinLength"};

        return std::vector<SymbologyDialogEntry>{
            {201, "CODE39DLG", "Parametry Code 39 ", {},
             {{101, "Posílat Start/Stop ", "code39SendStartStop"},
              {102, "Kontrolní součet", "code39VerifyCheck"},
              {103, kSendCheck, "code39SendCheck"},
              {104, "Code 39 plný ASCII", "code39FullAscii"}}},
            {202, "ITALYPHARMADLG", "Parametry Italian Pharmacode ", {}, {{101, kSendCheck, "italianPharmacodeSendCheck"}}},
            {203, "FRENCHPHARMADLG", "Parametry French Pharmacode ", {}, {{101, kSendCheck, "frenchPharmacodeSendCheck"}}},
            TwoOfFiveDialog(204, "INDUSTRIAL25DLG", "Parametry Industrial 25 ",
                            {"industrial25StartStop", "industrial25VerifyCheck", "industrial25SendCheck",
                             "industrial25LengthMode", "industrial25MaxLength", "industrial25MinLength"},
                            "Max./Min. délka "),
            TwoOfFiveDialog(205, "INTERLEAVE25DLG", "Parametry Interleave 25 ",
                            {"interleave25StartStop", "interleave25VerifyCheck", "interleave25SendCheck",
                             "interleave25LengthMode", "interleave25MaxLength", "interleave25MinLength"},
                            "Max./Min. délka "),
            TwoOfFiveDialog(206, "MATRIX25DLG", "Parametry Matrix 25 ",
                            {"matrix25StartStop", "matrix25VerifyCheck", "matrix25SendCheck", "matrix25LengthMode",
                             "matrix25MaxLength", "matrix25MinLength"},
                            "Max./.Min délka "),
            {207, "CODABARDLG", "Parametry Codabar ",
             {{"Start/Stop znak     ", 301, {"Žádný", "abcd / abcd", "abcd / tn*e", "ABCD / ABCD", "ABCD / TN*E"},
               "codabarStartStopKind", {}, "codabarSendStartStop"}},
             {}},
            msi,
            {209, "PLESSEYDLG", "Parametry Plessey ", {},
             {{101, "Konverze do UK Plessey", "plesseyToUk"}, {102, kSendCheck, "plesseySendCheck"}}},
            {213, "UPCEDLG", "Parametry UPCE ", {},
             {{101, "Konverze do UPCA", "upceToUpca"},
              {102, "Posílat systémové číslo", "upceSendSystem"},
              {103, kSendCheck, "upceSendCheck"}}},
            {216, "EAN8DLG", "Parametry EAN 8 ", {},
             {{101, "Konverze do EAN13", "ean8ToEan13"}, {102, kSendCheck, "ean8SendCheck"}}},
            {219, "EAN13DLG", "Parametry EAN 13 a UPCA   ", {},
             {{101, "ISBN konverze  ", "ean13Isbn"},
              {102, "ISSN konverze  ", "ean13Issn"},
              {103, kSendCheck, "ean13SendCheck"},
              {104, "Posílat UPCA systémové číslo", "upcaSendSystem"},
              {105, "Posílat UPCA kontrolní součet", "upcaSendCheck"},
              {106, "Konvertovat UPCA do EAN 13", "upcaToEan13"}}},
            {223, "TELEPENDLG", "Parametry Telepen",
             {{nullptr, 301, {"Original Telepen  (číselný)", "AIM Telepen  (plné ASCII)"}, "telepenNumeric", {1, 0}}},
             {}},
            {225, "RSS14DLG", "Parametry RSS14", {}, rssBoxes},
            {226, "RSS14LIMITEDDLG", "Omezené parametry RSS14", {}, rssLimitedBoxes},
            {227, "RSS14EXPANDEDDLG", "Rozšířené parametry RSS14", {}, {{101, "Posílat ID kódu", "rss14ExpandedSendCodeId"}}},
        };
    }();
    return specs;
}

// Linear search in table order; nullptr when no entry has that button.
const SymbologyDialogEntry* FindSpec(int button) {
    for (const SymbologyDialogEntry& entry : Entries())
        if (entry.button == button) return &entry;
    return nullptr;
}

// The controls follow one another from the top: radio groups, check boxes,
// the length part, then OK and Storno.
DialogTemplate BuildTemplate(const SymbologyDialogEntry& entry) {
    // Sizes are in dialog units; each radio or check box takes one 12-unit row.
    constexpr int kWidth = 190, kRow = 12, kMargin = 7;
    DialogTemplate t;
    t.name = entry.name;
    t.caption = entry.caption;
    int y = kMargin;
    // A titled group of three radios draws a frame 14 + 3 * 12 = 50 high and moves y by 11 + 36 +
    // 8 = 55; an untitled one puts its radios at the margin and moves y by 36 + 2 = 38.
    auto addGroup = [&](const RadioGroupSpec& group) {
        const int count = static_cast<int>(group.labels.size());
        const int inset = group.title != nullptr ? 7 : 0;
        if (group.title != nullptr)
            t.Add(kNoId, ControlKind::GroupBox, group.title, {kMargin, y, kWidth - 2 * kMargin, 14 + count * kRow});
        y += group.title != nullptr ? 11 : 0;
        for (int i = 0; i < count; ++i, y += kRow)
            t.Add(group.firstId + i, ControlKind::RadioButton, group.labels[i],
                {kMargin + inset, y, kWidth - 2 * (kMargin + inset), 10});
        y += group.title != nullptr ? 8 : 2;
    };
    for (const RadioGroupSpec& group : entry.groups) addGroup(group);
    for (const BoxSpec& box : entry.boxes) {
        t.Add(box.id, ControlKind::CheckBox, box.label, {kMargin, y, kWidth - 2 * kMargin, 10});
        y += kRow;
    }
    // The length labels start with the max/min wording and the boxes start empty; the procedure's
    // OnOpen fills the boxes and may change the labels.
    if (entry.hasLength) {
        y += 2;
        addGroup(entry.length.mode);
        t.Add(kLengthMaxLabel, ControlKind::Label, kMaxLabel, {kMargin, y + 2, 70, 10});
        t.Add(kLengthMaxBox, ControlKind::TextBox, "", {kMargin + 74, y, 30, 12});
        y += 16;
        t.Add(kLengthMinLabel, ControlKind::Label, kMinLabel, {kMargin, y + 2, 70, 10});
        t.Add(kLengthMinBox, ControlKind::TextBox, "", {kMargin + 74, y, 30, 12});
        y += 16;
    }
    y += 6;
    // Both buttons are 50 wide at the right edge: OK at 190 - 100 - 7 - 6 = 77, Storno at 190 - 50
    // - 7 = 133, and the dialog ends 7 below them.
    t.Add(kOkId, ControlKind::DefaultButton, "OK", {kWidth - 2 * 50 - kMargin - 6, y, 50, 14});
    t.Add(kCancelId, ControlKind::Button, "Storno", {kWidth - 50 - kMargin, y, 50, 14});
    t.width = kWidth;
    t.height = y + 14 + kMargin;
    return t;
}

// Laid out once and keyed by button; map entries keep their addresses, so SymbologyDialogTemplate
// can hand out pointers into it.
const std::map<int, DialogTemplate>& Templates() {
    static const std::map<int, DialogTemplate> templates = [] {
        std::map<int, DialogTemplate> built;
        for (const SymbologyDialogEntry& entry : Entries()) built.emplace(entry.button, BuildTemplate(entry));
        return built;
    }();
    return templates;
}

// Holds the dialog's working choices: one Group per radio group in table order with the length
// mode last, and the last accepted maximum and minimum. Nothing reaches settings_ before Store,
// which only OK calls.
class SymbologyProcedure : public DialogProcedure {
public:
    SymbologyProcedure(const SymbologyDialogEntry& entry, ReaderSettings& settings)
        : spec_(entry), settings_(settings) {
        // The group pointers point into the static table entry that spec_ refers to, so they stay
        // valid for the procedure's life.
        for (const RadioGroupSpec& group : spec_.groups) groups_.push_back({&group, 0});
        if (spec_.hasLength) groups_.push_back({&spec_.length.mode, 0});
    }

    void OnOpen(Dialog& dialog) override {
        for (const BoxSpec& box : spec_.boxes) dialog.SetValue(box.id, GetReaderField(settings_, box.field));
        for (Group& group : groups_) {
            group.chosen = StoredRadio(*group.entry);
            ShowRadios(dialog, group);
        }
        // groups_.back() is the length mode here because the constructor appends it last; with the
        // fixed radio chosen the labels switch to the fixed-length texts, otherwise the template's
        // max/min labels stay.
        if (!spec_.hasLength) return;
        if (Group& mode = groups_.back(); mode.chosen == 0) ShowLengthLabels(dialog, kFixedLabel1, kFixedLabel2);
        dialog.SetText(kLengthMaxBox, std::to_string(GetReaderField(settings_, spec_.length.maxField)));
        dialog.SetText(kLengthMinBox, std::to_string(GetReaderField(settings_, spec_.length.minField)));
    }

    // Keeps maximum_ and minimum_ in step with the boxes. Text that is not a decimal number is
    // replaced by 127 or 1, an empty box counts as that default without being rewritten, and a
    // maximum above 127 goes to RefuseNumberAbove and leaves maximum_ as it was.
    void OnTextChanged(Dialog& dialog, int id) override {
        const std::string& text = dialog.Text(id);
        long number = 0;
        const bool isNumber = ReadDecimal(text, number);
        if (id == kLengthMaxBox) {
            if (!text.empty() && !isNumber) return dialog.SetText(id, std::to_string(kMaxSymbolLength));
            // The box is filled from a 7-bit field: only a typed number can pass the limit.
            if (isNumber && number > kMaxSymbolLength) {
                RefuseNumberAbove(dialog, id, kMaxSymbolLength);
                return;
            }
            maximum_ = isNumber ? number : kMaxSymbolLength;
        } else if (id == kLengthMinBox) {
            // The minimum has no upper check here; Store lowers it to the maximum.
            if (!text.empty() && !isNumber) return dialog.SetText(id, "1");
            minimum_ = isNumber ? number : 1;
        }
    }

    // Check boxes are toggled here by reading the current value and writing its opposite. For
    // radios, the first group whose id range holds id takes the click; the table's ranges do not
    // overlap, with check boxes from 101 and radios from 301.
    void OnClick(Dialog& dialog, int id) override {
        if (id == kOkId) {
            Store(dialog);
            return dialog.End(kOkId);
        }
        if (id == kCancelId) return dialog.End(kCancelId);
        for (const BoxSpec& box : spec_.boxes)
            if (box.id == id) return dialog.SetValue(id, dialog.Value(id) ? 0 : 1);
        for (Group& group : groups_) {
            const int index = id - group.entry->firstId;
            if (index < 0 || index >= static_cast<int>(group.entry->labels.size())) continue;
            group.chosen = index;
            ShowRadios(dialog, group);
            // Choosing a length mode only relabels the boxes; their values stay, and the mode is
            // written with the other groups in Store.
            if (spec_.hasLength && group.entry == &spec_.length.mode) {
                if (index == 0) ShowLengthLabels(dialog, kFixedLabel1, kFixedLabel2);
                else ShowLengthLabels(dialog, kChosenMaxLabel, kChosenMinLabel);
            }
            return;
        }
    }

private:
    struct Group {
        const RadioGroupSpec* entry;
        int chosen;  // the checked radio; -1 when the stored value has none
    };

    // Maps the stored field to a radio index. With a switch field, switch 0 gives radio 0 and
    // otherwise value + 1, so Codabar with switch 1 and kind 2 checks radio 3. With a values list
    // it is the value's position, so Telepen's {1, 0} checks radio 0 for a stored 1. Otherwise the
    // value itself, or -1 past the last radio.
    int StoredRadio(const RadioGroupSpec& group) const {
        const int value = GetReaderField(settings_, group.field);
        if (group.switchField != nullptr)
            return GetReaderField(settings_, group.switchField) == 0 ? 0 : value + 1;
        if (group.values.empty()) return value < static_cast<int>(group.labels.size()) ? value : -1;
        const auto at = std::find(group.values.begin(), group.values.end(), value);
        return at == group.values.end() ? -1 : static_cast<int>(at - group.values.begin());
    }

    void ShowRadios(Dialog& dialog, const Group& group) const {
        for (size_t i = 0; i < group.entry->labels.size(); ++i)
            dialog.SetValue(group.entry->firstId + static_cast<int>(i), group.chosen == static_cast<int>(i));
    }

    static void ShowLengthLabels(Dialog& dialog, const char* maxLabel, const char* minLabel) {
        dialog.SetText(kLengthMaxLabel, maxLabel);
        dialog.SetText(kLengthMinLabel, minLabel);
    }

    // The radios first (start/stop or the MSI check values, then the
    // length mode), the check boxes, then the maximum and the minimum. A
    // group whose stored value has no radio keeps it.
    void Store(const Dialog& dialog) {
        for (const Group& group : groups_) {
            const RadioGroupSpec& entry = *group.entry;
            if (group.chosen < 0) continue;
            // Inverts StoredRadio: radio 0 writes 0 to both fields, radio 3 writes switch 1 and
            // value 2.
            if (entry.switchField != nullptr) {
                SetReaderField(settings_, entry.switchField, group.chosen == 0 ? 0 : 1);
                SetReaderField(settings_, entry.field, group.chosen == 0 ? 0 : group.chosen - 1);
            } else {
                // A values list turns the index back into its value, so Telepen radio 1 writes 0.
                SetReaderField(settings_, entry.field, entry.values.empty() ? group.chosen : entry.values[group.chosen]);
            }
        }
        // Check boxes are read from the dialog's current state, not from a kept copy.
        for (const BoxSpec& box : spec_.boxes) SetReaderField(settings_, box.field, dialog.Value(box.id) ? 1 : 0);
        if (!spec_.hasLength) return;
        // A zero maximum becomes 1, and a minimum above the maximum drops to it: maximum 10 with
        // minimum 40 stores 10 and 10, and both zero store 1 and 1.
        const long maximum = maximum_ == 0 ? 1 : maximum_;
        const long minimum = minimum_ > maximum ? maximum : (minimum_ == 0 ? 1 : minimum_);
        // The 0x7F mask keeps the stored maximum within the seven bits of its field.
        SetReaderField(settings_, spec_.length.maxField, static_cast<uint8_t>(maximum & 0x7F));
        SetReaderField(settings_, spec_.length.minField, static_cast<uint8_t>(minimum));
    }

    const SymbologyDialogEntry& spec_;
    ReaderSettings& settings_;
    std::vector<Group> groups_;
    // Start at the widest range, 127 and 1, and change only through OnTextChanged.
    long maximum_ = kMaxSymbolLength;
    long minimum_ = 1;
};

}  // namespace

// Collected once from the table, so the order is that of Entries.
const std::vector<int>& SymbologyButtons() {
    static const std::vector<int> buttons = [] {
        std::vector<int> all;
        for (const SymbologyDialogEntry& entry : Entries()) all.push_back(entry.button);
        return all;
    }();
    return buttons;
}

const DialogTemplate* SymbologyDialogTemplate(int button) {
    const auto it = Templates().find(button);
    return it == Templates().end() ? nullptr : &it->second;
}

// Each call gives a new procedure bound to settings; the table entry itself is shared.
std::unique_ptr<DialogProcedure> MakeSymbologyProcedure(int button, ReaderSettings& settings) {
    const SymbologyDialogEntry* entry = FindSpec(button);
    if (entry == nullptr) return nullptr;
    return std::make_unique<SymbologyProcedure>(*entry, settings);
}

int RunSymbologyDialog(int button, ReaderSettings& settings, DialogRunner& runner) {
    const DialogTemplate* dialogTemplate = SymbologyDialogTemplate(button);
    std::unique_ptr<DialogProcedure> procedure = MakeSymbologyProcedure(button, settings);
    // Both lookups go by the same button over the same table, whose buttons are distinct, so they
    // succeed or fail together; 0 means no dialog.
    if (dialogTemplate == nullptr || procedure == nullptr) return 0;
    Dialog dialog(*dialogTemplate, *procedure);
    return runner.RunDialog(dialog);
}

}  // namespace zemlix
