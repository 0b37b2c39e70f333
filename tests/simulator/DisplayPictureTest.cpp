/*
 * Checks the pixels drawn by DrawDisplayPicture and DrawDisplayText. A SimDisplay's lines,
 * selection bar, cursor cell and alpha indicator are counted by colour in rectangles given in face
 * coordinates. Count shifts those rectangles by the glass's left and top edge into picture
 * coordinates. The font test draws every shown byte into one cell and checks that its ink stays
 * inside a band.
 */
#include "simulator/DisplayPicture.h"

#include <gtest/gtest.h>

#include "simulator/DisplayFont.h"

namespace zemlix {
namespace {

// Pixels of `colour` in a rectangle given in face coordinates.
int Count(const PixelImage& glass, int left, int top, int right, int bottom, Rgb colour) {
    // Right and bottom are exclusive, so the cursor rectangle 65 to 74 by 43 to 56 covers 9 by 13
    // = 117 pixels.
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += glass.At(x - kDisplayGlass.left, y - kDisplayGlass.top) == colour;
    return n;
}

// Text starts at x 29 in cells 9 wide, so cursorColumn 4 lands at 29 + 4 × 9 = 65 and 16 cells end
// at 29 + 144 = 173. The row of lines[0] spans y 43 to 56 and that of lines[1] spans 56 to 69.
TEST(DisplayPicture, DrawsPiecesAndTextInTheDisplayColoursWithinTheGlass) {
    SimDisplay d;
    d.widePitch = 0;
    d.lines[0] = "Qty:";
    d.lines[1] = "Menu";
    d.lines[3] = std::string(20, 'W');  // four cells past the display's edge
    // With selectedLine 2 the bar covers the row of lines[1], y 56 to 69; the empty display below,
    // with selectedLine 0, shows no bar.
    d.selectedLine = 2;
    d.cursorShown = true;
    d.cursorLine = 0;
    d.cursorColumn = 4;
    d.alphaShown = true;
    const PixelImage glass = DrawDisplayPicture(d);
    ASSERT_EQ(glass.width, 167);
    ASSERT_EQ(glass.height, 113);

    // The cursor cell and the bar are dark green wherever no glyph inks them.
    EXPECT_EQ(Count(glass, 65, 43, 74, 56, kDisplayDarkGreen), 9 * 13);
    // Each bar pixel is either dark green or white ink, so together they fill all 144 by 13
    // pixels.
    EXPECT_EQ(Count(glass, 29, 56, 173, 69, kDisplayDarkGreen) + Count(glass, 29, 56, 173, 69, kDisplaySelectedInk),
              144 * 13);
    EXPECT_GT(Count(glass, 29, 56, 65, 69, kDisplaySelectedInk), 20) << "the selected line is white";
    EXPECT_GT(Count(glass, 29, 44, 65, 56, kDisplayInk), 20) << "the others black";
    EXPECT_EQ(Count(glass, 29, 44, 65, 56, kDisplaySelectedInk), 0);
    // A black letter on green at the alpha indicator.
    EXPECT_GT(Count(glass, 176, 117, 182, 129, kDisplayInk), 6);
    // The indicator is 6 by 12 = 72 pixels, each one either ink or glass green.
    EXPECT_EQ(Count(glass, 176, 117, 182, 129, kDisplayInk) + Count(glass, 176, 117, 182, 129, kDisplayGreen), 72);
    // A long line stops at the 16th cell.
    EXPECT_GT(Count(glass, 29, 80, 173, 92, kDisplayInk), 16 * 10);
    // x 173 to 189 lies right of the 16th cell, so characters 17 to 20 of lines[3] leave no ink
    // there.
    EXPECT_EQ(Count(glass, 173, 78, 189, 94, kDisplayInk), 0);

    // Everything else is the plain glass.
    SimDisplay empty;
    empty.selectedLine = 0;
    const PixelImage plain = DrawDisplayPicture(empty);
    // The rectangle from (22, 35) to (189, 148) is 167 by 113, the whole glass asserted above.
    EXPECT_EQ(Count(plain, 22, 35, 189, 148, kDisplayGreen), 167 * 113);
}

TEST(DisplayPicture, ACursorPastTheLastColumnStaysInsideTheGlass) {
    SimDisplay d;
    d.widePitch = 0;
    d.cursorShown = true;
    d.cursorLine = 7;
    d.cursorColumn = 30;
    d.selectedLine = 0;
    d.pendingChar = 'A';
    const PixelImage glass = DrawDisplayPicture(d);
    EXPECT_EQ(glass.rgb.size(), 167u * 113u * 3u);
    EXPECT_EQ(Count(glass, 22, 35, 189, 148, kDisplayGreen), 167 * 113);
}

// Each byte that DisplayShowsChar accepts is drawn at y 1 in a 9 by 14 cell. Its ink must stay in
// rows 1 to 12 and columns 0 to 7, and every byte but space and 0xA0 must ink at least one pixel
// there.
TEST(DisplayFont, EveryPrintableWindows1250CharacterHasAGlyphInItsBand) {
    int shown = 0;
    for (int byte = 0; byte < 256; ++byte) {
        if (!DisplayShowsChar(static_cast<uint8_t>(byte))) continue;
        ++shown;
        PixelImage cell(9, 14, kDisplayGreen);
        DrawDisplayText(cell, 0, 1, std::string(1, static_cast<char>(byte)), kDisplayInk, 9);
        int inBand = 0, outside = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 9; ++x)
                (y >= 1 && y < 13 && x < 8 ? inBand : outside) += cell.At(x, y) == kDisplayInk;
        EXPECT_EQ(outside, 0) << byte;
        if (byte != ' ' && byte != 0xA0) {
            EXPECT_GT(inBand, 0) << byte;
        }
    }
    EXPECT_EQ(shown, 218);
}

}  // namespace
}  // namespace zemlix
