#pragma once
// Dialogs as data. A dialog is
//   - a DialogTemplate: its controls by control number (kind, label,
//     position in dialog units, list contents by text number);
//   - a DialogProcedure: plain code that reacts to events by control number
//     and keeps the state of the controls through the Dialog it is given;
//   - one generic view (Qt) that builds widgets from any template, forwards
//     the user's actions to the Dialog and shows the state the Dialog keeps.
//
// Contract for a view:
//   1. Build one widget per control of the template (controls with id kNoId
//      are plain labels and group boxes). Positions are dialog units: one
//      horizontal unit is a quarter of the average character width, one
//      vertical unit an eighth of the character height.
//   2. Call SetChangeListener, then Open(). Every state change, including
//      those made during Open, is reported through the listener with the
//      control's id (kCaptionId for the caption); the view then shows
//      State(id): text, value, enabled, items.
//   3. Forward user actions: UserEditsText for every change of a text box's
//      text (keystroke by keystroke), UserSelects for a list's activity (a
//      drop-down list reports every choice, also of the entry it already
//      shows; a list box reports each change of its selection), UserClicks for
//      buttons, check boxes and radio buttons and for a left click on a text
//      box. A view never toggles a check box or radio button itself: it
//      shows the value the procedure sets. A cell grid reports a click with
//      UserPicksCell and its keys with UserPressesKey.
//      Enter is a click on the default button (id 1); Esc and the window's
//      close box are a click on id 2 (the procedure decides whether that
//      closes anything).
//      An up-down control steps the number in its buddy text box within
//      [minimum, maximum] and reports the new text with UserEditsText on the
//      buddy.
//      A text box whose change was refused (Refuse) shows its old text again
//      and the refusal's tip for a moment.
//   4. After each forwarded action, close the dialog when Ended(); Result()
//      is the dialog's result.
// When the view sets a widget from the state it must not report that back
// as a user action.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zemlix {

enum class ControlKind {
    Label,          // static text; with an id the procedure may change it
    GroupBox,
    TextBox,
    DropDownList,   // a combo box with a fixed list
    ListBox,
    CheckBox,
    RadioButton,
    Button,
    DefaultButton,
    UpDown,         // arrows attached to the text box `buddy`
    Custom,         // drawn by a widget of the view's own, named by `text`
};

// Custom widgets the generic view draws:
//   "grid": a cell grid with a heading row and column (columnHeadings,
//           rowHeadings); its body cells show the state's items, column by
//           column (item c * rows + r is body column c, row r), an item
//           whose itemEnabled is false is grey, the state's value is the
//           selected item, shown blue. A click reports the body cell
//           (-1 for a heading); arrows, Enter, Space and Backspace are keys.
//   "sunken": the state's text on a sunken white field, in grey; Backspace
//           is a key.
//   "icon:ZEMLIX": the program's icon.
inline constexpr const char* kGridWidget = "grid";
inline constexpr const char* kSunkenTextWidget = "sunken";

// Keys a custom control reports. Activate is Enter or Space.
enum class DialogKey { Backspace, Left, Right, Up, Down, Activate };

inline constexpr int kNoId = -1;
inline constexpr int kCaptionId = 0;
inline constexpr int kOkId = 1;
inline constexpr int kCancelId = 2;

struct DialogRect {
    int x = 0, y = 0, width = 0, height = 0;  // dialog units; all 0 when not fixed
};

struct ControlTemplate {
    int id = kNoId;
    ControlKind kind = ControlKind::Label;
    std::string text;                // label, button or check box text (UTF-8); Custom: widget name
    DialogRect rect;
    std::vector<int> itemTexts;      // list entries as MessageText numbers, in list order
    int buddy = 0;                   // UpDown: the text box it steps
    int minimum = 0, maximum = 0;    // UpDown: range
    bool digitsOnly = false;         // TextBox: only digits can be typed
    int maxLength = 0;               // TextBox: characters that can be typed, 0 no limit
    bool secret = false;             // TextBox: a password, shown masked
    bool elideMiddle = false;        // Label: a text too long for its rectangle loses its middle
                                     // and shows whole as a tooltip
    std::string tip;                 // shown as the control's tooltip while it is not marked
    std::vector<std::string> columnHeadings, rowHeadings;  // Custom grid
};

struct DialogTemplate {
    std::string name;                // resource name, e.g. "PREFERENCESDLG"
    std::string caption;
    int width = 0, height = 0;       // dialog units
    std::vector<ControlTemplate> controls;

