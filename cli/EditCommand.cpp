// zemlix-cli edit: the editor sheet driven by a script of steps, by control
// number, through the same page and dialog procedures as the desktop. Each
// step acts on the topmost open dialog; a dialog opened by a step takes the
// following steps until its OK or Storno closes it.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "editor/EditorSheet.h"
#include "editor/Utf8Text.h"
#include "model/TemplateFile.h"
#include "base/MessageText.h"
#include "base/UserFile.h"

namespace zemlix {

namespace {

// One step as ParseScript reads it. A step whose error is set still gets a number, so Execute can
// report the failure at its place before it looks at any word.
struct Step {
    int number = 0;                  // counting from 1
    std::vector<std::string> words;  // the verb and its arguments, quotes resolved
    std::string error;               // why the step cannot be read
};

// Steps are separated by ';' or newlines; a line whose first non-blank
// character is '#' is a comment. A word is bare (no blank, ';' or '"') or a
// double-quoted string in which \" and \\ stand for " and \.
std::vector<Step> ParseScript(const std::string& script) {
    std::vector<Step> steps;
    Step step;
    std::string word;
    // lineStart stays true across leading blanks, so an indented '#' still opens a comment. After
    // any other character on the line, including a ';', a '#' is an ordinary character of a word.
    bool inWord = false, lineStart = true;
    // The word is pushed only when one was started. An empty quoted text is kept as an empty word,
    // while a run of blanks adds nothing.
    auto endWord = [&] {
        if (inWord) step.words.push_back(word);
        word.clear();
        inWord = false;
    };
    auto endStep = [&] {
        endWord();
        // A step with no words and no error is dropped without taking a number, as after an empty
        // line, a comment line or ";;". So "a;;b" gives steps 1 and 2.
        if (!step.words.empty() || !step.error.empty()) {
            step.number = static_cast<int>(steps.size()) + 1;
            steps.push_back(step);
        }
        // Resetting also clears the error, so a malformed step does not carry over into the next
        // one.
        step = Step{};
    };
    for (size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c == '\n') {
            endStep();
            lineStart = true;
            continue;
        }
        const bool blank = c == ' ' || c == '\t' || c == '\r';
        // The skip stops before the newline, so the next pass still ends the step and sets
        // lineStart again.
        if (lineStart && c == '#') {
            while (i + 1 < script.size() && script[i + 1] != '\n') ++i;
            continue;
        }
        if (!blank) lineStart = false;
        if (c == ';') {
            endStep();
        } else if (blank) {
            endWord();
        } else if (c == '"') {
            // A quote right after bare characters marks the step as an error. The quote is
            // dropped, and reading goes on until the step ends at the next ';' or newline.
            if (inWord) {
                step.error = "a quote inside a word";
                continue;
            }
            inWord = true;
            bool closed = false;
            for (++i; i < script.size(); ++i) {
                if (script[i] == '\\' && i + 1 < script.size() && (script[i + 1] == '"' || script[i + 1] == '\\')) {
                    word += script[++i];
                } else if (script[i] == '"') {
                    closed = true;
                    break;
                } else {
                    word += script[i];
                }
            }
            // An unclosed quote runs to the end of the script. Every later ';' and newline goes
            // into this one word, and the single step carries the error.
            if (!closed) step.error = "a quoted text without its closing quote";
            // The closing quote ends the word at once, so a character straight after it starts a
            // new word.
            endWord();
        } else {
            inWord = true;
            word += c;
        }
    }
    // The last step needs no trailing ';' or newline.
    endStep();
    return steps;
}

// Only an optional leading '-' followed by digits is accepted, six characters at most. That keeps
// the value within -99999 to 999999, with no overflow. A '+', a blank or an empty text fails and
// leaves value untouched.
bool ParseInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    int v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    value = text[0] == '-' ? -v : v;
    return true;
}

// These names appear in DescribeDialog and in error messages. Both list kinds share "list" and
// both button kinds share "button", so the name alone does not tell them apart.
const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label: return "label";
        case ControlKind::GroupBox: return "group";
        case ControlKind::TextBox: return "text";
        case ControlKind::DropDownList:
        case ControlKind::ListBox: return "list";
        case ControlKind::CheckBox: return "check";
        case ControlKind::RadioButton: return "radio";
        case ControlKind::Button:
        case ControlKind::DefaultButton: return "button";
        case ControlKind::UpDown: return "updown";
        case ControlKind::Custom: return "custom";
    }
    // This is reached only for a value outside the named enumerators.
    return "label";
}

