#pragma once

// The stateless drawing operations every control's paint code uses: fills, gradients,
// lines, nine-grid image blits, images by name, plain and markup text. Colours are 32-bit
// ARGB (alpha in the top byte); a GDI colour is the same with red and blue swapped and the
// alpha dropped.

#include <windows.h>

#include "ImageInfo.h"
#include "UIString.h"

namespace Gdiplus {
class Image;
}

namespace SkinUI {

class CPaintManagerUI;
class CControlUI;

// Narrows a DC's clip to a rectangle (or rounded rectangle) for the guard's lifetime and
// restores the previous clip when the guard goes away.
class CUIClip
{
public:
    CUIClip();
    ~CUIClip();

    static void ClipToRect(HDC dc, RECT rect, CUIClip& guard);
    static void ClipToRoundRect(HDC dc, RECT rect, RECT roundBox, int ellipseWidth, int ellipseHeight, CUIClip& guard);
    // Paint outside the guard for a while, then narrow again.
    static void SelectSavedClip(HDC dc, CUIClip& guard);
    static void ReselectClip(HDC dc, CUIClip& guard);

    RECT rect;
    HDC dc;
    HRGN region;
    HRGN savedRegion;

private:
    CUIClip(const CUIClip&);
    CUIClip& operator=(const CUIClip&);

    void Begin(HDC target, const RECT& clip, HRGN narrowed);
};

class CUIRender
{
public:
    // Bottom-up 32-bit BI_RGB DIB section; null on failure.
    static HBITMAP CreateDib32(HDC dc, int width, int height, BYTE** pixels);

    // Nothing at alpha 0 (below 0x01000000); any other alpha blends.
    static void FillRectArgb(HDC dc, const RECT& rect, DWORD color);
    static void FillGradient(HDC dc, const RECT& rect, DWORD color1, DWORD color2, bool vertical, int steps);
    static void StrokeLine(HDC dc, const RECT& points, int width, DWORD color, int penStyle = PS_SOLID);
    static void StrokeRectGdiplus(HDC dc, const RECT& rect, int width, DWORD color);
    static void StrokeRoundRect(HDC dc, const RECT& rect, int width, int ellipseWidth, int ellipseHeight, DWORD color,
                                int penStyle = PS_SOLID);

    // Draws `bitmap`'s `source` into `dest` cut in nine by the `corner` insets: corners
    // copied, edges stretched along their length, the middle stretched or tiled. Only the
    // parts meeting `paint` are drawn.
    static void BlitNineGrid(HDC dc, HBITMAP bitmap, const RECT& dest, const RECT& paint, const RECT& source,
                             const RECT& corner, bool perPixelAlpha, BYTE fade = 255, bool hole = false,
                             bool xtiled = false, bool ytiled = false);
    // The same with the source cut by insets of its own: an image drawn at a scale the skin
    // has no file for keeps the corners drawn in its file while the destination's grow.
    static void BlitNineGrid(HDC dc, HBITMAP bitmap, const RECT& dest, const RECT& paint, const RECT& source,
                             const RECT& corner, const RECT& sourceCorner, bool perPixelAlpha, BYTE fade, bool hole,
                             bool xtiled, bool ytiled);

