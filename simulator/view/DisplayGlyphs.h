#pragma once
// The simulated display's font: a pixel glyph for every Windows-1250
// character the display shows, 8 x 12 pixels (kGlyphWidth x kGlyphHeight),
// drawn from the left of its 9-pixel cell at kGlyphTop below the line's text
// y. The glyphs come from the misc-fixed 8x13 bitmap font at build time.
#include <QImage>

#include <array>
#include <cstdint>

namespace zemlix {

// Whether the display shows a glyph for this byte: not for the control
// characters and the five bytes the code page leaves undefined.
bool DisplayShowsChar(uint8_t byte);

// The glyphs in one colour, on a transparent ground.
class DisplayGlyphs {
public:
    explicit DisplayGlyphs(QRgb colour);
    // Empty for a byte without a glyph.
    const QImage& Glyph(uint8_t byte) const { return glyphs_[byte]; }

private:
    std::array<QImage, 256> glyphs_;
};

}  // namespace zemlix
