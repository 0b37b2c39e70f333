#pragma once
// The simulated terminal's application: runs the Template from the
// terminal's own main screen through its menus and forms, one key code at a
// time, and writes what the terminal would show into a SimDisplay.
//
// How the desktop drives it:
//   - at start-up: ShowMainMenu(rt, RedrawArea::WholeDisplay);
//   - a left click on a key: PressFaceKey(rt, HitTestKey(x, y).code) (it
//     includes the face's alpha-mode flip on the form screen);
//   - every 100 ms: ClockTick(rt);
//   - after each of these: paint DisplayDrawing(rt.display) and act on
//     TakeRedrawRequests(rt.display);
//   - New and Open set recordCounter to 0; applying the editor's form page
//     calls FormPageApplied(rt).
// The runtime reads no files and keeps no state outside this object, except
// the runtime positions the terminal keeps inside the records (cursorItem of
// menus, currentRow of forms).
#include <array>
#include <string>

#include "base/Commands.h"
#include "model/Template.h"
#include "base/Clock.h"
#include "simulator/FaceKeys.h"
#include "simulator/SimDisplay.h"

namespace zemlix {

// What the runtime asks of the program around it.
class SimHost {
public:
    virtual ~SimHost() = default;
    // A warning message box whose caption and text are numbered user texts.
    virtual void ShowWarning(int captionText, int messageText) = 0;
    // Runs a main-window command (kCmdNew) once the current key press is done.
    virtual void PostCommand(int command) = 0;
    // The key press ends here: the face drops its key-held state and the
    // mouse capture (a message box has taken the pointer).
    virtual void ReleasePointer() = 0;
};

enum ScreenState : int {
    kScreenMain = 10,
    kScreenMenu = 100,
    kScreenForm = 110,
    kScreenUtility = 200,
    kScreenSettings = 300,
    kScreenTransfer = 500,
    kScreenEntryError = 999,
};

constexpr int kTextNoRunnableTemplate = 11004;  // "Chybí spustitelná šablona!"
constexpr int kTextChooseTemplate = 11102;      // "Prosím vyberte si šablonu! "

// Entry state of one row of the current form.
struct RowEntry {
    std::string value;      // Windows-1250 bytes, at most kMaxValueLength
    int valueColumn = 0;    // display column where the value starts
    int inputColumn = 0;    // column of the next character; may run past the line
    int scrollCount = 0;
    bool signShown = false; // an auto(+/-) row showing its sign column
};

constexpr size_t kMaxValueLength = 160;

struct SimRuntime {
    SimRuntime(Template& tmpl, SimHost& host, Clock& clock) : tmpl(tmpl), host(host), clock(clock) {}

    Template& tmpl;
    SimHost& host;
    Clock& clock;

    SimDisplay display;
    int screenState = kScreenMain;
    int currentTarget = 0;        // NavTarget of the form (1..10) or menu (11..20) shown, else 0
    int utilityEntryCount = 7;    // 8 when the first lookup file was configured at the last form-page apply
    bool alphaMode = false;
    int previousKey = 0;

    // Multi-tap: a letter typed in alpha mode waits on the cursor until the
    // key changes or 0.6 s pass.
    bool tapPending = false;
    char pendingChar = 0;
    int tapPhase = 0;
    int tapTicks = 0;

    long recordCounter = 0;       // forms completed since New or Open; New and Open set it to 0
    std::string lastRecord;       // the record the last "poslat dál" form composed

    std::array<RowEntry, 8> rows; // entries of the current form
};

// One key code: 1..20 from the face, 51 when the form page was applied.
void PressKey(SimRuntime& rt, int code);

// What a click on face key `code` does in the runtime: on the form screen
// keys 10 and 17 first flip alphaMode; then PressKey. Returns whether the
// alpha indicator changed.
bool PressFaceKey(SimRuntime& rt, int code);

// The 100 ms timer: clock phase, the main screen's status line, the
// multi-tap timeout.
void ClockTick(SimRuntime& rt);

// The terminal's main screen; selectedLine stays as the caller left it.
// `area` is RedrawArea::WholeDisplay or RedrawArea::MainWithoutStatus.
void ShowMainMenu(SimRuntime& rt, RedrawArea area);

// The editor's form page was applied: the utility list offers the lookup
// upload entry when the first lookup file is configured now; then the
// runtime returns to the main screen with line 1 selected.
void FormPageApplied(SimRuntime& rt);

// Data collection from the start target of the terminal settings.
void StartCollection(SimRuntime& rt);

// Menus (m = 1..10).
void ShowMenu(SimRuntime& rt, int menu);
void EnterMenu(SimRuntime& rt, int menu);

// Follows a NavTarget after a menu choice or a completed form, and after Esc.
void FollowTarget(SimRuntime& rt, int target);
void FollowEscTarget(SimRuntime& rt, int target);

// The status line the clock shows at local time `now` (Windows-1250 bytes).
std::string StatusLineText(const LocalTime& now, int clockPhase, long recordCounter,
                           bool separateDataFiles);

}  // namespace zemlix
