/*
 * Drives SimRuntime through SimBench key presses and clock ticks, then checks the screen state,
 * the display lines, the selected line, host calls and redraw requests. Tests fill menu and form
 * records in the template directly before pressing keys. Where redraws matter, the queue is
 * emptied first so that only one step's requests are compared. Menu 1 shows up as target 11 and
 * form 1 as target 1, both in currentTarget and in the Esc and next targets.
 */
#include "simulator/SimRuntime.h"

#include <gtest/gtest.h>

#include "simulator/SimFixture.h"

namespace zemlix {
namespace {

TEST(SimRuntimeTest, MainScreenShowsTheMainMenuTexts) {
    SimBench b;
    EXPECT_EQ(b.rt.screenState, kScreenMain);
    EXPECT_EQ(b.Line(0), "1.Sběr dat  ");
    EXPECT_EQ(b.Line(3), "            ");
    EXPECT_EQ(b.Line(4), "");
    EXPECT_EQ(b.rt.display.widePitch, 1);
    EXPECT_EQ(b.rt.display.selectedLine, 1);
}

TEST(SimRuntimeTest, FreshTemplateCannotStartCollection) {
    SimBench b;
    // This discards the start-up requests so that the empty check below sees only what key 1 asked
    // for.
    TakeRedrawRequests(b.rt.display);
    auto lines = b.rt.display.lines;
    b.Keys({kKey1});
    ASSERT_EQ(b.host.warnings.size(), 1u);
    // A failed start leaves everything on screen as it was and reports only through the host: one
    // warning, one posted command and one pointer release.
    EXPECT_EQ(b.host.warnings[0], std::make_pair(11004, 11102));
    EXPECT_EQ(b.host.commands, std::vector<int>{1010});
    EXPECT_EQ(b.host.releases, 1);
    EXPECT_EQ(b.rt.screenState, kScreenMain);
    EXPECT_EQ(b.rt.display.lines, lines);
    EXPECT_TRUE(b.rt.display.redraws.empty());

    // Menu 1 without items fails the same way when collection starts from it.
    b.tmpl.terminalSettings.startTarget = 1;
    b.Keys({kKeyEnterLeft});
    EXPECT_EQ(b.host.warnings.size(), 2u);
}

TEST(SimRuntimeTest, ListScreensMoveAndWrapTheSelection) {
    SimBench b;
    struct Step {
        int key;
        int screen;
        int selected;
    } steps[] = {
        {kKeyUp, kScreenMain, 3},         {kKeyDown, kScreenMain, 1},
        {kKeyDown, kScreenMain, 2},       {kKeyEnterRight, kScreenTransfer, 0},
        {kKey5, kScreenTransfer, 0},      {kKeyEsc, kScreenMain, 2},
        {kKey3, kScreenUtility, 1},       {kKeyUp, kScreenUtility, 7},
        {kKeyDown, kScreenUtility, 1},    {kKeyDown, kScreenUtility, 2},
        {kKeyEnterLeft, kScreenUtility, 2},  // entries 2..8 do nothing
        {kKeyEsc, kScreenMain, 3},        {kKeyEnterLeft, kScreenUtility, 1},
        {kKeyEnterLeft, kScreenSettings, 2}, {kKeyUp, kScreenSettings, 8},
        {kKeyDown, kScreenSettings, 2},   {kKey9, kScreenSettings, 2},
        {kKey7, kScreenUtility, 1},       {kKey1, kScreenSettings, 2},
        {kKeyEsc, kScreenUtility, 1},
    };
    for (const Step& s : steps) {
        b.Keys({s.key});
        // The key code is added to the failure message so that a failing step can be found in the
        // table.
        EXPECT_EQ(b.rt.screenState, s.screen) << "key " << s.key;
        EXPECT_EQ(b.rt.display.selectedLine, s.selected) << "key " << s.key;
    }
    EXPECT_EQ(b.Line(6), "7.Paměť a bat.  ");
    EXPECT_EQ(b.Line(7), "");
}

TEST(SimRuntimeTest, SelectionMovesOnTheMainScreenKeepTheStatusLine) {
    SimBench b;
    TakeRedrawRequests(b.rt.display);
    b.Keys({kKeyDown});
    auto redraws = TakeRedrawRequests(b.rt.display);
    ASSERT_EQ(redraws.size(), 1u);
    // Moving the selection only repaints the main area, so the status line is not drawn again;
    // leaving another screen asks for the whole display.
    EXPECT_EQ(redraws[0].area, RedrawArea::MainWithoutStatus);
    b.Keys({kKey2});
    EXPECT_EQ(b.Line(2), "Stiskni Esc");
    b.Keys({kKeyEsc});
    redraws = TakeRedrawRequests(b.rt.display);
    EXPECT_EQ(redraws.back().area, RedrawArea::WholeDisplay);
}

TEST(SimRuntimeTest, UtilityListOffersEightEntriesOnceTheFirstLookupFileIsConfigured) {
    SimBench b;
    b.tmpl.lookups[0].lineLength = 20;
    b.tmpl.lookups[0].fieldCount = 2;
    b.Keys({kKey3});
    // The lookup configuration is read only on FormPageApplied, which also returns to the main
    // screen; a fieldCount of 0 brings the count back to 7.
    EXPECT_EQ(b.Line(7), "");  // counted only when the form page is applied
    FormPageApplied(b.rt);
    EXPECT_EQ(b.rt.utilityEntryCount, 8);
    EXPECT_EQ(b.rt.screenState, kScreenMain);
    b.Keys({kKey3, kKeyUp});
    EXPECT_EQ(b.rt.display.selectedLine, 8);
    EXPECT_EQ(b.Line(7), "8.Nahrát lookup ");
    b.tmpl.lookups[0].fieldCount = 0;
    FormPageApplied(b.rt);
    EXPECT_EQ(b.rt.utilityEntryCount, 7);
}

// Menu 1 leads to form 1, whose Esc and next targets return to menu 1.
struct MenuBench : SimBench {
    // Collection starts at menu 1, whose items have target 0; form 1 has one integer row with a
    // maximum length of 3 and returns to menu 1 on both Esc and completion.
    MenuBench(int items, bool title) {
        tmpl.terminalSettings.startTarget = 1;
        MenuRecord& m = Menu(1);
        m.titleOn = title ? 1 : 0;
        SetTextFieldUtf8(m.title, sizeof m.title, "VÝBĚR");
        for (int i = 0; i < items; ++i) {
            std::string name = "Položka " + std::to_string(i + 1);
            Item(1, i, name.c_str(), 0);
        }
        Row(1, 0, kRowTypeInteger, "Ks:", 3);
        Form(1).escTarget = 11;
        Form(1).nextTarget = 11;
    }
};

TEST(SimRuntimeTest, TitledMenuSelectionAndItsHiddenEighthItem) {
    MenuBench b(8, true);
    b.Item(1, 7, "Osmá", 1);
    b.Keys({kKey1});
    EXPECT_EQ(b.rt.screenState, kScreenMenu);
    EXPECT_EQ(b.rt.currentTarget, 11);
    EXPECT_EQ(b.Line(0), "VÝBĚR");
    EXPECT_EQ(b.Line(1), "Položka 1");
    EXPECT_EQ(b.Line(7), "Položka 7");
    EXPECT_EQ(b.rt.display.selectedLine, 2);
    EXPECT_EQ(b.rt.display.widePitch, 0);
    b.Keys({kKeyDown, kKeyDown});
    EXPECT_EQ(b.rt.display.selectedLine, 4);
    // Moving down to the eighth item sets selectedLine to 9, past the shown lines; a further Down
    // leaves the cursor on the last item.
    for (int i = 0; i < 6; ++i) b.Keys({kKeyDown});
    EXPECT_EQ(b.Menu(1).cursorItem, 7);
    EXPECT_EQ(b.rt.display.selectedLine, 9);  // no line is highlighted
    b.Keys({kKeyDown});
    EXPECT_EQ(b.Menu(1).cursorItem, 7);
    b.Keys({kKeyEnterLeft});
    EXPECT_EQ(b.rt.screenState, kScreenForm);
}

TEST(SimRuntimeTest, MenuOfThreeStopsAtItsEnds) {
    MenuBench b(3, true);
    b.Keys({kKey1, kKeyUp});
    EXPECT_EQ(b.rt.display.selectedLine, 2);
    b.Keys({kKeyDown, kKeyDown, kKeyDown});
    EXPECT_EQ(b.rt.display.selectedLine, 4);
    EXPECT_EQ(b.Line(4), "");
    b.Keys({kKey4});  // no fourth item
    EXPECT_EQ(b.rt.screenState, kScreenMenu);
}

TEST(SimRuntimeTest, KeyZeroChoosesTheTenthItem) {
    MenuBench b(10, false);
    b.Item(1, 9, "Desátá", 1);
    b.Keys({kKey1});
    EXPECT_EQ(b.rt.display.selectedLine, 1);
    EXPECT_EQ(b.Line(7), "Položka 8");
    // Key 0 picks the item at index 9 and follows its target 1 straight into form 1.
    b.Keys({kKey0});
    EXPECT_EQ(b.Menu(1).cursorItem, 9);
    EXPECT_EQ(b.rt.screenState, kScreenForm);
    EXPECT_EQ(b.rt.currentTarget, 1);
}

TEST(SimRuntimeTest, BlankItemCountsOutItemsBehindIt) {
    MenuBench b(0, false);
    b.Item(1, 0, "První", 0);
    b.Item(1, 1, "   ", 0);
    b.Item(1, 2, "Třetí", 0);
    b.Keys({kKey1});
    // The all-space item is still counted and shown, but the count stops there, so the third item
    // is left out.
    EXPECT_EQ(b.Menu(1).itemCount, 2);
    EXPECT_EQ(b.Line(0), "První");
    EXPECT_EQ(b.Line(1), "   ");
    EXPECT_EQ(b.Line(2), "");
}

TEST(SimRuntimeTest, EscKeepsTheMenuItemAndCompletionEntersTheMenuAfresh) {
    MenuBench b(3, false);
    b.Item(1, 2, "Třetí", 1);
    b.Keys({kKey1, kKey3});
    EXPECT_EQ(b.rt.screenState, kScreenForm);
    b.Type("12");
    b.Keys({kKeyEsc});
    EXPECT_EQ(b.rt.screenState, kScreenMenu);
    EXPECT_EQ(b.rt.display.selectedLine, 3);
    b.Keys({kKeyEnterLeft});
    EXPECT_EQ(b.Value(0), "");  // the form starts fresh
    b.Type("12");
    // Completing the only row follows nextTarget 11 back to the menu at item 1 and adds one to
    // recordCounter.
    b.Keys({kKeyEnterLeft});
    EXPECT_EQ(b.rt.screenState, kScreenMenu);
    EXPECT_EQ(b.rt.display.selectedLine, 1);
    EXPECT_EQ(b.rt.recordCounter, 1);
    EXPECT_EQ(b.rt.lastRecord, "");  // record action 0 only counts
    b.Keys({kKeyEsc});
    EXPECT_EQ(b.rt.screenState, kScreenMain);
    EXPECT_EQ(b.rt.display.selectedLine, 1);
}

TEST(SimRuntimeTest, PositionsAndTargetsFromAFileStayInRange) {
    MenuBench b(3, false);
    b.Item(1, 0, "První", 1);
    b.Form(1).escTarget = 11;
    b.Form(1).nextTarget = 77;  // no editor writes it; a file can hold it
    b.Keys({kKey1, kKey1});
    // A cursorItem of 200 lies outside the three items, and returning to the menu resets it to 0.
    b.Menu(1).cursorItem = 200;  // a stale position kept in the record
    b.Keys({kKeyEsc});
    EXPECT_EQ(b.rt.screenState, kScreenMenu);
    EXPECT_EQ(b.Menu(1).cursorItem, 0);
    EXPECT_EQ(b.rt.display.selectedLine, 1);
    b.Keys({kKeyEnterLeft, kKeyAlpha});  // Esc on the form switched alpha mode on
    b.Type("5");
    b.Keys({kKeyEnterLeft});
    EXPECT_EQ(b.rt.recordCounter, 1);
    EXPECT_EQ(b.rt.screenState, kScreenMain);
    EXPECT_EQ(b.rt.display.selectedLine, 1);
}

TEST(SimRuntimeTest, FormPageAppliedReturnsToTheMainScreenFromAnywhere) {
    MenuBench b(3, false);
    b.Item(1, 0, "První", 1);
    b.Keys({kKey1, kKey1});
    ASSERT_EQ(b.rt.screenState, kScreenForm);
    // PressKey takes the raw code that the face sends when a form page is applied, outside the
    // face keys.
    PressKey(b.rt, kKeyFormPageApplied);
    EXPECT_EQ(b.rt.screenState, kScreenMain);
    EXPECT_EQ(b.rt.display.selectedLine, 1);
    EXPECT_FALSE(b.rt.display.cursorShown);
    PressKey(b.rt, 52);  // other codes above 20 are ignored
    EXPECT_EQ(b.rt.screenState, kScreenMain);
}

TEST(SimRuntimeTest, AlphaKeyFlipsTheIndicatorOnlyOnTheFormScreen) {
    MenuBench b(3, false);
    b.Item(1, 0, "První", 1);
    // PressFaceKey returns false when alpha does nothing, here on the main screen, and true when
    // the form handles it.
    EXPECT_FALSE(PressFaceKey(b.rt, kKeyAlpha));
    EXPECT_FALSE(b.rt.alphaMode);
    b.Keys({kKey1, kKey1});
    EXPECT_TRUE(PressFaceKey(b.rt, kKeyAlpha));
    EXPECT_TRUE(b.rt.display.alphaShown);
    // Esc flips it too, before leaving the form; the menu keeps the mode.
    EXPECT_TRUE(PressFaceKey(b.rt, kKeyEsc));
    EXPECT_EQ(b.rt.screenState, kScreenMenu);
    EXPECT_FALSE(b.rt.alphaMode);
    // Alpha comes on in the reopened form; the first Esc flips it off and leaves for the menu, and
    // the second reaches the main screen.
    b.Keys({kKey1, kKeyAlpha});
    b.Keys({kKeyEsc, kKeyEsc});
    EXPECT_EQ(b.rt.screenState, kScreenMain);
    EXPECT_FALSE(b.rt.alphaMode);  // the main screen switches it off
}

TEST(SimRuntimeTest, StatusLineShowsDateBlinkingClockAndCounter) {
    struct Case {
        int month, day, hour, minute, phase;
        long counter;
        bool separate;
        const char* text;
    } cases[] = {
        {1, 1, 9, 5, 0, 7, false, "led01 09:05 0007"},
        {1, 1, 9, 5, 5, 7, false, "led01 09 05 0007"},
        {1, 1, 9, 5, 4, 7, true, "led01 09:05 "},
        {3, 5, 14, 7, 9, 12345, false, "bře05 14 07 2345"},
        {12, 31, 23, 59, 0, 0, false, "pro31 23:59 0000"},
    };
    for (const Case& c : cases) {
        LocalTime t{2026, c.month, c.day, c.hour, c.minute, 0, 0};
        EXPECT_EQ(Cp1250ToUtf8(StatusLineText(t, c.phase, c.counter, c.separate)), c.text);
    }
}

TEST(SimRuntimeTest, ClockTicksBlinkTheColonOnTheMainScreenOnly) {
    SimBench b;
    b.clock.now = LocalTime{2026, 1, 1, 9, 5, 0, 4};
    b.rt.recordCounter = 7;
    std::vector<std::string> seen;
    std::vector<int> redrawnAt;  // ticks that asked to draw the status line again
    TakeRedrawRequests(b.rt.display);
    // Ten ticks move clockPhase from 1 through 9 to 0; the status line is redrawn on the first
    // tick and when the colon disappears and returns.
    for (int i = 0; i < 10; ++i) {
        ClockTick(b.rt);
        seen.push_back(Cp1250ToUtf8(b.rt.display.statusLine));
        for (const RedrawRequest& r : TakeRedrawRequests(b.rt.display))
            if (r.area == RedrawArea::StatusLine) redrawnAt.push_back(i);
    }
    EXPECT_EQ(redrawnAt, (std::vector<int>{0, 4, 9})) << "the first tick and the colon's two changes";
    b.clock.now.minute = 6;
    // Phase 1 keeps the colon, so only the changed minute causes this redraw.
    ClockTick(b.rt);
    EXPECT_EQ(TakeRedrawRequests(b.rt.display), (std::vector<RedrawRequest>{{RedrawArea::StatusLine}}))
        << "a new minute in the middle of the blink";
    b.clock.now.minute = 5;
    for (int i = 0; i < 9; ++i) ClockTick(b.rt);
    TakeRedrawRequests(b.rt.display);
    EXPECT_EQ(seen[0], "led01 09:05 0007");  // phase 1
    EXPECT_EQ(seen[3], "led01 09:05 0007");  // phase 4
    EXPECT_EQ(seen[4], "led01 09 05 0007");  // phase 5
    EXPECT_EQ(seen[8], "led01 09 05 0007");  // phase 9
    EXPECT_EQ(seen[9], "led01 09:05 0007");  // phase 0
    EXPECT_TRUE(b.rt.display.statusShown);

    // Once another screen hides the status line, ticks still advance clockPhase but neither
    // rebuild the text nor queue redraws, so the new counter of 8 is not shown.
    b.Keys({kKey3});
    EXPECT_FALSE(b.rt.display.statusShown);
    TakeRedrawRequests(b.rt.display);
    b.rt.recordCounter = 8;
    ClockTick(b.rt);
    EXPECT_EQ(Cp1250ToUtf8(b.rt.display.statusLine), "led01 09:05 0007");
    EXPECT_TRUE(b.rt.display.redraws.empty());
    EXPECT_EQ(b.rt.display.clockPhase, 1);
}

}  // namespace
}  // namespace zemlix
