#include "simulator/view/TerminalFace.h"

#include <QAction>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

#include "shell/CommandMenu.h"
#include "shell/view/MainWindow.h"
#include "base/view/Screenshots.h"
#include "simulator/SimFixture.h"
#include "simulator/DisplayFont.h"
#include "simulator/ApplicationSheet.h"
#include "simulator/DisplayPicture.h"

namespace zemlix {
namespace {

const QRgb kGreen = qRgb(0, 195, 166);
const QRgb kDarkGreen = qRgb(0, 160, 127);

// The desktop's main window with its face over a simulated terminal.
struct FaceBench : SimBench {
    MainWindow window;
    std::vector<int> commands;

    FaceBench() {
        window.AttachFace(rt);
        window.face()->SetMenu(CommandMenu({"/srv/sablony/sklad-2026.ZMX"}));
        window.SetCommandHandler([this](int command) { commands.push_back(command); });
        window.show();
    }
    TerminalFace* face() { return window.face(); }
    QImage Shot() { return window.grab().toImage(); }
    void Press(int x, int y) { QTest::mousePress(face(), Qt::LeftButton, {}, QPoint(x, y)); }
    void Release(int x, int y) { QTest::mouseRelease(face(), Qt::LeftButton, {}, QPoint(x, y)); }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // Clicks the middle of a key's click area.
    void Key(int code) {
        const FaceKey& k = FaceKeys()[code - 1];
        Click((k.clickLeft + k.clickRight) / 2, (k.clickTop + k.clickBottom) / 2);
    }
    // Pixels of the display's text colour in a line's band.
    static int InkIn(const QImage& shot, int top, int height, QRgb ink) {
        int count = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = 29; x < 173; ++x) count += shot.pixel(x, y) == ink;
        return count;
    }
};

TEST(TerminalFace, StartsWithTheMainScreenOnTheTerminalPicture) {
    FaceBench b;
    EXPECT_EQ(b.window.size(), QSize(210, 464));
    EXPECT_EQ(b.window.pos(), QPoint(300, 50));
    EXPECT_TRUE(b.window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(b.window.windowTitle(), "Aplikační generátor  ");
    ClockTick(b.rt);  // the status line appears with the first tick
    b.face()->FlushRedraws();
    const QImage shot = b.Shot();
    EXPECT_GT(FaceBench::InkIn(shot, 127, 12, qRgb(0, 0, 0)), 10) << "the status line";
    EXPECT_TRUE(SaveScreenshot(shot, "main-window-start.png"));
    // Wide pitch: line 1 is selected, its bar at y = 44; line 2's text is black.
    EXPECT_EQ(shot.pixel(171, 45), kDarkGreen);
    EXPECT_GT(FaceBench::InkIn(shot, 44, 13, qRgb(255, 255, 255)), 10) << "white text on the bar";
    ASSERT_FALSE(b.rt.display.lines[1].empty());
    EXPECT_GT(FaceBench::InkIn(shot, 59, 17, qRgb(0, 0, 0)), 10);
    EXPECT_EQ(shot.pixel(171, 62), kGreen);
}

// What the window shows after the partial repaints so far: the backing store
// into which the face paints the areas it updates.
QImage Shown(QWidget& window) {
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The display's glass, where every display change is drawn.
const QRect kGlass(22, 35, 167, 113);
const QRect kStatusBand(29, 126, 144, 17);

TEST(TerminalFace, PartialRepaintsShowWhatAFullRepaintShows) {
    FaceBench b;
    b.clock.now = LocalTime{2026, 12, 13, 17, 30, 0, 0};  // "pro": a letter below the baseline
    b.rt.recordCounter = 13;
    b.face()->StopClock();  // only the ticks below move the clock, however slow the machine
    Shown(b.window);
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {  // each tick painted on its own, as the timer does
            ClockTick(b.rt);
            b.face()->FlushRedraws();
            QCoreApplication::processEvents();
        }
        return Shown(b.window);
    };
    auto full = [&] { return b.window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(kGlass); };
    const QImage colon = tick(1).copy(kStatusBand);  // phase 1
    const QImage blank = tick(4).copy(kStatusBand);  // phase 5
    ASSERT_NE(colon, blank);
    int below = 0;  // the descender of the p reaches below the 13-pixel blank strip
    for (int x = 0; x < colon.width(); ++x) below += colon.pixel(x, 13) == qRgb(0, 0, 0);
    EXPECT_GT(below, 0);
    EXPECT_TRUE(tick(0).copy(kGlass) == full());
    EXPECT_TRUE(SaveScreenshot(tick(0), "main-window-start-blink.png"));

    // Another screen, ticking on: nothing of the status line stays behind.
    // Back on the main screen it is drawn whole, as at start-up.
    const struct {
        std::vector<int> there, back;
    } trips[] = {
        {{kKey3}, {kKeyEsc}},                   // the utility list
        {{kKey3, kKey1}, {kKeyEsc, kKeyEsc}},   // the settings list
        {{kKey2}, {kKeyEsc}},                   // the transfer screen
    };
    for (const auto& trip : trips) {
        for (int key : trip.there) b.Key(key), Shown(b.window);
        const int tripIndex = static_cast<int>(&trip - trips);
        const QImage there = tick(9);
        EXPECT_TRUE(there.copy(kGlass) == full()) << "trip " << tripIndex;
        if (tripIndex == 0) {
            EXPECT_TRUE(SaveScreenshot(there, "main-window-utility.png"));
        }
        for (int key : trip.back) b.Key(key), Shown(b.window);
        for (int i = 0; i < 10; ++i) {
            const QImage status = tick(1).copy(kStatusBand);
            EXPECT_TRUE(status == (b.rt.display.clockPhase < 5 ? colon : blank))
                << "trip " << tripIndex << ", phase " << b.rt.display.clockPhase;
        }
        EXPECT_TRUE(tick(0).copy(kGlass) == full()) << "trip " << tripIndex;
    }
    EXPECT_TRUE(SaveScreenshot(tick(0), "main-window-after-screen-change.png"));
    // A minute of blinking draws each pixel the same every time.
    EXPECT_TRUE(tick(600).copy(kGlass) == full());
}

QImage ToQImage(const PixelImage& p) {
    return QImage(p.rgb.data(), p.width, p.height, p.width * 3, QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

// The glass the face shows after its partial repaints equals, pixel for
// pixel, the core's picture of the same state, and the sheet of screens
// shows the screens the keys lead to as the face shows them.
TEST(TerminalFace, DisplayIsTheCorePictureOfTheSameState) {
    FaceBench b;
    b.clock.now = kSheetExampleTime;
    b.tmpl.terminalSettings.startTarget = 1;
    b.Menu(1).titleOn = 1;
    SetTextFieldUtf8(b.Menu(1).title, sizeof b.Menu(1).title, "SKLAD");
    b.Item(1, 0, "PŘÍJEM", NavTargetOfForm(2));
    b.Item(1, 1, "VÝDEJ", NavTargetOfForm(2));
    b.Row(2, 0, 2, "Kód:", 6);
    b.Form(2).rowInputMark[0] = '_';
    b.Row(2, 1, 1, "Název:", 30);
    b.Row(2, 2, 10, "Počet:");
    b.Form(2).escTarget = NavTargetOfMenu(1);
    const ApplicationSheet sheet = BuildApplicationSheet(b.tmpl, kSheetExampleTime);
    auto sheetScreen = [&](const std::string& anchor) {
        for (const SheetScreen& s : sheet.screens)
            if (s.anchor == anchor) return ToQImage(s.display);
        return QImage();
    };
    auto tick = [&] {
        ClockTick(b.rt);
        b.face()->FlushRedraws();
    };
    // One letter in alpha mode, entered once its time has passed.
    auto letter = [&](int key) {
        b.Key(key);
        for (int i = 0; i < 7; ++i) tick();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* sheetAnchor;  // the sheet's screen that shows this state, or nullptr
    };
    const Step steps[] = {
        {"main screen with its status line", tick, "main"},
        {"selection moved down", [&] { b.Key(kKeyDown); }, nullptr},
        {"status line blinks", [&] { for (int i = 0; i < 5; ++i) tick(); }, nullptr},
        {"menu 1", [&] { b.Key(kKeyUp); b.Key(kKey1); }, "menu-1"},
        {"second item", [&] { b.Key(kKeyDown); }, nullptr},
        {"form 2 as first shown", [&] { b.Key(kKeyEnterLeft); }, "form-2"},
        {"typed into the first row", [&] { b.Key(kKey4); b.Key(kKey2); }, nullptr},
        {"alpha mode with a pending letter", [&] { b.Key(kKeyEnterLeft); b.Key(kKeyAlpha); b.Key(kKey2); }, nullptr},
        {"letter entered after its time", [&] { for (int i = 0; i < 7; ++i) tick(); }, nullptr},
        {"a line scrolled past the display", [&] { for (int i = 0; i < 20; ++i) letter(kKey3); }, nullptr},
        {"entry error: a letter on the number row", [&] { b.Key(kKeyUp); letter(kKey5); }, nullptr},
        {"back on the form", [&] { b.Key(kKey1); }, nullptr},
    };
    Shown(b.window);
    for (const Step& step : steps) {
        step.act();
        b.face()->FlushRedraws();
        const QImage glass = Shown(b.window).copy(kGlass);
        const QImage core = ToQImage(DrawDisplayPicture(b.rt.display));
        EXPECT_TRUE(glass == core) << step.what;
        if (step.sheetAnchor) {
            EXPECT_TRUE(glass == sheetScreen(step.sheetAnchor)) << step.what;
        }
    }
    EXPECT_EQ(b.rt.screenState, kScreenForm);
}

TEST(TerminalFace, NarrowPitchLinesKeepTheirInkInTheirOwnBand) {
    FaceBench b;
    SimDisplay& d = b.rt.display;
    d.widePitch = 0;
    d.selectedLine = 0;
    std::string shown;
    for (int byte = 0; byte < 256; ++byte)
        if (DisplayShowsChar(static_cast<uint8_t>(byte))) shown += static_cast<char>(byte);
    EXPECT_EQ(shown.size(), 218u) << "every printable Windows-1250 character";
    const int line = 3;
    const int bandTop = LineTextY(d, line) + kGlyphTop;
    for (size_t first = 0; first < shown.size(); first += kDisplayColumns) {
        ClearLines(d);
        d.lines[line] = shown.substr(first, kDisplayColumns);
        const QImage shot = b.Shot();
        for (size_t i = 0; i < d.lines[line].size(); ++i) {
            const uint8_t byte = static_cast<uint8_t>(d.lines[line][i]);
            const int x = ColumnX(static_cast<int>(i));
            int inBand = 0, outside = 0;
            for (int y = LineTextY(d, line - 1); y < LineTextY(d, line + 2) + 17; ++y)
                for (int cx = x; cx < x + 9; ++cx) {
                    const bool ink = shot.pixel(cx, y) != kGreen;
                    (y >= bandTop && y < bandTop + 12 ? inBand : outside) += ink;
                }
            EXPECT_EQ(outside, 0) << "ink of 0x" << std::hex << int(byte) << " outside its 12-pixel band";
            if (byte != ' ' && byte != 0xA0) {
                EXPECT_GT(inBand, 0) << "0x" << std::hex << int(byte) << " shows";
            }
        }
    }
}

// The scale is fixed when the application starts, so this test runs again
// in a process of its own at QT_SCALE_FACTOR=2.
TEST(TerminalFace, IsDrawnSharpAtTwiceTheScale) {
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("2")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=TerminalFace.IsDrawnSharpAtTwiceTheScale")});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    FaceBench b;
    ClockTick(b.rt);
    b.face()->FlushRedraws();
    b.Press(150, 320);  // key 3, drawn pressed at this scale too
    const QImage shot = b.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    b.Release(150, 320);
    ASSERT_EQ(shot.size(), QSize(420, 928));
    EXPECT_TRUE(SaveScreenshot(shot, "main-window-scale-2.png"));
    // The maker's name and the keys come from artwork drawn at twice the
    // size, not from the small picture scaled up.
    const QRect name(0, 2 * 164, 420, 2 * 16);
    QImage twice = DrawTerminalPicture(2).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shot.copy(name) == twice.copy(name));
    const QImage scaledUp = DrawTerminalPicture(1).scaled(420, 928).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(shot.copy(name) == scaledUp.copy(name));
    const QImage pressed = DrawKeyPicture(kKey3, true, 2).convertToFormat(QImage::Format_RGB32);
    const FaceKey& key = FaceKeys()[kKey3 - 1];
    EXPECT_TRUE(shot.copy(QRect(2 * key.originX, 2 * key.originY, 2 * key.width, 2 * key.height)) == pressed);
}

TEST(TerminalFace, ClicksPressKeysOrStartADrag) {
    FaceBench b;
    const FaceBitmaps art = LoadFaceBitmaps(1);
    struct Case {
        int x, y;
        int key;  // 0: no key, the click starts a drag
    };
    const Case cases[] = {
        {100, 290, kKeyDown},  // the down arrow wins over the minus and point keys' rows
        {100, 278, 0},         // between the arrows
        {105, 220, 0},         // the yellow trigger
        {31, 311, kKey1},      {128, 335, kKey2},     {189, 277, kKeyBackspace},
        {187, 236, kKeyEnterRight}, {40, 404, kKeyAlpha},
    };
    for (const Case& c : cases) {
        b.Press(c.x, c.y);
        EXPECT_EQ(b.face()->heldKey(), c.key) << c.x << "," << c.y;
        const bool dragging = b.face()->dragOutline() && b.face()->dragOutline()->isVisible();
        EXPECT_EQ(dragging, c.key == 0) << c.x << "," << c.y;
        if (c.key) {
            const QImage shot = b.Shot();
            const QImage pressed = DrawKeyPicture(c.key, true, 1);
            EXPECT_EQ(shot.copy(art.keyArea[c.key]).convertToFormat(pressed.format()), pressed)
                << "key " << c.key << " is shown pressed";
        }
        b.Release(c.x, c.y);
        EXPECT_EQ(b.face()->heldKey(), 0);
        if (c.key) {
            const QImage& picture = art.picture;
            EXPECT_EQ(b.Shot().copy(art.keyArea[c.key]).convertToFormat(picture.format()),
                      picture.copy(art.keyArea[c.key]));
        }
    }
    EXPECT_EQ(b.window.pos(), QPoint(300, 50)) << "a drag without moving leaves the window";
}

TEST(TerminalFace, DownArrowMovesTheSelectionBarByMouseAndKeyboard) {
    FaceBench b;
    b.Click(100, 290);
    EXPECT_EQ(b.rt.display.selectedLine, 2);
    QImage shot = b.Shot();
    EXPECT_EQ(shot.pixel(171, 62), kDarkGreen) << "bar of line 2 at y = 61";
    EXPECT_EQ(shot.pixel(171, 45), kGreen);
    QTest::keyClick(b.face(), Qt::Key_Up);
    EXPECT_EQ(b.rt.display.selectedLine, 1);
    EXPECT_EQ(b.Shot().pixel(171, 45), kDarkGreen);
}

TEST(TerminalFace, AKeyWhoseReleaseWentToADialogDoesNotStayPressed) {
    FaceBench b;
    QTest::keyPress(b.face(), Qt::Key_Down);
    EXPECT_EQ(b.face()->heldKey(), kKeyDown);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(b.face(), &focusOut);
    EXPECT_EQ(b.face()->heldKey(), 0);
    QTest::keyClick(b.face(), Qt::Key_Down);
    EXPECT_EQ(b.rt.display.selectedLine, 3) << "the next key works";
}

TEST(TerminalFace, PcKeysWorkThePicturedKeysAndAreNamedInTheTooltips) {
    const struct {
        int qtKey, code;
    } keys[] = {{Qt::Key_0, kKey0},          {Qt::Key_7, kKey7},          {Qt::Key_Return, kKeyEnterLeft},
                {Qt::Key_Enter, kKeyEnterLeft}, {Qt::Key_Escape, kKeyEsc},  {Qt::Key_Backspace, kKeyBackspace},
                {Qt::Key_Up, kKeyUp},        {Qt::Key_Down, kKeyDown},    {Qt::Key_Minus, kKeyMinus},
                {Qt::Key_Period, kKeyPoint}, {Qt::Key_Tab, kKeyAlpha},    {Qt::Key_F10, kKeyPower},
                {Qt::Key_A, kKeyNone}};
    for (const auto& k : keys) EXPECT_EQ(TerminalFace::KeyForPcKey(k.qtKey), k.code) << k.qtKey;

    FaceBench b;
    QHelpEvent help(QEvent::ToolTip, QPoint(50, 415), b.face()->mapToGlobal(QPoint(50, 415)));
    QApplication::sendEvent(b.face(), &help);
    EXPECT_TRUE(QToolTip::text().contains("Tab")) << QToolTip::text().toStdString();
}

TEST(TerminalFace, DraggingMovesTheOutlineAndTheWindowOnceAtTheRelease) {
    FaceBench b;
    b.Press(100, 278);
    QWidget* outline = b.face()->dragOutline();
    ASSERT_TRUE(outline && outline->isVisible());
    EXPECT_EQ(outline->geometry(), QRect(300, 50, 210, 464));
    // Only the border is drawn: what lies inside the outline stays visible.
    for (QPoint p : {QPoint(0, 0), QPoint(1, 100), QPoint(209, 463), QPoint(100, 462)})
        EXPECT_TRUE(outline->mask().contains(p)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(2, 2), QPoint(105, 232), QPoint(207, 461)})
        EXPECT_FALSE(outline->mask().contains(p)) << p.x() << "," << p.y();
    // Past the screen's left edge.
    QTest::mouseMove(b.face(), QPoint(100 - 400, 278 + 30));
    EXPECT_EQ(outline->geometry(), QRect(-100, 80, 210, 464));
    EXPECT_EQ(b.window.pos(), QPoint(300, 50)) << "only the outline moves during the drag";
    b.Release(100 - 400, 278 + 30);
    EXPECT_FALSE(outline->isVisible());
    EXPECT_EQ(b.window.pos(), QPoint(-100, 80));
}

TEST(TerminalFace, EnteringAFormShowsThePromptCursorAlphaIndicatorAndPendingLetter) {
    FaceBench b;
    b.tmpl.terminalSettings.startTarget = 1;
    b.Item(1, 0, "Příjem zboží", 1);
    b.Item(1, 1, "Inventura", 1);
    b.Row(1, 0, kRowTypeText, "Zboží:", 10);
    b.Row(1, 1, kRowTypeInteger, "Ks:", 3);
    b.Click(50, 320);  // 1: data collection, menu 1
    EXPECT_EQ(b.rt.screenState, kScreenMenu);
    b.Click(50, 320);  // 1: the first item, form 1
    ASSERT_EQ(b.rt.screenState, kScreenForm);
    b.Click(60, 415);  // ALPHA: the indicator comes on
    EXPECT_TRUE(b.rt.alphaMode);
    b.Click(100, 320);  // 2 in alpha mode: A waits on the cursor
    ASSERT_EQ(b.rt.display.pendingChar, 'A');
    const QImage shot = b.Shot();
    EXPECT_TRUE(SaveScreenshot(shot, "main-window-form.png"));
    int indicatorInk = 0;
    for (int y = 117; y < 129; ++y)
        for (int x = 176; x < 182; ++x) indicatorInk += qGray(shot.pixel(x, y)) < 60;
    EXPECT_GT(indicatorInk, 5) << "the A at 176,117";
    EXPECT_GT(FaceBench::InkIn(shot, 42, 12, qRgb(0, 0, 0)), 10) << "the first row's prompt";
    const DisplayRect cell = CursorCellRect(b.rt.display.cursorLine, b.rt.display.cursorColumn);
    int letter = 0, cursor = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) {
            letter += qGray(shot.pixel(x, y)) < 60;
            cursor += shot.pixel(x, y) == kDarkGreen;
        }
    EXPECT_GT(letter, 5) << "the pending letter in the cursor cell";
    EXPECT_GT(cursor, 20) << "over the cursor cell";
    b.Click(60, 415);
    EXPECT_FALSE(b.rt.alphaMode);
    EXPECT_EQ(b.Shot().pixel(178, 122), kGreen);
}

// Letters typed on the PC keyboard go into a text row as the multi-tap keys
// would enter them, and the digit keys stay digits; a row that takes no
// letters refuses them as it refuses a tapped one.
TEST(TerminalFace, PcLettersAreEnteredAsTheMultiTapKeysEnterThem) {
    FaceBench b;
    b.Row(1, 0, kRowTypeText, "Zboží:", 10);
    b.Row(1, 1, kRowTypeInteger, "Ks:", 3);
    StartCollection(b.rt);
    ASSERT_EQ(b.rt.screenState, kScreenForm);
    QTest::keyClicks(b.face(), "Ab c/7");
    EXPECT_EQ(b.Value(0), "AB C/7");
    EXPECT_FALSE(b.rt.alphaMode) << "the mode is given back";
    EXPECT_EQ(b.rt.display.pendingChar, 0) << "nothing waits on the cursor";

    QTest::keyClick(b.face(), Qt::Key_Return);
    ASSERT_EQ(b.CurrentRow(), 1);
    QTest::keyClick(b.face(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(b.rt.screenState, kScreenEntryError);
    EXPECT_FALSE(b.rt.alphaMode);

    ShowMainMenu(b.rt, RedrawArea::WholeDisplay);
    QTest::keyClick(b.face(), Qt::Key_A);
    EXPECT_EQ(b.rt.screenState, kScreenMain) << "outside a form a letter does nothing";
}

TEST(TerminalFace, MenuAndAcceleratorsRunCommands) {
    FaceBench b;
    QTest::mousePress(b.face(), Qt::RightButton, {}, QPoint(20, 40));
    QMenu* menu = b.face()->menu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), b.face()->mapToGlobal(QPoint(20, 40)));
    QStringList texts;
    for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(texts.mid(0, 5), (QStringList{"&Nový\tCtrl+N", "&Otevřít...\t    ", "&Uložit\tCtrl+S",
                                            "Uložit &jako...\tCtrl+Shift+S", "&Exportovat obrázek aplikace…"}));
    EXPECT_EQ(texts.mid(kRecentMenuPosition), (QStringList{"/srv/sablony/sklad-2026.ZMX", "-", "Nápo&věda\tF1",
                                                           "O &aplikaci...", "&Konec\tCtrl+Q"}));
    SaveScreenshot(menu->grab().toImage(), "popup-menu.png");
    for (QAction* action : menu->actions())
        if (action->data().toInt() == kCmdEdit) action->trigger();
    menu->hide();

    b.Click(150, 415);  // the power key opens the menu at its origin on release
    EXPECT_TRUE(menu->isVisible());
    // A menu taller than the room below its origin is moved up by Qt, never aside.
    const QPoint origin = b.face()->mapToGlobal(QPoint(129, 401));
    EXPECT_EQ(menu->pos().x(), origin.x());
    EXPECT_LE(menu->pos().y(), origin.y());
    EXPECT_GE(menu->geometry().bottom(), origin.y());
    menu->hide();

    b.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b.window));
    for (Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_E, Qt::Key_Q}) QTest::keyClick(&b.window, key, Qt::ControlModifier);
    QTest::keyClick(&b.window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&b.window, Qt::Key_F1);
    EXPECT_EQ(b.commands, (std::vector<int>{kCmdEdit, kCmdNew, kCmdOpen, kCmdSave, kCmdEdit, kCmdExit, kCmdSaveAs,
                                            kCmdHelp}));
}

}  // namespace
}  // namespace zemlix
