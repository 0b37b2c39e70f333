#pragma once
// The simulated display's pixels: its colours, and a glyph for every
// Windows-1250 character it shows, 8 x 12 pixels (kGlyphWidth x kGlyphHeight)
// drawn from the left of a 9-pixel cell. The glyph rows are generated at
// build time by tools/display-font from the misc-fixed 8x13 bitmap font; the
// face, the sheet of screens and every caption on it draw with them.
#include <cstdint>
#include <string>

#include "base/PixelImage.h"

namespace zemlix {

inline constexpr Rgb kDisplayGreen{0, 195, 166};      // the glass, the blank strip
inline constexpr Rgb kDisplayDarkGreen{0, 160, 127};  // the cursor cell and the selection bar
inline constexpr Rgb kDisplayInk{0, 0, 0};
inline constexpr Rgb kDisplaySelectedInk{255, 255, 255};

inline constexpr int kDisplayCellWidth = 9;

// Whether the display shows a glyph for this byte: not for the control
// characters and the five bytes the code page leaves undefined.
bool DisplayShowsChar(uint8_t byte);

// Row y (0..11) of the glyph of `byte`, bit 7 the leftmost pixel; 0 for a
// byte without a glyph.
uint8_t DisplayGlyphRow(uint8_t byte, int y);

// Windows-1250 `text`, one glyph per 9-pixel cell from x, the glyphs' top
// row at `top`; nothing is drawn at or right of `clipRight`.
void DrawDisplayText(PixelImage& image, int x, int top, const std::string& text, Rgb ink, int clipRight);

// The alpha-mode indicator: a black A on display green, 6 x 12.
PixelImage AlphaIndicatorImage();

}  // namespace zemlix