    static DWORD ShiftColorHsl(DWORD color, short hue, short saturation, short lightness);
    static void ShiftImageHsl(ImageInfo* image, short hue, short saturation, short lightness, bool on);
    static void AvoidZeroRgb(DWORD& color);
    // Channels of a × weightA + channels of b × weightB, each truncated.
    static DWORD BlendPixel(DWORD a, double weightA, DWORD b, double weightB);
    // AlphaBlend done by hand for systems without msimg32, with the same arguments.
    static bool SoftwareAlphaBlend(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                                   int sourceY, int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
    // The platform AlphaBlend, or the software one where msimg32 lacks it.
    static bool AlphaBlendAny(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                              int sourceWidth, int sourceHeight, BLENDFUNCTION blend);

    // The control painted into a bottom-up 32-bit DIB of the rectangle's size (drag images).
    static HBITMAP RenderControlToDib(CPaintManagerUI* manager, CControlUI* control, RECT rect);

    // Images named by attribute strings. `item` is the control rectangle, `paint` the
    // rectangle being repainted.
    static bool DrawImageSpec(HDC dc, CPaintManagerUI* manager, const RECT& item, const RECT& paint,
                              const wchar_t* imageString, const wchar_t* modifier = NULL);
    static bool DrawParsedImage(HDC dc, CPaintManagerUI* manager, const RECT& item, const RECT& paint,
                                const ImageDrawInfo* info);
    // False only when the name is empty or the image cannot be had.
    static bool DrawImageByName(HDC dc, CPaintManagerUI* manager, const RECT& dest, const RECT& item, const RECT& paint,
                                const wchar_t* name, const wchar_t* resourceType, RECT source, const RECT& corner,
                                DWORD mask, BYTE fade = 255, bool hole = false, bool xtiled = false,
                                bool ytiled = false);

    // What one image may cost, checked before anything is allocated: the bytes of its file
    // (a zip item may claim any size) and its decoded pixels (4 bytes each, held twice
    // while decoding). An 8K screen's picture (7680 x 4320) fits.
    static constexpr DWORD kMaxImageFileBytes = 64 * 1024 * 1024;
    static constexpr int kMaxImageSide = 16384;
    static constexpr int kMaxImagePixels = 32 * 1024 * 1024;
    // Why the last load or decode on this thread failed: "Image file too large", "Image
    // too large", "Image not found", "Image not decoded"; empty after a success.
    static const wchar_t* GetLastImageError();

    // Decoded images from the resource module, the skin folder, the skin zip or a full
    // path. Null when nothing yields bytes or they do not decode.
    static ImageInfo* LoadImageByName(const wchar_t* name, const wchar_t* resourceType = NULL, DWORD mask = 0,
                                      HINSTANCE resourceModule = NULL);
    static ImageInfo* LoadImageById(UINT resourceId, const wchar_t* resourceType = NULL, DWORD mask = 0,
                                    HINSTANCE resourceModule = NULL);
    // `nameOrId` is a name or a MAKEINTRESOURCE id (then `resourceType` is required).
    static ImageInfo* DecodeImageToDib(const wchar_t* nameOrId, const wchar_t* resourceType, DWORD mask,
                                       HINSTANCE resourceModule);
    // Decodes bytes already in memory (a PNG, JPEG, BMP, GIF, ...).
    static ImageInfo* DecodeImageBytes(const BYTE* bytes, DWORD size, DWORD mask);
    static void ReleaseImageRecord(ImageInfo* image, bool deleteRecord = true);
    // Whether a name (no resource type) yields bytes from the skin sources.
    static bool ImageFileExists(const wchar_t* name);

    static Gdiplus::Image* LoadGdiplusImageFromSkin(const wchar_t* name);
    static Gdiplus::Image* GdiplusImageFromMemory(const void* bytes, DWORD length);

    // Text with DT_ flags; DT_CALCRECT measures into `rect` instead of drawing.
    static void DrawPlainText(HDC dc, CPaintManagerUI* manager, RECT& rect, const wchar_t* text, DWORD color, int font,
                              UINT format);
    static void DrawTextOnColor(HDC dc, CPaintManagerUI* manager, RECT& rect, const wchar_t* text, DWORD textColor,
                                int font, UINT format, DWORD backColor);
    // Text with inline tags. `linkCount` holds the capacity of `links` and `linkNames` on
    // entry and the number of links found on return.
    static void DrawMarkupText(HDC dc, CPaintManagerUI* manager, RECT& rect, const wchar_t* text, DWORD color,
                               RECT* links, CUIString* linkNames, int& linkCount, UINT format);
};

}  // namespace SkinUI
