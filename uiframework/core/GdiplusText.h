#pragma once

// Text through GDI+, for layered windows: GDI leaves the alpha of the pixels it writes at
// 0, which a layered window shows as holes; GDI+ writes the alpha with the colour. Plain
// and markup text share the set-up so both look the same.

#include <windows.h>

#include <gdiplus.h>

namespace SkinUI {

class CPaintManagerUI;

class CGdiplusText
{
public:
    CGdiplusText(HDC dc, CPaintManagerUI* manager);

    Gdiplus::Graphics& Graphics() { return m_graphics; }
    // The colour GDI+ draws an ARGB text colour with: its own RGB, alpha 0xFE.
    static Gdiplus::Color BrushColor(DWORD color);
    // One line of text whose top-left is at (x, y), neither wrapped nor clipped.
    void DrawAt(HFONT font, const wchar_t* text, int length, int x, int y, DWORD color);

private:
    HDC m_dc;
    Gdiplus::Graphics m_graphics;
};

}  // namespace SkinUI
