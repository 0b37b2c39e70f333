/*
 * Checks SimDisplay's geometry helpers, the ordered list of drawing steps that DisplayDrawing
 * builds, and how RequestRedraw queues areas and updates the statusShown flag. Expected rectangles
 * are fixed pixel numbers, so any change to the layout shows up here.
 */
#include "simulator/SimDisplay.h"

#include <gtest/gtest.h>

#include "simulator/FaceKeys.h"

namespace zemlix {
namespace {

TEST(SimDisplayTest, GeometryOfLinesBarCursorAndRedrawAreas) {
    SimDisplay d;
    // The y position of a line depends on widePitch, so the same line number lands lower in the
    // wide main-screen layout than in the narrow menu layout.
    d.widePitch = 1;
    EXPECT_EQ(LineTextY(d, 1), 59);
    EXPECT_EQ(SelectionBarY(d, 2), 78);  // line 2 of the main screen
    d.widePitch = 0;
    EXPECT_EQ(LineTextY(d, 7), 126);
    EXPECT_EQ(SelectionBarY(d, 2), 68);  // line 2 of a menu
    // Columns are 9 pixels apart: ColumnX(4) is 65, and the cell at column 3 runs from 56 to 65.
    EXPECT_EQ(ColumnX(4), 65);
    EXPECT_EQ(CursorCellRect(2, 3), (DisplayRect{56, 67, 65, 80}));

    d.cursorLine = 1;
    d.cursorColumn = 2;
    EXPECT_EQ(RedrawRect(d, {RedrawArea::WholeDisplay}), (DisplayRect{28, 42, 182, 141}));
    EXPECT_EQ(RedrawRect(d, {RedrawArea::MainWithoutStatus}), (DisplayRect{28, 42, 182, 124}));
    EXPECT_EQ(RedrawRect(d, {RedrawArea::Line, 3}), (DisplayRect{28, 78, 182, 95}));
    EXPECT_EQ(RedrawRect(d, {RedrawArea::StatusLine}), (DisplayRect{29, 126, 173, 140}));
    EXPECT_EQ(RedrawRect(d, {RedrawArea::AlphaIndicator}), (DisplayRect{176, 117, 182, 129}));
    EXPECT_EQ(RedrawRect(d, {RedrawArea::CursorCell}), (DisplayRect{47, 55, 56, 68}));
}

TEST(SimDisplayTest, DrawingOrderAndSelectedLineInWhite) {
    SimDisplay d;
    d.widePitch = 0;
    d.lines[0] = "Qty:";
    d.lines[1] = "Menu";
    d.selectedLine = 2;
    d.cursorShown = true;
    d.cursorLine = 0;
    d.cursorColumn = 4;
    d.alphaShown = true;
    d.pendingChar = 'B';
    auto ops = DisplayDrawing(d);
    // The cursor cell and alpha indicator come first and the line texts with the bar come in the
    // middle; the cursor cell is drawn again last, with the pending letter on top of it.
    ASSERT_EQ(ops.size(), 2u + 9u + 2u);
    EXPECT_EQ(ops[0].kind, DisplayDrawOp::Bitmap);
    EXPECT_EQ(ops[0].bitmap, kBitmapCursorCell);
    EXPECT_EQ(ops[0].x, 65);
    EXPECT_EQ(ops[0].y, 43);
    EXPECT_EQ(ops[1].bitmap, kBitmapAlphaOn);
    EXPECT_EQ(ops[1].x, 176);
    EXPECT_EQ(ops[1].y, 117);
    EXPECT_EQ(ops[2].kind, DisplayDrawOp::Text);
    EXPECT_EQ(ops[2].text, "Qty:");
    EXPECT_FALSE(ops[2].white);
    // selectedLine counts from 1, so a value of 2 puts the bar under lines[1] and draws that
    // line's text white.
    EXPECT_EQ(ops[3].bitmap, kBitmapSelectionBar);
    EXPECT_EQ(ops[3].y, 56);
    EXPECT_EQ(ops[4].text, "Menu");
    EXPECT_TRUE(ops[4].white);
    EXPECT_EQ(ops[4].y, 54);
    EXPECT_EQ(ops[11].bitmap, kBitmapCursorCell);
    EXPECT_EQ(ops[12].text, "B");
    EXPECT_EQ(ops[12].x, 65);
    EXPECT_EQ(ops[12].y, 42);
}

TEST(SimDisplayTest, WholeRedrawPaintsOverTheStatusLine) {
    SimDisplay d;
    d.statusLine = "status";
    d.statusShown = true;
    // Only a whole-display redraw clears statusShown. Both requests stay queued in order until
    // TakeRedrawRequests empties the queue.
    RequestRedraw(d, RedrawArea::MainWithoutStatus);
    EXPECT_TRUE(d.statusShown);
    RequestRedraw(d, RedrawArea::WholeDisplay);
    EXPECT_FALSE(d.statusShown);
    auto taken = TakeRedrawRequests(d);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].area, RedrawArea::WholeDisplay);
    EXPECT_TRUE(d.redraws.empty());
}

}  // namespace
}  // namespace zemlix
