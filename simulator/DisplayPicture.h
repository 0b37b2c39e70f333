#pragma once
// The display as the face shows it, drawn without a window system: the
// glass (kDisplayGlass) with everything DisplayDrawing() lists on it, in the
// display's colours and font. The face paints this picture; the sheet of
// screens places it beside its captions.
#include "base/PixelImage.h"
#include "simulator/SimDisplay.h"

namespace zemlix {

inline constexpr int kDisplayGlassWidth = kDisplayGlass.right - kDisplayGlass.left;
inline constexpr int kDisplayGlassHeight = kDisplayGlass.bottom - kDisplayGlass.top;

// kDisplayGlassWidth x kDisplayGlassHeight pixels, at scale 1.
PixelImage DrawDisplayPicture(const SimDisplay& d);

}  // namespace zemlix
