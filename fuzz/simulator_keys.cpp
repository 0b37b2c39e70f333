// A template whose records hold any bytes, as a file can, run with any keys
// and ticks: the simulated terminal must neither fault nor let its display
// or entries grow without bound.
//
// Input: byte 0 is the number of patches; each patch is three bytes (offset
// high, offset low, value) written into a small working template; every
// byte after the patches is one step: 0..20 a key, 21 the form-page apply,
// anything else a clock tick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/ReaderSettings.h"
#include "model/Template.h"
#include "model/TextField.h"
#include "simulator/SimRuntime.h"

namespace {

class StillClock : public zemlix::Clock {
public:
    uint64_t NowMs() override { return 0; }
    zemlix::LocalTime Now() override { return zemlix::LocalTime{2026, 12, 13, 10, 20, 30, 0}; }
    void SleepMs(uint32_t) override {}
};

class QuietHost : public zemlix::SimHost {
public:
    void ShowWarning(int, int) override {}
    void PostCommand(int) override {}
    void ReleasePointer() override {}
};

// Menu 1 leads to forms 1 to 3, which hold rows of every type, so that the
// patches start from a template that runs.
void BuildBase(zemlix::Template& t) {
    using namespace zemlix;
    ResetNewTemplate(t);
    t.terminalSettings.startTarget = 1;
    for (int i = 0; i < 3; ++i) {
        SetTextField(t.menus[0].itemName[i], 21, "Item");
        t.menus[0].itemTarget[i] = static_cast<uint8_t>(i + 1);
    }
    for (int f = 0; f < 3; ++f) {
        FormRecord& form = t.forms[f];
        for (int r = 0; r < kFormRows; ++r) {
            form.rowType[r] = static_cast<uint8_t>((r * 3 + f * 5) % 13);
            SetTextField(form.rowPrompt[r], 21, "P:");
            form.rowMaxLen[r] = static_cast<uint8_t>(5 + r * 6);
            form.rowInputMark[r] = '_';
        }
        form.recordAction = 3;
        form.stampPlacement = static_cast<uint8_t>(f);
        form.escTarget = 11;
        form.nextTarget = static_cast<uint8_t>(f + 2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zemlix;
    static Template base = [] {
        Template t{};
        BuildBase(t);
        return t;
    }();
    if (size == 0) return 0;
    static Template t;
    t = base;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&t);
    size_t patches = data[0];
    size_t at = 1;
    for (size_t p = 0; p < patches && at + 3 <= size; ++p, at += 3) {
        size_t offset = ((static_cast<size_t>(data[at]) << 8) | data[at + 1]) % sizeof(Template);
        bytes[offset] = data[at + 2];
    }

    StillClock clock;
    QuietHost host;
    SimRuntime rt(t, host, clock);
    ShowMainMenu(rt, RedrawArea::WholeDisplay);
    for (; at < size; ++at) {
        uint8_t step = data[at];
        if (step <= 20)
            PressFaceKey(rt, step);
        else if (step == 21)
            FormPageApplied(rt);
        else
            ClockTick(rt);
        TakeRedrawRequests(rt.display);
        for (const std::string& line : rt.display.lines)
            if (line.size() > 512) std::abort();
        for (const RowEntry& e : rt.rows)
            if (e.value.size() > kMaxValueLength) std::abort();
        (void)DisplayDrawing(rt.display);
    }
    return 0;
}
