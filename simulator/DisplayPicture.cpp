/*
 * Renders a SimDisplay onto a new glass-sized green image by replaying DisplayDrawing's operations
 * in order. Bitmap operations are built from their face bitmap numbers and blitted, and text
 * operations are drawn with the display font. Operations give face coordinates, and each one is
 * shifted by the glass's top-left corner.
 */
#include "simulator/DisplayPicture.h"

#include "simulator/DisplayFont.h"
#include "simulator/FaceKeys.h"

namespace zemlix {
namespace {

// The display's pieces of the face pictures (541 to 545).
PixelImage DisplayPiece(int bitmap) {
    switch (bitmap) {
    case kBitmapCursorCell: return PixelImage(9, 13, kDisplayDarkGreen);
    case kBitmapSelectionBar: return PixelImage(144, 13, kDisplayDarkGreen);
    case kBitmapBlankStrip: return PixelImage(144, 13, kDisplayGreen);
    case kBitmapAlphaOn: return AlphaIndicatorImage();
    case kBitmapAlphaOff: return PixelImage(6, 12, kDisplayGreen);
    // Any other bitmap number gives a default-constructed PixelImage.
    default: return PixelImage();
    }
}

}  // namespace

PixelImage DrawDisplayPicture(const SimDisplay& d) {
    const int gx = kDisplayGlass.left, gy = kDisplayGlass.top;
    PixelImage glass(kDisplayGlassWidth, kDisplayGlassHeight, kDisplayGreen);
    for (const DisplayDrawOp& op : DisplayDrawing(d)) {
        if (op.kind == DisplayDrawOp::Bitmap) {
            glass.Blit(DisplayPiece(op.bitmap), op.x - gx, op.y - gy);
            continue;
        }
        // kGlyphTop moves the glyphs down within their text row. White ink is used for selected
        // text, and the clip is kDisplayTextRight in glass coordinates.
        DrawDisplayText(glass, op.x - gx, op.y + kGlyphTop - gy, op.text, op.white ? kDisplaySelectedInk : kDisplayInk,
                        kDisplayTextRight - gx);
    }
    return glass;
}

}  // namespace zemlix
