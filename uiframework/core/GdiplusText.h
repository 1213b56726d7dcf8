#pragma once

// Text through GDI+, for layered windows: GDI leaves the alpha of the pixels it writes at
// 0, which a layered window shows as holes; GDI+ writes the alpha with the colour. Plain
// and markup text share the set-up so both look the same.

#include <windows.h>

#include <gdiplus.h>

#include <utility>
#include <vector>

namespace SkinUI {

class CPaintManagerUI;

class CGdiplusText
{
public:
    CGdiplusText(HDC dc, CPaintManagerUI* manager);
    ~CGdiplusText();

    Gdiplus::Graphics& Graphics() { return m_graphics; }
    // The colour GDI+ draws an ARGB text colour with: its own RGB, alpha 0xFE.
    static Gdiplus::Color BrushColor(DWORD color);
    // One line of text whose top-left is at (x, y), neither wrapped nor clipped. False
    // when GDI+ cannot use the font.
    bool DrawAt(HFONT font, const wchar_t* text, int length, int x, int y, DWORD color);
    // The GDI font as a GDI+ font; null when GDI+ knows no family for it. A face GDI
    // reaches only through a substitute ("MS Shell Dlg") is taken by the face GDI chose.
    static Gdiplus::Font* MakeFont(HDC dc, HFONT font);

private:
    CGdiplusText(const CGdiplusText&);
    CGdiplusText& operator=(const CGdiplusText&);

    // Runs of one text share a handful of fonts: each is made once per text.
    Gdiplus::Font* FontFor(HFONT font);

    HDC m_dc;
    Gdiplus::Graphics m_graphics;
    std::vector<std::pair<HFONT, Gdiplus::Font*>> m_fonts;
};

}  // namespace SkinUI