bool IsList(ControlKind kind) { return kind == ControlKind::DropDownList || kind == ControlKind::ListBox; }

// A text on one line: a line break as \n, a backslash as \\, and with
// `quote` a double quote as \".
std::string OneLine(const std::string& text, bool quote = false) {
    // A text is made safe for a one-line listing. With quote set, a line break and a double quote
    // become \n and \". A carriage return becomes \r, so each control in DescribeDialog stays on
    // exactly one line.
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            if (c == '\\' || (quote && c == '"')) out += '\\';
            out += c;
        }
    }
    return out;
}

std::string Escaped(const std::string& text) { return OneLine(text, true); }

// One line per control with an id, in increasing id order, the caption first.
std::string DescribeDialog(const Dialog& dialog) {
    // The caption is listed first, numbered 0, in the same form as a label line.
    std::string out = "0 label enabled - \"" + Escaped(dialog.Caption()) + "\"\n";
    std::vector<const ControlTemplate*> controls;
    for (const ControlTemplate& c : dialog.Template().controls)
        if (c.id != kNoId) controls.push_back(&c);
    // stable_sort keeps controls that share an id in their template order.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const ControlTemplate* a, const ControlTemplate* b) { return a->id < b->id; });
    for (const ControlTemplate* c : controls) {
        const ControlState& state = dialog.State(c->id);
        std::string value = "-";
        std::string text = state.text;
        // The value column holds 1 or 0 for check and radio boxes and the selected index for
        // lists. For a list, the text is the selected entry, or empty when the index is outside
        // the items, e.g. -1. Every other control has "-".
        if (c->kind == ControlKind::CheckBox || c->kind == ControlKind::RadioButton) {
            value = state.value ? "1" : "0";
        } else if (IsList(c->kind)) {
            value = std::to_string(state.value);
            text = state.value >= 0 && state.value < static_cast<int>(state.items.size()) ? state.items[state.value] : "";
        } else if (c->secret) {
            // A password is shown masked here too: one '*' per character.
            text.assign(std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }), '*');
        }
        // Example: control 12, a set check box that is enabled and marked, reads 12 check enabled
        // marked 1 followed by its quoted text.
        out += std::to_string(c->id) + " " + KindName(c->kind) + " " + (state.enabled ? "enabled" : "disabled") +
               (state.marked ? " marked" : "") + " " + value + " \"" + Escaped(text) + "\"\n";
    }
    return out;
}

// Writes the Template through the program's own save path. "-" is no file:
// a new template is saved only with -o.
bool SaveTemplate(TemplateStore& store, const std::string& path, std::string& error, int& code) {
    if (path == "-") {
        error = "a new template is saved only with -o OUT.ZMX";
        code = kExitUsage;
        return false;
    }
    // The warning is reported only after a successful write. error and code are filled in either
    // way, but callers read them only when false comes back.
    const WriteResult written = WriteTemplateFile(store, path, nullptr);
    if (written.ok) WriteOutcome(true, "", written.warning);
    error = written.error;
    code = kExitFile;
    return written.ok;
}

// Every message box gets its affirmative button: Ok for Ok and OkCancel, Yes for YesNo and
// YesNoCancel, Retry for RetryCancel.
MessageAnswer DefaultAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel: return MessageAnswer::Ok;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
        case MessageButtons::RetryCancel: return MessageAnswer::Retry;
    }
    return MessageAnswer::Ok;
}

// The user's part: runs the steps, plays the message boxes and file dialogs
// the rules raise, and runs each dialog a rule opens until the steps close it.
class ScriptedEditor : public DialogRunner, public PlatformServices {
public:
    // written_ starts as the serialised template as loaded, or as reset when new.
    // LeavesChangesUnwritten compares against it until a save step moves it.
    ScriptedEditor(TemplateStore& store, std::vector<Step> steps, std::string outPath)
        : store_(store), written_(SerialiseTemplate(store.tmpl)), steps_(std::move(steps)), outPath_(std::move(outPath)) {}

    // Opens the sheet and runs every step. False after a step failed.
    bool Run() {
        OpenSheet();
        RunSteps([] { return false; });
        Finish();
        // Only StepFails sets error_, so an empty error means no step failed.
        return error_.empty();
    }

