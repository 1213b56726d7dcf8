#pragma once

// Opaque rectangles filled on a DC that draws on a 32-bit BI_RGB DIB section, by GDI instead of
// GDI+. GDI+ takes milliseconds to fill or outline a list-sized rectangle through a clipped
// DC (it reads the target back, composes and writes it again), and a skin fills and
// outlines its containers on every paint; GDI's FillRect would be fast but leaves alpha 0,
// a hole in a layered window or in a canvas that is blended later. The pixels written are
// the ones GDI+ writes for an opaque colour: the colour with alpha 255, inside the DC's
// clip.

#include <windows.h>

namespace SkinUI {
namespace DibFill {

// Fills `rect` (logical coordinates, right and bottom excluded) with the opaque colour
// `argb`. False, with nothing drawn, when this cannot be done so: a colour that is not
// opaque, an empty or inverted rectangle, a DC that does not draw on a 32-bit BI_RGB DIB
// section (one with colour masks included) or that maps more than a moved origin (another map mode, the advanced graphics mode).
// The caller then draws it some other way.
bool FillOpaque(HDC dc, const RECT& rect, DWORD argb);

}  // namespace DibFill
}  // namespace SkinUI
