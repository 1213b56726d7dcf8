#pragma once

// The msimg32 entry points the renderer uses, looked up once per process. Either may be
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

// Makes sure GDI+ is running for the drawing calls that need it; started once and kept
// for the process.
void EnsureGdiplus();

}  // namespace SkinUI