    const std::string& Error() const { return error_; }
    int ErrorCode() const { return errorCode_; }
    bool ClosedWithOk() const { return closedWithOk_; }
    // The topmost dialog when the steps ran out.
    const std::string& FinalState() const { return finalState_; }

    // After Run: whether the steps changed the template in a way that is not
    // written: edits left in an open dialog or in the open sheet (as its OK
    // would apply them), or a template that differs from what was last
    // written, or will be at the end after an ok.
    bool LeavesChangesUnwritten() {
        // A dialog left open whose listing differs from its listing at opening counts as unwritten
        // at once.
        if (openDialogChanged_) return true;
        // After the sheet's ok, the template is saved at the end, so its present form is the
        // baseline. Otherwise the form last saved or loaded is.
        const std::vector<uint8_t> written = closedWithOk_ ? SerialiseTemplate(store_.tmpl) : written_;
        // The sheet's Ok is played on the live store, which is copied here and restored below.
        // quiet_ keeps any message box that Ok raises from printing.
        const TemplateStore kept = store_;
        if (sheet_) {
            quiet_ = true;
            sheet_->Ok();
        }
        const bool changed = SerialiseTemplate(store_.tmpl) != written;
        store_ = kept;
        return changed;
    }

    // A dialog that a rule opens runs nested inside the rule's call. The call returns only when
    // the dialog ends or the steps stop, whether by running out or by failing.
    int RunDialog(Dialog& dialog) override {
        dialog.Open();
        dialogs_.push_back(&dialog);
        // The listing at opening is kept so Finish can compare it with the listing when the steps
        // stop.
        openedAs_.push_back(DescribeDialog(dialog));
        RunSteps([&dialog] { return dialog.Ended(); });
        dialogs_.pop_back();
        openedAs_.pop_back();
        return dialog.Result();
    }

    MessageAnswer ShowMessageBox(const MessageRequest& request) override {
        // When printed, a message shows its text number and its text on one line, then gets its
        // default answer.
        if (!quiet_) std::printf("message %d: %s\n", request.textNumber, OneLine(request.text).c_str());
        return DefaultAnswer(request.buttons);
    }
    // Both file dialogs take the next answer queued by a file step.
    std::optional<std::string> OpenFileDialog(const FileDialogRequest&) override { return FileAnswer(); }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override { return FileAnswer(); }
    void ProgressOpen(const std::string&, const std::string&, int) override {}
    void ProgressSet(int) override {}
    void ProgressClose() override {}
    void CounterShow(long) override {}
    void CounterRemove() override {}
    void OpenInViewer(const std::string&) override {}

private:
    void OpenSheet() {
        // The sheet opens on its first page. Run opens it before any step, and an edit step
        // reopens it after ok or cancel.
        sheet_ = std::make_unique<EditorSheet>(context_, FormsAppliedHook{});
        page_ = 0;
        sheet_->ShowPage(0);
    }

    // Run calls this with a condition that never holds, and each nested RunDialog calls it with
    // its dialog's end. Because next_ is shared, a nested loop takes the steps after the one that
    // opened the dialog, and the outer loop resumes at the first step not taken.
    void RunSteps(const std::function<bool()>& until) {
        while (!stopped_ && !until()) {
            // Running out calls Finish, which sets stopped_. Every enclosing loop then returns
            // too, leaving all dialogs open as they are.
            if (next_ == steps_.size()) {
                Finish();
                return;
            }
            Execute(steps_[next_++]);
        }
    }

    // The steps ran out: what is open now is the final state.
    void Finish() {
        // After a failed step, stopped_ is already set, so no final state is recorded.
        if (stopped_) return;
        stopped_ = true;
        if (Dialog* dialog = Topmost()) finalState_ = DescribeDialog(*dialog);
        // The comparison covers every dialog still open, not just the topmost.
        for (size_t i = 0; i < dialogs_.size(); ++i)
            if (DescribeDialog(*dialogs_[i]) != openedAs_[i]) openDialogChanged_ = true;
    }

    void StepFails(const std::string& message, int code = kExitUsage) {
        // Only the first failure is kept. A later failure raised while the same step unwinds does
        // not replace it.
        if (!error_.empty()) return;
        error_ = "step " + std::to_string(current_) + ": " + message;
        errorCode_ = code;
        stopped_ = true;
    }

