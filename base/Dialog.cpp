/*
 * Keeps each control's state by control number and carries events between the view and the
 * procedure. User actions are ignored once End has run; otherwise they update the state and call
 * the matching handler. The procedure's setters change the state and report the id to the view's
 * listener. A text box's change from either side runs its rule, nested only to a fixed depth, and
 * a user edit remembers its box and old text so the rule may Refuse it.
 */
#include "base/Dialog.h"

#include "base/MessageText.h"

namespace zemlix {

namespace {
// A rule that keeps rewriting its own box would never end; the rules of this
// program settle after one rewrite, so a deeper chain is cut off here.
constexpr int kMaxTextRuleDepth = 8;
}  // namespace

// A control without an id is never found, even when asked for kNoId.
const ControlTemplate* DialogTemplate::Find(int id) const {
    for (const ControlTemplate& control : controls)
        if (control.id == id && id != kNoId) return &control;
    return nullptr;
}

ControlTemplate& DialogTemplate::Add(int id, ControlKind kind, std::string text, DialogRect rect) {
    ControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.text = std::move(text);
    control.rect = rect;
    controls.push_back(std::move(control));
    return controls.back();
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, DialogProcedure& procedure)
    : template_(dialogTemplate), procedure_(procedure), caption_(dialogTemplate.caption) {
    // Labels, buttons and check boxes start with their template text; text boxes start empty;
    // lists and custom widgets start with no selection.
    for (const ControlTemplate& control : template_.controls) {
        if (control.id == kNoId) continue;
        ControlState& state = states_[control.id];
        switch (control.kind) {
            case ControlKind::DropDownList:
            case ControlKind::ListBox:
            case ControlKind::Custom:  // its text names the widget; a grid starts without a selection
                state.value = -1;
                break;
            case ControlKind::TextBox:
                break;
            default:
                state.text = control.text;
                break;
        }
    }
}

void Dialog::Open() {
    for (const ControlTemplate& control : template_.controls) {
        if (control.id == kNoId || control.itemTexts.empty()) continue;
        std::vector<std::string> items;
        TextBuffer buffers;
        // The entries are gathered first and handed over in one SetItems, so each list is reported
        // once.
        for (int number : control.itemTexts) items.push_back(*LoadText(buffers, number, kListItemText));
        SetItems(control.id, std::move(items));
    }
    // OnOpen runs after the lists are filled, so it can select entries in them.
    procedure_.OnOpen(*this);
}

void Dialog::UserEditsText(int id, const std::string& text) {
    if (ended_) return;
    ControlState& state = MutableState(id);
    // Saved and restored around the rule: a nested user edit must not leave userEditId_ on another
    // box, and afterwards Refuse works for the outer box again.
    const int outerEdit = userEditId_;
    const std::string outerText = std::move(textBeforeEdit_);
    userEditId_ = id;
    textBeforeEdit_ = state.text;
    // Stored before the rule runs so the rule reads it through Text(id); no listener call, since
    // the view already shows this text.
    state.text = text;
    RunTextRule(id);
    userEditId_ = outerEdit;
    textBeforeEdit_ = outerText;
}

void Dialog::UserSelects(int id, int index) {
    if (ended_) return;
    ControlState& state = MutableState(id);
    state.value = index;
    procedure_.OnListActivity(*this, id);
}

void Dialog::UserClicks(int id) {
    if (ended_) return;
    procedure_.OnClick(*this, id);
}

void Dialog::UserPicksCell(int id, int column, int row) {
    if (ended_) return;
    procedure_.OnCell(*this, id, column, row);
}

void Dialog::UserPressesKey(int id, DialogKey key) {
    if (ended_) return;
    procedure_.OnKey(*this, id, key);
}

const ControlState& Dialog::State(int id) const {
    static const ControlState kNone;
    auto it = states_.find(id);
    // An unknown id reads as a shared default state instead of being created, which keeps State
    // usable on a const Dialog.
    return it == states_.end() ? kNone : it->second;
}

void Dialog::SetText(int id, const std::string& text) {
    MutableState(id).text = text;
    Changed(id);
    const ControlTemplate* control = template_.Find(id);
    // userEditId_ is left as it is, so a Refuse from this rule fails unless the box is the one the
    // user is editing.
    if (control && control->kind == ControlKind::TextBox) RunTextRule(id);
}

void Dialog::SetValue(int id, int value) {
    ControlState& state = MutableState(id);
    if (state.value == value) return;
    state.value = value;
    Changed(id);
}

void Dialog::SetEnabled(int id, bool enabled) {
    ControlState& state = MutableState(id);
    if (state.enabled == enabled) return;
    state.enabled = enabled;
    Changed(id);
}

void Dialog::SetItems(int id, std::vector<std::string> items) {
    ControlState& state = MutableState(id);
    state.items = std::move(items);
    // A selection past the end of the new list is dropped: with 3 items and value 5, value becomes
    // -1.
    if (state.value >= static_cast<int>(state.items.size())) state.value = -1;
    Changed(id);
}

void Dialog::SetItemsEnabled(int id, std::vector<bool> enabled) {
    MutableState(id).itemEnabled = std::move(enabled);
    Changed(id);
}

bool Dialog::Refuse(int id, std::string tip) {
    if (id != userEditId_) return false;
    ControlState& state = MutableState(id);
    state.text = textBeforeEdit_;
    state.refusalTip = std::move(tip);
    // The count, not the tip, tells the view to show the tip again, so two identical refusals are
    // both shown.
    ++state.refusals;
    Changed(id);
    return true;
}

void Dialog::SetItemTips(int id, std::vector<std::string> tips) {
    MutableState(id).itemTips = std::move(tips);
    Changed(id);
}

void Dialog::SetMarked(int id, bool marked, std::string tip) {
    ControlState& state = MutableState(id);
    // The tip is cleared when unmarking, so an unmarked control compares equal whatever tip was
    // passed.
    if (!marked) tip.clear();
    if (state.marked == marked && state.tip == tip) return;
    state.marked = marked;
    state.tip = std::move(tip);
    Changed(id);
}

void Dialog::SetHighlighted(int id, bool highlighted) {
    ControlState& state = MutableState(id);
    if (state.highlighted == highlighted) return;
    state.highlighted = highlighted;
    Changed(id);
}

void Dialog::SetCaption(const std::string& caption) {
    caption_ = caption;
    Changed(kCaptionId);
}

// Only records the result; the view closes the dialog after the current action, and later User*
// calls are ignored.
void Dialog::End(int result) {
    ended_ = true;
    result_ = result;
}

ControlState& Dialog::MutableState(int id) { return states_[id]; }

void Dialog::Changed(int id) {
    if (listener_) listener_(id);
}

void Dialog::RunTextRule(int id) {
    // Past the depth limit the rule is skipped and the text stays as set.
    if (textRuleDepth_ >= kMaxTextRuleDepth) return;
    ++textRuleDepth_;
    procedure_.OnTextChanged(*this, id);
    --textRuleDepth_;
}

}  // namespace zemlix
