/*
 * Runs the simulated terminal's screens. PressKey commits any pending multi-tap letter, then
 * dispatches the key code by screenState to the main screen, the transfer screen, the utility or
 * settings list, a template menu or the form screen. Each Show function rewrites the display
 * lines, sets the screen state, pitch, alpha mode and currentTarget, and queues a redraw. Menu
 * choices and Esc go through FollowTarget and FollowEscTarget, which decode a NavTarget into a
 * form, a menu or the main screen. ClockTick advances the clock phase, refreshes the main screen's
 * status line and calls MultiTapStep.
 */
#include "simulator/SimRuntime.h"

#include <cstdio>
#include <utility>

#include "base/Cp1250.h"
#include "model/TextField.h"
#include "simulator/FormEntry.h"

namespace zemlix {

namespace {

template <size_t N>
std::string Entry(const uint8_t (&slot)[N]) {
    // N comes from the slot's array type, so the whole fixed-size slot is handed to
    // TextFieldBytes.
    return TextFieldBytes(slot, N);
}

// The cursor shows on the form screen only.
void SetScreen(SimRuntime& rt, int state, int widePitch) {
    rt.screenState = state;
    // The main and transfer screens pass 1 (17-pixel pitch); the lists and menus pass 0.
    rt.display.widePitch = widePitch;
    rt.display.cursorShown = state == kScreenForm;
}

// The indicator follows the mode; the list screens switch it off.
void SetAlphaMode(SimRuntime& rt, bool on) {
    rt.alphaMode = on;
    rt.display.alphaShown = on;
}

void ShowTransferScreen(SimRuntime& rt) {
    ClearLines(rt.display);
    for (int i = 0; i < 4; ++i) rt.display.lines[i] = Entry(rt.tmpl.prompts.connectMessages[i]);
    SetScreen(rt, kScreenTransfer, 1);
    rt.currentTarget = 0;
    SetAlphaMode(rt, false);
    RequestRedraw(rt.display, RedrawArea::WholeDisplay);
}

void ShowUtilityList(SimRuntime& rt) {
    ClearLines(rt.display);
    // utilityEntryCount is 7 or 8, so the eighth entry shows only after FormPageApplied found a
    // lookup configured.
    for (int i = 0; i < rt.utilityEntryCount && i < 8; ++i)
        rt.display.lines[i] = Entry(rt.tmpl.prompts.utilityMenu[i]);
    SetScreen(rt, kScreenUtility, 0);
    rt.currentTarget = 0;
    SetAlphaMode(rt, false);
    RequestRedraw(rt.display, RedrawArea::WholeDisplay);
}

void ShowSettingsList(SimRuntime& rt) {
    ClearLines(rt.display);
    for (int i = 0; i < 8; ++i) rt.display.lines[i] = Entry(rt.tmpl.prompts.settingsMenu[i]);
    SetScreen(rt, kScreenSettings, 0);
    rt.currentTarget = 0;
    SetAlphaMode(rt, false);
    RequestRedraw(rt.display, RedrawArea::WholeDisplay);
}

void MainScreenKey(SimRuntime& rt, int code) {
    int& s = rt.display.selectedLine;
    switch (code) {
    case kKeyUp:
        // Up and Down wrap over the three main lines, and only the area above the status strip is
        // redrawn.
        s = s <= 1 ? 3 : s - 1;
        ShowMainMenu(rt, RedrawArea::MainWithoutStatus);
        return;
    case kKeyDown:
        s = s >= 3 ? 1 : s + 1;
        ShowMainMenu(rt, RedrawArea::MainWithoutStatus);
        return;
    case kKeyEnterLeft:
    case kKeyEnterRight:
        // The selected line number is passed on as the key code, so Enter does what that line's
        // digit key does when kKey1..kKey3 are 1..3.
        if (s >= 1 && s <= 3) MainScreenKey(rt, s);
        return;
    case kKey1: StartCollection(rt); return;
    case kKey2:
        // The transfer screen shows no highlight; the utility list opens on its first entry.
        s = 0;
        ShowTransferScreen(rt);
        return;
    case kKey3:
        s = 1;
        ShowUtilityList(rt);
        return;
    default: return;
    }
}

void UtilityListKey(SimRuntime& rt, int code) {
    int& s = rt.display.selectedLine;
    int n = rt.utilityEntryCount;
    switch (code) {
    case kKey1:
        s = 2;
        ShowSettingsList(rt);
        return;
    case kKeyUp:
        s = s <= 1 ? n : s - 1;
        ShowUtilityList(rt);
        return;
    case kKeyDown:
        s = s >= n ? 1 : s + 1;
        ShowUtilityList(rt);
        return;
    case kKeyEsc:
        s = 3;
        ShowMainMenu(rt, RedrawArea::WholeDisplay);
        return;
    case kKeyEnterLeft:
    case kKeyEnterRight:
        // Only the first entry reacts to Enter, acting as key 1; the others ignore it.
        if (s == 1) UtilityListKey(rt, kKey1);
        return;
    default: return;
    }
}

void SettingsListKey(SimRuntime& rt, int code) {
    int& s = rt.display.selectedLine;
    if ((code >= kKey1 && code <= kKey7) || code == kKeyEsc || code == kKeyEnterLeft ||
        code == kKeyEnterRight) {
        s = 1;
        ShowUtilityList(rt);
    } else if (code == kKeyUp) {
        s = s <= 2 ? 8 : s - 1;
        ShowSettingsList(rt);
    } else if (code == kKeyDown) {
        s = s >= 8 ? 2 : s + 1;
        ShowSettingsList(rt);
    }
}

void MenuKey(SimRuntime& rt, int code) {
    // currentTarget holds the target ShowMenu stored, which DecodeNavTarget turns back into the
    // menu's number.
    const int shown = DecodeNavTarget(static_cast<uint8_t>(rt.currentTarget)).number;
    MenuRecord& menu = rt.tmpl.menus[shown - 1];
    int q = menu.cursorItem;
    int item = -1;
    // Keys 1..9 take item index code - 1 and key 0 the tenth item; a digit past itemCount does
    // nothing.
    if (code >= kKey1 && code <= kKey9) item = code - 1;
    if (code == kKey0) item = 9;
    if (item >= 0) {
        if (item < menu.itemCount) {
            // Because the choice is stored first, a later ShowMenu of this menu, such as an Esc
            // target, highlights it again.
            menu.cursorItem = static_cast<uint8_t>(item);
            FollowTarget(rt, menu.itemTarget[item]);
        }
        return;
    }
    switch (code) {
    case kKeyUp:
        if (q >= 1) {
            menu.cursorItem = static_cast<uint8_t>(q - 1);
            ShowMenu(rt, shown);
        }
        return;
    case kKeyDown: {
        // Down stops at the last shown item, which is index 7 at most because eight items fit;
        // neither arrow wraps.
        int last = (menu.itemCount < 8 ? menu.itemCount : 8) - 1;
        if (q < last) {
            menu.cursorItem = static_cast<uint8_t>(q + 1);
            ShowMenu(rt, shown);
        }
        return;
    }
    case kKeyEsc: FollowEscTarget(rt, menu.escTarget); return;
    case kKeyEnterLeft:
    case kKeyEnterRight: FollowTarget(rt, menu.itemTarget[q]); return;
    default: return;
    }
}

void MainScreenFromTarget(SimRuntime& rt) {
    rt.display.selectedLine = 1;
    ShowMainMenu(rt, RedrawArea::WholeDisplay);
}

}  // namespace

void ShowMainMenu(SimRuntime& rt, RedrawArea area) {
    ClearLines(rt.display);
    for (int i = 0; i < 4; ++i) rt.display.lines[i] = Entry(rt.tmpl.prompts.mainMenu[i]);
    SetScreen(rt, kScreenMain, 1);
    rt.currentTarget = 0;
    SetAlphaMode(rt, false);
    RequestRedraw(rt.display, area);
}

void FormPageApplied(SimRuntime& rt) {
    // The entry count is fixed at apply time. The synthetic key then goes through PressKey, so a
    // pending multi-tap letter is committed before the main screen returns.
    rt.utilityEntryCount = LookupConfigured(rt.tmpl.lookups) ? 8 : 7;
    PressKey(rt, kKeyFormPageApplied);
}

void StartCollection(SimRuntime& rt) {
    PrepareForSimulation(rt.tmpl);
    // With startTarget 0, collection starts at form 1 if that form has an input row; any other
    // value starts at menu 1 if that menu has items.
    if (rt.tmpl.terminalSettings.startTarget == 0) {
        if (rt.tmpl.forms[0].lastInputRow != 0) {
            EnterForm(rt, 1);
            return;
        }
    } else if (rt.tmpl.menus[0].itemCount != 0) {
        EnterMenu(rt, 1);
        return;
    }
    // When nothing can run, the code shows the warning, queues a New command and releases the
    // pointer the message box took.
    rt.host.ShowWarning(kTextNoRunnableTemplate, kTextChooseTemplate);
    rt.host.PostCommand(kCmdNew);
    rt.host.ReleasePointer();
}

void ShowMenu(SimRuntime& rt, int m) {
    MenuRecord& menu = rt.tmpl.menus[m - 1];
    // The position is kept in the record and can come from a file; an item
    // beyond the ten would point outside the record.
    if (menu.cursorItem >= kMenuItems) menu.cursorItem = 0;
    SetScreen(rt, kScreenMenu, 0);
    rt.currentTarget = m + 10;
    int n = menu.itemCount < 8 ? menu.itemCount : 8;
    ClearLines(rt.display);
    int first = menu.titleOn ? 1 : 0;
    if (menu.titleOn) rt.display.lines[0] = Entry(menu.title);
    for (int i = 0; i < n && first + i < kDisplayLines; ++i)
        rt.display.lines[first + i] = Entry(menu.itemName[i]);
    rt.display.selectedLine = menu.cursorItem + 1 + first;
    RequestRedraw(rt.display, RedrawArea::WholeDisplay);
}

void EnterMenu(SimRuntime& rt, int m) {
    // Entering a menu starts on its first item; ShowMenu on its own keeps the stored position.
    rt.tmpl.menus[m - 1].cursorItem = 0;
    rt.tmpl.menus[m - 1].runtime = 0;
    ShowMenu(rt, m);
}

void FollowTarget(SimRuntime& rt, int target) {
    const NavDestination to = DecodeNavTarget(static_cast<uint8_t>(target));
    if (to.kind == NavDestination::Kind::Form)
        EnterForm(rt, to.number);
    else if (to.kind == NavDestination::Kind::Menu)
        EnterMenu(rt, to.number);
    else
        MainScreenFromTarget(rt);  // the main menu, and codes no editor writes
}

// This differs from FollowTarget only for menus: Esc shows a menu at its stored position instead
// of resetting it.
void FollowEscTarget(SimRuntime& rt, int target) {
    const NavDestination to = DecodeNavTarget(static_cast<uint8_t>(target));
    if (to.kind == NavDestination::Kind::Form)
        EnterForm(rt, to.number);
    else if (to.kind == NavDestination::Kind::Menu)
        ShowMenu(rt, to.number);
    else
        MainScreenFromTarget(rt);
}

void PressKey(SimRuntime& rt, int code) {
    // A different key commits the waiting multi-tap letter before that key is handled; repeating
    // the same key leaves the letter waiting.
    if (rt.tapPending && code != rt.previousKey) EnterPendingChar(rt);
    rt.previousKey = code;
    if (code == kKeyFormPageApplied) {
        MainScreenFromTarget(rt);
        return;
    }
    // previousKey is recorded even for codes outside the face's keys, and those codes are then
    // ignored.
    if (code < 1 || code > kFaceKeyCount) return;
    switch (rt.screenState) {
    case kScreenMain: MainScreenKey(rt, code); return;
    case kScreenTransfer:
        if (code == kKeyEsc) {
            rt.display.selectedLine = 2;
            ShowMainMenu(rt, RedrawArea::WholeDisplay);
        }
        return;
    case kScreenUtility: UtilityListKey(rt, code); return;
    case kScreenSettings: SettingsListKey(rt, code); return;
    case kScreenMenu: MenuKey(rt, code); return;
    case kScreenForm:
        if (code == kKeyDown) return;
        if (code == kKeyEsc) {
            // On the form screen currentTarget is the form number 1..10, so it indexes forms
            // directly.
            FollowEscTarget(rt, rt.tmpl.forms[rt.currentTarget - 1].escTarget);
            return;
        }
        FormKey(rt, code);
        return;
    // Any key dismisses the entry error and shows the form again.
    case kScreenEntryError: ShowForm(rt); return;
    default: return;
    }
}

bool PressFaceKey(SimRuntime& rt, int code) {
    // On the form screen the alpha flip happens before PressKey, so the key is handled with the
    // new mode.
    bool flip = (code == kKeyAlpha || code == kKeyEsc) && rt.screenState == kScreenForm;
    if (flip) {
        SetAlphaMode(rt, !rt.alphaMode);
        RequestRedraw(rt.display, RedrawArea::AlphaIndicator);
    }
    PressKey(rt, code);
    return flip;
}

std::string StatusLineText(const LocalTime& now, int clockPhase, long recordCounter,
                           bool separateDataFiles) {
    static const char* const kMonths[12] = {"led", "úno", "bře", "dub", "kvě", "čer",
                                            "čec", "srp", "zář", "říj", "lis", "pro"};
    std::string text = now.month >= 1 && now.month <= 12 ? Utf8ToCp1250(kMonths[now.month - 1]) : "???";
    char buf[32];
    // The colon shows in phases 0..4 and a space in phases 5..9: day 3 at 9:05 reads 03 09:05 or
    // 03 09 05.
    std::snprintf(buf, sizeof buf, clockPhase < 5 ? "%02d %02d:%02d " : "%02d %02d %02d ", now.day,
                  now.hour, now.minute);
    text += buf;
    if (!separateDataFiles) {
        // Only the last four digits show, zero-padded: 12345 gives 2345 and 7 gives 0007.
        std::snprintf(buf, sizeof buf, "%04ld", recordCounter % 10000);
        text += buf;
    }
    return text;
}

void ClockTick(SimRuntime& rt) {
    // The phase steps on every screen, but the status line is built only on the main screen.
    rt.display.clockPhase = (rt.display.clockPhase + 1) % 10;
    if (rt.screenState == kScreenMain) {
        // Only a changed text is drawn again: the colon blinks twice a
        // second, so the other eight ticks leave the screen alone.
        std::string text = StatusLineText(rt.clock.Now(), rt.display.clockPhase, rt.recordCounter,
                                          rt.tmpl.terminalSettings.separateDataFiles != 0);
        // The status line is also drawn when a whole-display redraw cleared statusShown, because
        // that redraw painted over the strip.
        if (!rt.display.statusShown || text != rt.display.statusLine) {
            rt.display.statusLine = std::move(text);
            rt.display.statusShown = true;
            RequestRedraw(rt.display, RedrawArea::StatusLine);
        }
    }
    MultiTapStep(rt);
}

}  // namespace zemlix