    Dialog* Topmost() {
        if (!dialogs_.empty()) return dialogs_.back();
        // With no dialog above it, the sheet's current page is the target. With no sheet, after ok
        // or cancel, there is none.
        return sheet_ ? &sheet_->PageDialog(page_) : nullptr;
    }

    // Answers are used in the order the file steps queued them. With none queued, the step fails
    // and the dialog is answered as if cancelled.
    std::optional<std::string> FileAnswer() {
        if (fileAnswers_.empty()) {
            StepFails("a file dialog opened with no answer: give it with a file step before");
            return std::nullopt;
        }
        std::optional<std::string> answer = fileAnswers_.front();
        fileAnswers_.erase(fileAnswers_.begin());
        return answer;
    }

    void Execute(const Step& step) {
        current_ = step.number;
        if (!step.error.empty()) return StepFails(step.error);
        // words is never empty here, since ParseScript keeps only steps that have words or an
        // error.
        const std::string& verb = step.words[0];
        const std::vector<std::string> args(step.words.begin() + 1, step.words.end());
        auto wantArgs = [&](size_t count, const char* usage) {
            if (args.size() == count) return true;
            StepFails(std::string("usage: ") + usage);
            return false;
        };
        if (verb == "file") {
            if (!wantArgs(1, "file PATH|cancel")) return;
            // A file step must come before the step that opens the dialog. cancel is queued as a
            // cancelled dialog.
            fileAnswers_.push_back(args[0] == "cancel" ? std::nullopt : std::optional<std::string>(args[0]));
            return;
        }
        if (verb == "save") {
            std::string error;
            int code = kExitOk;
            if (!wantArgs(0, "save")) return;
            if (!SaveTemplate(store_, outPath_, error, code)) return StepFails(error, code);
            // A save moves the baseline, so later checks count only changes made after it.
            written_ = SerialiseTemplate(store_.tmpl);
            return;
        }
        if (verb == "edit") {
            if (!wantArgs(0, "edit")) return;
            if (sheet_) return StepFails("the editor sheet is already open");
            return OpenSheet();
        }
        if (verb == "page" || verb == "ok" || verb == "cancel") {
            if (!sheet_) return StepFails("the editor sheet is not open");
            // page, ok and cancel act on the sheet itself and are refused while a dialog lies
            // above it.
            if (!dialogs_.empty()) return StepFails("a dialog is open above the sheet");
            if (verb == "page") {
                int n = 0;
                if (!wantArgs(1, "page N")) return;
                // Pages count from 1 in the script: page 1 is index 0.
                if (!ParseInt(args[0], n) || n < 1 || n > sheet_->PageCount())
                    return StepFails("there is no page " + args[0]);
                page_ = n - 1;
                sheet_->ShowPage(page_);
                return;
            }
            if (!wantArgs(0, verb == "ok" ? "ok" : "cancel")) return;
            if (verb == "ok") sheet_->Ok();
            else sheet_->Cancel();
            closedWithOk_ = verb == "ok";
            // With the sheet gone, Topmost gives no dialog until an edit step opens a new sheet.
            sheet_.reset();
            return;
        }
        Dialog* dialog = Topmost();
        // The verb is checked before the dialog, so a misspelt step reports as unknown, not as "no
        // dialog is open".
        if (verb != "type" && verb != "set" && verb != "key" && verb != "pick" && verb != "touch" &&
            verb != "click" && verb != "cell")
            return StepFails("unknown step " + verb);
        if (!dialog) return StepFails("no dialog is open");
        // cell finds its grid itself and takes no control number.
        if (verb == "cell") return Cell(*dialog, args);
        int id = 0;
        if (args.empty() || !ParseInt(args[0], id)) return StepFails(verb + " needs a control number");
        const ControlTemplate* control = dialog->Template().Find(id);
        if (!control) return StepFails("no control " + args[0] + " in " + dialog->Template().name);
        const ControlKind kind = control->kind;
        // Each verb fits certain kinds: type and set a text box; key a text box or custom control;
        // pick and touch a list; click a button, check box, radio button or text box. Labels and
        // group boxes take no verb.
        const bool fits = ((verb == "type" || verb == "set") && kind == ControlKind::TextBox) ||
                          (verb == "key" && (kind == ControlKind::TextBox || kind == ControlKind::Custom)) ||
                          ((verb == "pick" || verb == "touch") && IsList(kind)) ||
                          (verb == "click" && (kind == ControlKind::Button || kind == ControlKind::DefaultButton ||
                                               kind == ControlKind::CheckBox || kind == ControlKind::RadioButton ||
                                               kind == ControlKind::TextBox));
        if (!fits) return StepFails(verb + " does not fit control " + args[0] + ", a " + KindName(kind));
        if (!dialog->Enabled(id)) return StepFails("control " + args[0] + " is disabled");
        if (verb == "type" || verb == "set") {
            if (!wantArgs(2, verb == "type" ? "type ID TEXT" : "set ID TEXT")) return;
            return verb == "type" ? Type(*dialog, *control, args[1]) : Paste(*dialog, *control, args[1]);
        }
        if (verb == "key") {
            if (!wantArgs(2, "key ID bs")) return;
            return Key(*dialog, *control, args[1]);
        }
        if (verb == "pick") {
            int index = 0;
            if (!wantArgs(2, "pick ID INDEX")) return;
            const int count = static_cast<int>(dialog->State(id).items.size());
            // Example: a list with 3 entries takes pick 0 to 2. pick 3 fails, and the message
            // gives the count.
            if (!ParseInt(args[1], index) || index < 0 || index >= count)
                return StepFails("list " + args[0] + " has no entry " + args[1] + " (it has " + std::to_string(count) + ")");
            return dialog->UserSelects(id, index);
        }
        if (!wantArgs(1, verb == "touch" ? "touch ID" : "click ID")) return;
        // touch selects the entry already selected, so the list's selection handling runs without
        // changing the value.
        if (verb == "touch") return dialog->UserSelects(id, dialog->Value(id));
        dialog->UserClicks(id);
    }

