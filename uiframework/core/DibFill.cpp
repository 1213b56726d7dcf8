// Opaque fills written into the DC's own DIB section; see DibFill.h for why.

#include "DibFill.h"

namespace SkinUI {
namespace DibFill {

bool FillOpaque(HDC dc, const RECT& rect, DWORD argb)
{
    if (dc == NULL || (argb >> 24) != 0xFF || rect.right <= rect.left || rect.bottom <= rect.top)
        return false;
    // GDI would scale with the DC's mapping and world transform, GDI+ does not.
    if (GetMapMode(dc) != MM_TEXT || GetGraphicsMode(dc) == GM_ADVANCED)
        return false;
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION dib;
    if (bitmap == NULL || GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBitsPixel != 32)
        return false;
    // GDI+ takes a DIB with colour masks (BI_BITFIELDS) for one without alpha and does not
    // write the 255 that the copy below would: such a DIB is left to GDI+.
    if (dib.dsBmih.biCompression != BI_RGB)
        return false;

    // One 32-bit source pixel stretched over the rectangle: GDI copies its four bytes,
    // alpha included, honours the clip, the origin and the DIB's orientation (which
    // GetObject does not always report) and does it at memory speed.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    const int lines = StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, 1, 1,
                                    &argb, &info, DIB_RGB_COLORS, SRCCOPY);
    if (oldMode != 0)
        SetStretchBltMode(dc, oldMode);
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
}

}  // namespace DibFill
}  // namespace SkinUI
