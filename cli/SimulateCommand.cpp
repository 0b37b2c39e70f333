// simulate: runs a template on the simulated terminal from a script of key
// names and prints the display as the terminal shows it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "base/Cp1250.h"
#include "model/ReaderSettings.h"
#include "model/TemplateFile.h"
#include "base/MessageText.h"
#include "simulator/SimRuntime.h"

namespace zemlix {

namespace {


// Local time that moves only with the script's ticks, from a fixed start.
class ScriptClock : public Clock {
public:
    explicit ScriptClock(time_t start) : start_(start) {}
    // Milliseconds since start_. The value moves only when SleepMs is called.
    uint64_t NowMs() override { return elapsedMs_; }
    LocalTime Now() override {
        // Elapsed time counts in whole seconds only. For example, 1500 ms adds 1 second and 999 ms
        // adds none.
        time_t t = start_ + static_cast<time_t>(elapsedMs_ / 1000);
        std::tm tm{};
        // gmtime_r pairs with the timegm in SecondsOf. Both work in UTC, so no zone or
        // daylight-saving shift enters the shown time.
        gmtime_r(&t, &tm);
        // struct tm counts years from 1900 and months from 0, so both are shifted back to calendar
        // numbers.
        return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                         tm.tm_min,         tm.tm_sec,     tm.tm_wday};
    }
    void SleepMs(uint32_t ms) override { elapsedMs_ += ms; }

private:
    time_t start_;
    uint64_t elapsedMs_ = 0;
};

// Calendar fields as seconds on a time line without time zones, so ticks
// roll minutes, days and months over exactly.
time_t SecondsOf(const LocalTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // timegm normalises out-of-range fields instead of failing, which is why ParseAt converts the
    // result back and compares.
    return timegm(&tm);
}

bool ParseAt(const std::string& text, time_t& out) {
    LocalTime t;
    char tail = 0;
    // Exactly six conversions are accepted. Any character after the seconds fills tail, which
    // makes the count 7, so the text is rejected.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second, &tail) != 6)
        return false;
    out = SecondsOf(t);
    // A date that does not exist (30 February, hour 24) comes back changed.
    std::tm check{};
    gmtime_r(&out, &check);
    // All six fields must match. For example, an hour of 24 comes back as 0 on the next day, and
    // the comparison fails.
    return check.tm_year + 1900 == t.year && check.tm_mon + 1 == t.month && check.tm_mday == t.day &&
           check.tm_hour == t.hour && check.tm_min == t.minute && check.tm_sec == t.second;
}

// The messages and commands the runtime raises, printed where they occur.
class PrintingHost : public SimHost {
public:
    void ShowWarning(int captionText, int messageText) override {
        std::printf("message: %s | %s\n", MessageText(captionText), MessageText(messageText));
    }
    void PostCommand(int command) override {
        // kCmdNew is printed with an explanatory note. Any other command is printed as its bare
        // number.
        std::printf("command: %d%s\n", command, command == kCmdNew ? " (New: the desktop program starts a new template)" : "");
    }
    // Left empty, because the command line holds no pointer to release.
    void ReleasePointer() override {}
};

// One script token: either a face key, or a number of ticks when key is 0.
struct Step {
    std::string token;
    int key = 0;    // face key code, or 0 for ticks
    int ticks = 0;
};

// Named keys are matched first, then "tick" as a single tick. "tick*N" requires one to six digits
// after the prefix, which keeps atoi within int range. "tick*" and "tick*0" are both refused.
bool ParseToken(const std::string& token, Step& step) {
    static const struct {
        const char* name;
        int key;
    } kNames[] = {
        {"1", kKey1}, {"2", kKey2}, {"3", kKey3}, {"4", kKey4}, {"5", kKey5}, {"6", kKey6},
        {"7", kKey7}, {"8", kKey8}, {"9", kKey9}, {"0", kKey0}, {"alpha", kKeyAlpha},
        {"power", kKeyPower}, {"minus", kKeyMinus}, {"up", kKeyUp}, {"down", kKeyDown},
        {"point", kKeyPoint}, {"esc", kKeyEsc}, {"bs", kKeyBackspace},
        {"enter", kKeyEnterLeft}, {"enter2", kKeyEnterRight},
    };
    step.token = token;
    for (const auto& n : kNames) {
        if (token == n.name) {
            step.key = n.key;
            return true;
        }
    }
    if (token == "tick") {
        step.ticks = 1;
        return true;
    }
    if (token.rfind("tick*", 0) == 0 && token.size() > 5 && token.size() <= 11 &&
        token.find_first_not_of("0123456789", 5) == std::string::npos) {
        step.ticks = std::atoi(token.c_str() + 5);
        return step.ticks > 0;
    }
    return false;
}

std::string ScreenName(const SimRuntime& rt) {
    switch (rt.screenState) {
    case kScreenMain: return "main";
    // Menu targets are offset by 10. For example, a target of 12 prints as "menu 2".
    case kScreenMenu: return "menu " + std::to_string(rt.currentTarget - 10);
    case kScreenForm: return "form " + std::to_string(rt.currentTarget);
    case kScreenUtility: return "utility list";
    case kScreenSettings: return "settings list";
    case kScreenTransfer: return "transfer";
    case kScreenEntryError: return "entry error on form " + std::to_string(rt.currentTarget);
    }
    // Reached only for a screen state outside the switch.
    return "unknown";
}

// The display as text: the 16 cells between bars, anything a line holds
// beyond them after the right bar, the selected line marked with '>'.
void PrintState(SimRuntime& rt) {
    const SimDisplay& d = rt.display;
    std::printf("screen: %s (%d)\n", ScreenName(rt).c_str(), rt.screenState);
    std::printf("  +----------------+\n");
    for (int i = 0; i < kDisplayLines; ++i) {
        const std::string& line = d.lines[i];
        // Cells are cut or blank-padded to kDisplayColumns, so the bars always line up.
        std::string cells = line.substr(0, kDisplayColumns);
        cells.resize(kDisplayColumns, ' ');
        std::string beyond = line.size() > kDisplayColumns ? line.substr(kDisplayColumns) : "";
        // selectedLine is 1-based, so line i is marked when selectedLine equals i + 1.
        std::printf("%c |%s|%s\n", d.selectedLine == i + 1 ? '>' : ' ', Cp1250ToUtf8(cells).c_str(),
                    Cp1250ToUtf8(beyond).c_str());
    }
    std::printf("  +----------------+\n");
    if (d.cursorShown) std::printf("cursor: line %d, column %d\n", d.cursorLine, d.cursorColumn);
    // A pendingChar of 0 means that no character is pending.
    if (d.pendingChar != 0)
        std::printf("pending: %s\n", Cp1250ToUtf8(std::string(1, d.pendingChar)).c_str());
    std::printf("alpha: %s\n", rt.alphaMode ? "on" : "off");
    // The status line is printed only on the main screen, using the script clock's current time.
    if (rt.screenState == kScreenMain) {
        std::string status = StatusLineText(rt.clock.Now(), d.clockPhase, rt.recordCounter,
                                            rt.tmpl.terminalSettings.separateDataFiles != 0);
        std::printf("status: %s\n", Cp1250ToUtf8(status).c_str());
    }
    std::printf("recordCounter: %ld\n", rt.recordCounter);
    std::printf("lastRecord: \"%s\"\n", Cp1250ToUtf8(rt.lastRecord).c_str());
    TakeRedrawRequests(rt.display);
}

}  // namespace