    // Typing as the box's widget takes it: characters a digits-only box
    // refuses and those beyond its length are not typed.
    static bool Accepts(const ControlTemplate& box, const std::string& text) {
        if (box.digitsOnly)
            for (char c : text)
                if (c < '0' || c > '9') return false;
        // A maxLength of 0 sets no limit. The length is counted in the characters Utf8Characters
        // splits the text into, not in bytes.
        return box.maxLength == 0 || static_cast<int>(Utf8Characters(text).size()) <= box.maxLength;
    }

    static void Type(Dialog& dialog, const ControlTemplate& box, const std::string& text) {
        // Each character is tried against the box's present text, so a refused character is
        // skipped and later ones still go in. Typing 12a3 into a digits-only box gives 123.
        for (const std::string& character : Utf8Characters(text)) {
            // Typing stops once a rule reacting to an edit ends the dialog or disables the box.
            if (dialog.Ended() || !dialog.Enabled(box.id)) return;
            const std::string typed = dialog.Text(box.id) + character;
            if (Accepts(box, typed)) dialog.UserEditsText(box.id, typed);
        }
    }

    // As a paste into the widget: refused whole when a character does not
    // fit a digits-only box; beyond the box's length only the first
    // characters that fit are taken.
    static void Paste(Dialog& dialog, const ControlTemplate& box, const std::string& text) {
        // Example: with maxLength 4, pasting 123456 gives 1234. Pasting 12a into a digits-only box
        // changes nothing.
        const std::string fitting =
            box.maxLength > 0 ? Utf8Prefix(text, static_cast<size_t>(box.maxLength)) : text;
        if (Accepts(box, fitting)) dialog.UserEditsText(box.id, fitting);
    }

    void Key(Dialog& dialog, const ControlTemplate& control, const std::string& name) {
        if (control.kind == ControlKind::TextBox) {
            if (name != "bs") return StepFails("a text box takes only key bs");
            // In a text box, bs removes the last whole UTF-8 character, not the last byte.
            std::vector<std::string> characters = Utf8Characters(dialog.Text(control.id));
            if (characters.empty()) return;  // nothing to remove: the box does not change
            characters.pop_back();
            std::string text;
            for (const std::string& c : characters) text += c;
            return dialog.UserEditsText(control.id, text);
        }
        const struct {
            const char* name;
            DialogKey key;
        } keys[] = {{"bs", DialogKey::Backspace}, {"left", DialogKey::Left},   {"right", DialogKey::Right},
                    {"up", DialogKey::Up},        {"down", DialogKey::Down},   {"enter", DialogKey::Activate},
                    {"space", DialogKey::Activate}};
        for (const auto& k : keys)
            if (name == k.name) return dialog.UserPressesKey(control.id, k.key);
        StepFails("no key " + name + " (bs, left, right, up, down, enter, space)");
    }

