/*
 * SimBench wires a SetClock and a RecordingHost into a SimRuntime and leaves it on the main menu.
 * Its helpers then edit template records in place and feed key codes and clock ticks to that
 * runtime.
 */
#pragma once
// A simulated terminal on a fresh Template, a settable clock and a host that
// records what the runtime asked for.
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Cp1250.h"
#include "model/ReaderSettings.h"
#include "model/Template.h"
#include "model/TextField.h"
#include "simulator/FormEntry.h"
#include "simulator/SimRuntime.h"

namespace zemlix {

// Now returns whatever now holds and counts each call in reads. NowMs is fixed at 0, and SleepMs
// returns at once, so time moves only when a test changes now.
class SetClock : public Clock {
public:
    LocalTime now{2004, 3, 5, 8, 9, 10, 5};
    int reads = 0;
    uint64_t NowMs() override { return 0; }
    LocalTime Now() override {
        ++reads;
        return now;
    }
    void SleepMs(uint32_t) override {}
};

// Stores each host request so tests can inspect it: warnings as caption and text pairs, posted
// commands in order, and a count of pointer releases.
class RecordingHost : public SimHost {
public:
    std::vector<std::pair<int, int>> warnings;
    std::vector<int> commands;
    int releases = 0;
    void ShowWarning(int caption, int text) override { warnings.emplace_back(caption, text); }
    void PostCommand(int command) override { commands.push_back(command); }
    void ReleasePointer() override { ++releases; }
};

struct SimBench {
    Template tmpl{};
    SetClock clock;
    RecordingHost host;
    // rt is declared after tmpl, clock and host because members are built in declaration order and
    // the runtime is given those three objects.
    SimRuntime rt{tmpl, host, clock};

    SimBench() {
        ResetNewTemplate(tmpl);
        // This shows the main menu with a WholeDisplay redraw, so tests that check redraws empty
        // the queue first.
        ShowMainMenu(rt, RedrawArea::WholeDisplay);
    }

    // Form and menu numbers are 1-based, matching the targets that the runtime uses.
    FormRecord& Form(int n) { return tmpl.forms[n - 1]; }
    MenuRecord& Menu(int n) { return tmpl.menus[n - 1]; }

    // Row r (0-based) of form n: type, prompt (UTF-8) and maximum length.
    void Row(int n, int r, int type, const char* prompt = "", int maxLen = 50) {
        FormRecord& f = Form(n);
        f.rowType[r] = static_cast<uint8_t>(type);
        SetTextFieldUtf8(f.rowPrompt[r], sizeof f.rowPrompt[r], prompt);
        f.rowMaxLen[r] = static_cast<uint8_t>(maxLen);
    }

    void Item(int menu, int i, const char* name, int target) {
        MenuRecord& m = Menu(menu);
        SetTextFieldUtf8(m.itemName[i], sizeof m.itemName[i], name);
        m.itemTarget[i] = static_cast<uint8_t>(target);
    }

    void Keys(std::initializer_list<int> codes) {
        for (int code : codes) PressFaceKey(rt, code);
    }
    void Type(const std::string& digits) {
        // The digits 1 to 9 are passed as their own key codes, while '0', '.' and '-' map to the
        // named keys.
        for (char c : digits) PressFaceKey(rt, c == '0' ? kKey0 : c == '.' ? kKeyPoint : c == '-' ? kKeyMinus : c - '0');
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) ClockTick(rt);
    }

    std::string Line(int i) const { return Cp1250ToUtf8(rt.display.lines[i]); }
    std::string Value(int row) const { return rt.rows[row].value; }
    // This is meaningful only while currentTarget names a form, because it is used as a 1-based
    // form index.
    int CurrentRow() const { return tmpl.forms[rt.currentTarget - 1].currentRow; }
};

}  // namespace zemlix
