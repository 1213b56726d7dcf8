// Where the renderer finds AlphaBlend, GradientFill and GDI+.

#include "RenderPlatform.h"

#include <gdiplus.h>

#include "DpiPlatform.h"

namespace SkinUI {

namespace {

template <typename Function>
Function LookUp(HMODULE module, const char* name)
{
    return module != NULL ? FunctionFromProc<Function>(GetProcAddress(module, name)) : NULL;
}

RenderPlatform LoadPlatform()
{
    HMODULE msimg = LoadLibraryW(L"msimg32.dll");
    RenderPlatform platform = {LookUp<AlphaBlendFunction>(msimg, "AlphaBlend"),
                               LookUp<GradientFillFunction>(msimg, "GradientFill")};
    return platform;
}

}  // namespace

RenderPlatform& CurrentRenderPlatform()
{
    static RenderPlatform platform = LoadPlatform();
    return platform;
}

void EnsureGdiplus()
{
    static ULONG_PTR token = 0;
    if (token != 0)
        return;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, NULL) != Gdiplus::Ok)
        token = 0;
}

}  // namespace SkinUI
