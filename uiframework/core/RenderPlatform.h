#pragma once

// What the renderer takes from the system: the msimg32 entry points, looked up once per
// process, DIB sections, GDI colours and GDI+. Either may be
// missing on an old or stripped system; the renderer then falls back to its own code.
// Tests may clear them to exercise those fallbacks.

#include <windows.h>

namespace SkinUI {

typedef BOOL(WINAPI* AlphaBlendFunction)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
typedef BOOL(WINAPI* GradientFillFunction)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

struct RenderPlatform
{
    AlphaBlendFunction alphaBlend;
    GradientFillFunction gradientFill;
};

RenderPlatform& CurrentRenderPlatform();

// A 32-bit BI_RGB DIB section; a negative height makes its rows run top-down.
HBITMAP CreateDibSection32(HDC dc, int width, int height, void** pixels);

// An ARGB colour as GDI takes it: red and blue swapped, alpha dropped.
inline COLORREF ArgbToColorRef(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

inline bool RectsMeet(const RECT& a, const RECT& b)
{
    RECT common;
    return IntersectRect(&common, &a, &b) != FALSE;
}

// What CUIRender::GetLastImageError reports next on this thread (null: no error).
void SetLastImageError(const wchar_t* error);

// Makes sure GDI+ is running for the drawing calls that need it; started once and kept
// for the process.
void EnsureGdiplus();

}  // namespace SkinUI