    void Cell(Dialog& dialog, const std::vector<std::string>& args) {
        const ControlTemplate* grid = nullptr;
        for (const ControlTemplate& c : dialog.Template().controls)
            if (c.kind == ControlKind::Custom && c.text == kGridWidget) grid = &c;
        if (!grid) return StepFails("no grid in " + dialog.Template().name);
        int column = 0, row = 0;
        if (args.size() != 2 || !ParseInt(args[0], column) || !ParseInt(args[1], row))
            return StepFails("usage: cell COL ROW");
        const int columns = static_cast<int>(grid->columnHeadings.size());
        const int rows = static_cast<int>(grid->rowHeadings.size());
        // Besides 0 to count-1, -1 is accepted for either column or row and passed on unchanged.
        if (column < -1 || column >= columns || row < -1 || row >= rows)
            return StepFails("the grid has no cell " + args[0] + " " + args[1]);
        if (!dialog.Enabled(grid->id)) return StepFails("the grid is disabled");
        dialog.UserPicksCell(grid->id, column, row);
    }

    TemplateStore& store_;
    EditorMemory memory_;
    // context_ is initialised after store_ and memory_, which are declared above it. This object
    // serves as both its dialog runner and its platform.
    EditorContext context_{store_, *this, *this, memory_};
    // Null between an ok or cancel step and the next edit step.
    std::unique_ptr<EditorSheet> sheet_;
    int page_ = 0;
    std::vector<uint8_t> written_;      // the template as last written, or as loaded
    // The stack of nested open dialogs, the innermost last, kept in step with openedAs_.
    std::vector<Dialog*> dialogs_;
    std::vector<std::string> openedAs_;  // each open dialog as it opened
    bool openDialogChanged_ = false;     // a dialog left open differs from its opening
    bool quiet_ = false;                 // no message is printed
    // Queued by file steps and used first in first out. nullopt answers the dialog as cancelled.
    std::vector<std::optional<std::string>> fileAnswers_;
    std::vector<Step> steps_;
    // The index of the next step, shared by the outer loop and every nested one.
    size_t next_ = 0;
    // The number of the step being executed, used in failure messages.
    int current_ = 0;
    bool stopped_ = false;
    bool closedWithOk_ = false;
    std::string outPath_;
    std::string error_;
    int errorCode_ = kExitOk;
    std::string finalState_;
};

}  // namespace

int EditCommand(const CommandLine& line) {
    const std::string& path = line.Operand(0);
    // Exactly one of --script and --script-file must be given.
    if (line.Has("--script") == line.Has("--script-file"))
        return line.UsageError("edit needs either --script or --script-file");
    std::string script = line.Value("--script");
    const std::string scriptFile = line.Value("--script-file");
    if (int error = 0; !scriptFile.empty() && !ReadRegularFile(scriptFile, std::string::npos, script, error))
        return Fail(kExitFile, DescribeFileError(scriptFile, error));
    const std::string outPath = line.Value("-o");
    const bool printState = line.Has("--state");

    TemplateStore store;
    // The operand "-" starts from a new template. With no -o, out is then "-", and any ok or save
    // step fails in SaveTemplate.
    if (path == "-") ResetNewTemplate(store.tmpl);
    else if (const int code = LoadTemplateForCommand(store, path)) return code;

    // Without -o, the template is written back to the file it was loaded from.
    const std::string out = outPath.empty() ? path : outPath;
    ScriptedEditor editor(store, ParseScript(script), out);
    if (!editor.Run()) {
        // stdout is flushed first, so the messages the steps printed come before the error.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", editor.Error().c_str());
        return editor.ErrorCode();
    }
    // The state is printed before the final save, so it shows the dialogs as the steps left them.
    if (printState) std::fputs(editor.FinalState().c_str(), stdout);
    std::string error;
    int code = kExitOk;
    // A sheet closed with ok is written once here, after every step has run.
    if (editor.ClosedWithOk() && !SaveTemplate(store, out, error, code)) return Fail(code, error);
    // An inspection with --state changes nothing on purpose; else changes
    // that no ok or save wrote are most likely a forgotten last step.
    if (!printState && editor.LeavesChangesUnwritten())
        return Fail(kExitUsage, "the script changed the template but ends without ok or save: the changes are not written");
    return kExitOk;
}

}  // namespace zemlix