    const ControlTemplate* Find(int id) const;
    // Appends a control; the reference is valid until the next Add.
    ControlTemplate& Add(int id, ControlKind kind, std::string text, DialogRect rect);
};

struct ControlState {
    std::string text;                 // text box contents, label or button text
    int value = 0;                    // check box / radio: 0 or 1; list: selection, -1 none
    bool enabled = true;
    std::vector<std::string> items;   // list entries, grid cells
    std::vector<bool> itemEnabled;    // grid cells that can be picked; empty: all
    std::vector<std::string> itemTips;  // grid cells' tooltips; empty or "": none
    // The control shows something that is not stored: an error colour and
    // `tip`, which says what is stored.
    bool marked = false;
    std::string tip;
    // A dialog opened from this control is editing it: shown blue.
    bool highlighted = false;
    // Changes of a text box the procedure refused, and the tip of the last
    // one; the view shows the tip a moment each time the count grows.
    int refusals = 0;
    std::string refusalTip;
};

class Dialog;

// The rules of one dialog. Each handler finds the current state in the
// Dialog; a handler that changes a text box's text through Dialog::SetText
// runs OnTextChanged for that box again.
class DialogProcedure {
public:
    virtual ~DialogProcedure() = default;
    virtual void OnOpen(Dialog& dialog) = 0;
    virtual void OnTextChanged(Dialog&, int /*id*/) {}
    virtual void OnListActivity(Dialog&, int /*id*/) {}
    virtual void OnClick(Dialog&, int /*id*/) {}
    // A click on a cell of a grid, in body cells; -1 is a heading.
    virtual void OnCell(Dialog&, int /*id*/, int /*column*/, int /*row*/) {}
    virtual void OnKey(Dialog&, int /*id*/, DialogKey) {}
};

class Dialog {
public:
    Dialog(const DialogTemplate& dialogTemplate, DialogProcedure& procedure);
    // The dialog keeps a reference to its template: a temporary would be gone.
    Dialog(DialogTemplate&& dialogTemplate, DialogProcedure& procedure) = delete;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const DialogTemplate& Template() const { return template_; }

    // --- the view's side
    void SetChangeListener(std::function<void(int id)> listener) { listener_ = std::move(listener); }
    // Fills the lists from their text numbers, sets the controls' texts from
    // the template and runs the procedure's OnOpen.
    void Open();
    void UserEditsText(int id, const std::string& text);
    void UserSelects(int id, int index);
    void UserClicks(int id);
    void UserPicksCell(int id, int column, int row);
    void UserPressesKey(int id, DialogKey key);
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

    // --- both sides
    const ControlState& State(int id) const;
    const std::string& Caption() const { return caption_; }
    const std::string& Text(int id) const { return State(id).text; }
    int Value(int id) const { return State(id).value; }
    bool Enabled(int id) const { return State(id).enabled; }
    bool Marked(int id) const { return State(id).marked; }

    // --- the procedure's side
    // Sets a control's text; for a text box this is a change of its text and
    // runs the box's rule (as typing would).
    void SetText(int id, const std::string& text);
    void SetValue(int id, int value);
    void SetEnabled(int id, bool enabled);
    void SetItems(int id, std::vector<std::string> items);
    void SetItemsEnabled(int id, std::vector<bool> enabled);
    void SetItemTips(int id, std::vector<std::string> tips);
    // From a text box's rule: refuses the user's change of box `id`, which
    // gets back the text it had before the change (its rule does not run
    // again), and counts a refusal with `tip`. False, changing nothing, when
    // the text was not the user's (the procedure filled the box).
    bool Refuse(int id, std::string tip);
    // Marks a control whose text is not what is stored (see ControlState);
    // `tip` is shown while marked.
    void SetMarked(int id, bool marked, std::string tip = {});
    void SetHighlighted(int id, bool highlighted);
    void SetCaption(const std::string& caption);
    void End(int result);

private:
    ControlState& MutableState(int id);
    void Changed(int id);
    void RunTextRule(int id);

    const DialogTemplate& template_;
    DialogProcedure& procedure_;
    std::map<int, ControlState> states_;
    std::string caption_;
    std::function<void(int)> listener_;
    int textRuleDepth_ = 0;
    int userEditId_ = kNoId;       // the box whose user change runs its rule
    std::string textBeforeEdit_;   // that box's text before the change
    bool ended_ = false;
    int result_ = 0;
};

// Runs a dialog modally and returns its result; the desktop's generic view
// implements it, tests script it.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int RunDialog(Dialog& dialog) = 0;
};

}  // namespace zemlix
