#pragma once

// GDI drawing into a 32-bit picture leaves alpha 0 behind, and some drawing (the text
// services' own) clears the alpha of pixels it did not even change. In a layered window
// that punches holes into the window. This keeps a copy of an area before such drawing and
// afterwards gives every pixel whose colour did not change its alpha back and makes every
// pixel that was drawn opaque.

#include <windows.h>

namespace SkinUI {

class CGdiAlphaRepair
{
public:
    // Does nothing at all unless `active` (the picture belongs to a layered window).
    CGdiAlphaRepair(HDC dc, const RECT& area, bool active);
    ~CGdiAlphaRepair();

    // Call after the drawing; the destructor does nothing more.
    void Finish();

private:
    CGdiAlphaRepair(const CGdiAlphaRepair&);
    CGdiAlphaRepair& operator=(const CGdiAlphaRepair&);

    void Release();

    HDC m_dc;
    RECT m_area;
    HDC m_memoryDC;
    HBITMAP m_before;
    HGDIOBJ m_oldBitmap;
    DWORD* m_beforeBits;
};

}  // namespace SkinUI