bool ParseAtOption(const std::string& text, LocalTime& out) {
    time_t seconds;
    if (!ParseAt(text, seconds)) return false;
    // A ScriptClock with nothing elapsed turns the seconds back into calendar fields, weekday
    // included.
    out = ScriptClock(seconds).Now();
    return true;
}

int SimulateCommand(const CommandLine& line) {
    const std::string& path = line.Operand(0);
    const std::string script = line.Value("--keys");
    const bool trace = line.Has("--trace");

    std::vector<Step> steps;
    std::istringstream tokens(script);
    // Tokens are separated by whitespace. The first unknown token ends the command before any
    // template is loaded.
    for (std::string token; tokens >> token;) {
        Step step;
        if (!ParseToken(token, step)) return line.UsageError("unknown key in the script: " + token);
        steps.push_back(step);
    }

    time_t start;
    if (line.Has("--at")) {
        if (!ParseAt(line.Value("--at"), start))
            return line.UsageError("--at wants a date and time as \"YYYY-MM-DD HH:MM:SS\"");
    } else {
        // The current local time's fields are read as UTC seconds, so the script clock starts out
        // showing the same calendar time.
        start = SecondsOf(SystemClock().Now());
    }

    TemplateStore store;
    if (const int loaded = LoadTemplateForCommand(store, path); loaded != kExitOk) return loaded;

    ScriptClock clock(start);
    PrintingHost host;
    SimRuntime rt(store.tmpl, host, clock);
    // The main menu is drawn before any step, so the first trace shows the starting display.
    ShowMainMenu(rt, RedrawArea::WholeDisplay);
    if (trace) PrintState(rt);
    for (const Step& step : steps) {
        // The heading comes first so that messages the step raises print under it.
        if (trace) std::printf("\nafter %s:\n", step.token.c_str());
        if (step.key != 0) {
            PressFaceKey(rt, step.key);
        } else {
            for (int i = 0; i < step.ticks; ++i) {
                // Each tick advances the clock by 100 ms before ClockTick. For example, "tick*10"
                // moves the time on by one second.
                clock.SleepMs(100);
                ClockTick(rt);
            }
        }
        if (trace) PrintState(rt);
    }
    // Without --trace, only the state after the last step is printed.
    if (!trace) PrintState(rt);
    return kExitOk;
}

}  // namespace zemlix
