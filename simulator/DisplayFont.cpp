/*
 * Draws text on the simulated display by looking up each byte in a 256-entry glyph table, one
 * entry per Windows-1250 byte, and setting ink pixels cell by cell. The display picture and the
 * sheet of screens both draw through these routines, so changing the table or the cell width moves
 * every character drawn.
 */
#include "simulator/DisplayFont.h"

#include "simulator/SimDisplay.h"

namespace zemlix {
namespace {

struct GlyphRows {
    bool shown;
    uint8_t rows[kGlyphHeight];  // bit 7 is the leftmost pixel
};

// Indexed directly by the unsigned byte value, so every possible byte has an entry.
const GlyphRows kGlyphRows[256] = {
#include "DisplayGlyphRows.inc"
};

}  // namespace

bool DisplayShowsChar(uint8_t byte) { return kGlyphRows[byte].shown; }

uint8_t DisplayGlyphRow(uint8_t byte, int y) { return kGlyphRows[byte].rows[y]; }

void DrawDisplayText(PixelImage& image, int x, int top, const std::string& text, Rgb ink, int clipRight) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int left = x + kDisplayCellWidth * static_cast<int>(i);
        // Drawing stops at the first cell that starts at or past the clip; a cell that is only
        // partly inside is cut pixel by pixel in the inner loop.
        if (left >= clipRight) break;
        const GlyphRows& glyph = kGlyphRows[static_cast<uint8_t>(text[i])];
        if (!glyph.shown) continue;
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int col = 0; col < kGlyphWidth && left + col < clipRight; ++col)
                if (glyph.rows[y] & (0x80 >> col)) image.Set(left + col, top + y, ink);
    }
}

PixelImage AlphaIndicatorImage() {
    // Each '#' becomes an ink pixel on the green 6 x 12 image; every other character stays green.
    static const char* const kRows[12] = {"      ", "      ", "  #   ", " # #  ", "#   # ", "#   # ",
                                          "##### ", "#   # ", "#   # ", "#   # ", "      ", "      "};
    PixelImage image(6, 12, kDisplayGreen);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 6; ++x)
            if (kRows[y][x] == '#') image.Set(x, y, kDisplayInk);
    return image;
}

}  // namespace zemlix
