// Where the renderer finds AlphaBlend, GradientFill, DIB sections and GDI+.

#include "RenderPlatform.h"

#include <gdiplus.h>

#include "DpiPlatform.h"

namespace SkinUI {

namespace {

template <typename Function>
Function LookUp(HMODULE module, const char* name)
{
    // A null module gives a null function, the same as a missing export.
    return module != NULL ? FunctionFromProc<Function>(GetProcAddress(module, name)) : NULL;
}

RenderPlatform LoadPlatform()
{
    // The library handle is never freed, so the looked-up addresses stay valid for the process.
    // Either entry may be null.
    HMODULE msimg = LoadLibraryW(L"msimg32.dll");
    RenderPlatform platform = {LookUp<AlphaBlendFunction>(msimg, "AlphaBlend"),
                               LookUp<GradientFillFunction>(msimg, "GradientFill")};
    return platform;
}

}  // namespace

RenderPlatform& CurrentRenderPlatform()
{
    // Built once on first use and returned by reference, so the fields can be changed afterwards.
    static RenderPlatform platform = LoadPlatform();
    return platform;
}

HBITMAP CreateDibSection32(HDC dc, int width, int height, void** pixels)
{
    BITMAPINFO info;
    ZeroMemory(&info, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The size uses the absolute height because a negative height only flips the row order. For
    // example, 10 × -4 gives 160 bytes.
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height < 0 ? -height : height) * 4;
    void* bits = NULL;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    *pixels = bitmap != NULL ? bits : NULL;
    return bitmap;
}

void EnsureGdiplus()
{
    // The token stays 0 after a failed start, so the next call tries again.
    static ULONG_PTR token = 0;
    if (token != 0)
        return;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, NULL) != Gdiplus::Ok)
        token = 0;
}

}  // namespace SkinUI
