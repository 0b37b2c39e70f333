/*
 * Builds the display font's images from a 256-entry table of twelve one-byte pixel rows. Each
 * shown byte gets an 8 x 12 image with its set bits painted in one colour on transparency. Bytes
 * without a glyph keep an empty image.
 */
#include "simulator/view/DisplayGlyphs.h"

#include "simulator/SimDisplay.h"

namespace zemlix {
namespace {

struct GlyphRows {
    bool shown;
    uint8_t rows[kGlyphHeight];  // bit 7 is the leftmost pixel
};

const GlyphRows kGlyphRows[256] = {
#include "DisplayGlyphRows.inc"
};

}  // namespace

bool DisplayShowsChar(uint8_t byte) { return kGlyphRows[byte].shown; }

DisplayGlyphs::DisplayGlyphs(QRgb colour) {
    for (int byte = 0; byte < 256; ++byte) {
        const GlyphRows& g = kGlyphRows[byte];
        if (!g.shown) continue;
        QImage image(kGlyphWidth, kGlyphHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x)
                if (g.rows[y] & (0x80 >> x)) image.setPixel(x, y, colour);
        glyphs_[byte] = image;
    }
}

}  // namespace zemlix
