// Fills, gradients, lines, outlines and the alpha blend every other drawing builds on.

#include "UIRender.h"

#include <gdiplus.h>

#include "DibFill.h"
#include "RenderPlatform.h"

namespace SkinUI {

namespace {

int RedOf(DWORD argb)
{
    return (argb >> 16) & 0xFF;
}

int GreenOf(DWORD argb)
{
    return (argb >> 8) & 0xFF;
}

int BlueOf(DWORD argb)
{
    return argb & 0xFF;
}

BYTE AlphaOf(DWORD argb)
{
    return static_cast<BYTE>(argb >> 24);
}

// A memory DC holding a 32-bit DIB of the given size, freed with the object.
class DibCanvas
{
public:
    // A non-positive size leaves every handle null, so IsValid reports false.
    DibCanvas(HDC compatible, int width, int height) : m_dc(NULL), m_bitmap(NULL), m_old(NULL), m_pixels(NULL)
    {
        if (width <= 0 || height <= 0)
            return;
        m_dc = CreateCompatibleDC(compatible);
        if (m_dc != NULL)
            m_bitmap = CUIRender::CreateDib32(m_dc, width, height, &m_pixels);
        if (m_bitmap != NULL)
            m_old = SelectObject(m_dc, m_bitmap);
    }
    ~DibCanvas()
    {
        // The bitmap is deselected before it is deleted, and the DC goes last.
        if (m_old != NULL)
            SelectObject(m_dc, m_old);
        if (m_bitmap != NULL)
            DeleteObject(m_bitmap);
        if (m_dc != NULL)
            DeleteDC(m_dc);
    }
    // Valid only when the bitmap is selected and its pixels are reachable.
    bool IsValid() const { return m_old != NULL && m_pixels != NULL; }
    HDC GetDC() const { return m_dc; }
    DWORD* GetPixels() const { return reinterpret_cast<DWORD*>(m_pixels); }

private:
    // Declared and never defined, so a copy cannot free the same handles twice.
    DibCanvas(const DibCanvas&);
    DibCanvas& operator=(const DibCanvas&);

    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    BYTE* m_pixels;
};

// The band count is 2 to the power of the returned shift, from 2 bands below 4 steps up to 64
// bands from 64 steps. For example, 20 steps gives shift 4, so 16 bands.
int GradientBandShift(int steps)
{
    if (steps < 4)
        return 1;
    if (steps < 8)
        return 2;
    if (steps < 16)
        return 3;
    if (steps < 32)
        return 4;
    if (steps < 64)
        return 5;
    return 6;
}

// Solid bands from colour 2 at the far end (bottom or right) to colour 1 at the near one.
void FillGradientBands(HDC dc, const RECT& rect, DWORD color1, DWORD color2, bool vertical, int steps)
{
    const int shift = GradientBandShift(steps);
    const int bands = 1 << shift;
    const int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    const int end = vertical ? rect.bottom : rect.right;
    for (int i = 0; i < bands; ++i) {
        // Band 0 is pure colour 2; each later band moves 1/bands of the way towards colour 1.
        const int r = (RedOf(color2) * (bands - i) + RedOf(color1) * i) >> shift;
        const int g = (GreenOf(color2) * (bands - i) + GreenOf(color1) * i) >> shift;
        const int b = (BlueOf(color2) * (bands - i) + BlueOf(color1) * i) >> shift;
        RECT band = rect;
        // Cut points are proportional and measured from the far end, so the bands tile the length
        // without gaps. For example, length 10 with 4 bands gives [end-2,end), [end-5,end-2),
        // [end-7,end-5) and [end-10,end-7).
        const int from = end - ((length * (i + 1)) >> shift);
        const int to = end - ((length * i) >> shift);
        // Skipped when the length is shorter than the band count and the band rounds to nothing.
        if (from >= to)
            continue;
        if (vertical) {
            band.top = from;
            band.bottom = to;
        } else {
            band.left = from;
            band.right = to;
        }
        HBRUSH brush = CreateSolidBrush(RGB(r, g, b));
        FillRect(dc, &band, brush);
        DeleteObject(brush);
    }
}

void FillGradientOpaque(HDC dc, const RECT& rect, DWORD color1, DWORD color2, bool vertical, int steps)
{
    GradientFillFunction gradientFill = CurrentRenderPlatform().gradientFill;
    if (gradientFill == NULL) {
        FillGradientBands(dc, rect, color1, color2, vertical, steps);
        return;
    }
    TRIVERTEX vertices[2];
    const DWORD colors[2] = {color1, color2};
    for (int i = 0; i < 2; ++i) {
        vertices[i].x = i == 0 ? rect.left : rect.right;
        vertices[i].y = i == 0 ? rect.top : rect.bottom;
        // The 8-bit channels are widened to GradientFill's 16-bit ones by shifting. Vertex 0 sits
        // at the top-left with colour 1, vertex 1 at the bottom-right with colour 2.
        vertices[i].Red = static_cast<COLOR16>(RedOf(colors[i]) << 8);
        vertices[i].Green = static_cast<COLOR16>(GreenOf(colors[i]) << 8);
        vertices[i].Blue = static_cast<COLOR16>(BlueOf(colors[i]) << 8);
        vertices[i].Alpha = 0xFF00;
    }
    GRADIENT_RECT mesh = {0, 1};
    gradientFill(dc, vertices, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

class GdiPen
{
public:
    // Selects the new pen for the object's lifetime; the destructor restores the old one and
    // deletes the pen.
    GdiPen(HDC dc, int style, int width, DWORD color)
        : m_dc(dc), m_pen(CreatePen(style, width, ArgbToColorRef(color))), m_old(SelectObject(dc, m_pen))
    {
    }
    ~GdiPen()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_pen);
    }

private:
    GdiPen(const GdiPen&);
    GdiPen& operator=(const GdiPen&);

    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_old;
};

}  // namespace

HBITMAP CUIRender::CreateDib32(HDC dc, int width, int height, BYTE** pixels)
{
    void* bits = NULL;
    // A positive height gives a bottom-up DIB. The pixel pointer is only written when requested.
    HBITMAP bitmap = CreateDibSection32(dc, width, height, &bits);
    if (pixels != NULL)
        *pixels = static_cast<BYTE*>(bits);
    return bitmap;
}

void CUIRender::FillRectArgb(HDC dc, const RECT& rect, DWORD color)
{
    // A colour below 0x01000000 has a zero alpha byte and is fully transparent, so nothing is
    // drawn.
    if (color < 0x01000000 || dc == NULL)
        return;
    if (DibFill::FillOpaque(dc, rect, color))
        return;
    // GDI+ only runs when DibFill::FillOpaque reports it did not fill.
    EnsureGdiplus();
    Gdiplus::Graphics graphics(dc);
    Gdiplus::SolidBrush brush(Gdiplus::Color(static_cast<Gdiplus::ARGB>(color)));
    graphics.FillRectangle(&brush, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                           static_cast<INT>(rect.right - rect.left), static_cast<INT>(rect.bottom - rect.top));
}

void CUIRender::FillGradient(HDC dc, const RECT& rect, DWORD color1, DWORD color2, bool vertical, int steps)
{
    // The layer's alpha is the average of the two ends. For example, 0xFF and 0x80 give (255 +
    // 128) / 2 = 191, which takes the blended path; only two opaque ends reach 255.
    const int alpha = (AlphaOf(color1) + AlphaOf(color2)) / 2;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (alpha == 0 || width <= 0 || height <= 0)
        return;
    if (alpha >= 255) {
        FillGradientOpaque(dc, rect, color1, color2, vertical, steps);
        return;
    }
    DibCanvas canvas(dc, width, height);
    if (!canvas.IsValid())
        return;
    const RECT local = {0, 0, width, height};
    // The gradient is drawn opaque at local coordinates, then blended onto the target with the
    // constant alpha.
    FillGradientOpaque(canvas.GetDC(), local, color1, color2, vertical, steps);
    GdiFlush();
    // Whichever way the bands were drawn, the layer is opaque; its constant alpha does the
    // blending.
    DWORD* pixels = canvas.GetPixels();
    for (int i = 0; i < width * height; ++i)
        pixels[i] |= 0xFF000000;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
    AlphaBlendAny(dc, rect.left, rect.top, width, height, canvas.GetDC(), 0, 0, width, height, blend);
}

void CUIRender::StrokeLine(HDC dc, const RECT& points, int width, DWORD color, int penStyle)
{
    // The points rect holds two endpoints, (left, top) and (right, bottom), not a box.
    GdiPen pen(dc, penStyle, width, color);
    MoveToEx(dc, points.left, points.top, NULL);
    LineTo(dc, points.right, points.bottom);
}

void CUIRender::StrokeRectGdiplus(HDC dc, const RECT& rect, int width, DWORD color)
{
    // A one-pixel opaque outline is four one-pixel fills: top and bottom rows whole, the
    // sides between them, so no pixel is drawn twice.
    if (width == 1 && rect.right - rect.left >= 2 && rect.bottom - rect.top >= 2) {
        const RECT top = {rect.left, rect.top, rect.right, rect.top + 1};
        // If the first row cannot be filled this way, the whole outline falls back to GDI+.
        if (DibFill::FillOpaque(dc, top, color)) {
            const RECT bottom = {rect.left, rect.bottom - 1, rect.right, rect.bottom};
            DibFill::FillOpaque(dc, bottom, color);
            // At a height of exactly 2, the top and bottom rows already cover every pixel.
            if (rect.bottom - rect.top > 2) {
                const RECT left = {rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1};
                const RECT right = {rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1};
                DibFill::FillOpaque(dc, left, color);
                DibFill::FillOpaque(dc, right, color);
            }
            return;
        }
    }
    EnsureGdiplus();
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Pen pen(Gdiplus::Color(static_cast<Gdiplus::ARGB>(color)), static_cast<Gdiplus::REAL>(width));
    pen.SetAlignment(Gdiplus::PenAlignmentInset);
    // Width and height are reduced by one so that, together with inset alignment, the outline
    // stays inside the rect.
    graphics.DrawRectangle(&pen, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                           static_cast<INT>(rect.right - rect.left - 1), static_cast<INT>(rect.bottom - rect.top - 1));
}

void CUIRender::StrokeRoundRect(HDC dc, const RECT& rect, int width, int ellipseWidth, int ellipseHeight, DWORD color,
                                int penStyle)
{
    GdiPen pen(dc, penStyle, width, color);
    // With the null brush selected, only the outline is drawn and the interior is left as it was.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, ellipseWidth, ellipseHeight);
    SelectObject(dc, oldBrush);
}

void CUIRender::AvoidZeroRgb(DWORD& color)
{
    // Only an all-zero RGB is changed: 0xFF000000 becomes 0xFF000001 and the alpha byte is kept.
    if ((color & 0x00FFFFFF) == 0)
        color += 1;
}

DWORD CUIRender::BlendPixel(DWORD a, double weightA, DWORD b, double weightB)
{
    DWORD result = 0;
    // All four bytes, alpha included, are weighted and clamped to 0..255. For example, 200 × 0.5 +
    // 100 × 0.8 = 180.
    for (int shift = 0; shift < 32; shift += 8) {
        double channel = ((a >> shift) & 0xFF) * weightA + ((b >> shift) & 0xFF) * weightB;
        if (channel > 255)
            channel = 255;
        if (channel < 0)
            channel = 0;
        result |= static_cast<DWORD>(channel) << shift;
    }
    return result;
}

bool CUIRender::SoftwareAlphaBlend(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                                   int sourceY, int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    // An empty area counts as success, while canvases that cannot be created return false.
    if (width <= 0 || height <= 0)
        return true;
    DibCanvas sourceCopy(target, width, height);
    DibCanvas targetCopy(target, width, height);
    if (!sourceCopy.IsValid() || !targetCopy.IsValid())
        return false;
    // COLORONCOLOR keeps the alpha bytes that HALFTONE would clear.
    SetStretchBltMode(sourceCopy.GetDC(), COLORONCOLOR);
    // The source is stretched to the destination size first, so the two copies line up pixel for
    // pixel.
    StretchBlt(sourceCopy.GetDC(), 0, 0, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY);
    BitBlt(targetCopy.GetDC(), 0, 0, width, height, target, x, y, SRCCOPY);
    GdiFlush();

    // The source is premultiplied: it is already weighted by its own alpha and only the
    // constant alpha remains to apply to it; the target keeps what the source leaves.
    const double constant = blend.SourceConstantAlpha / 255.0;
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    DWORD* src = sourceCopy.GetPixels();
    DWORD* dst = targetCopy.GetPixels();
    for (int i = 0; i < width * height; ++i) {
        const int sourceAlpha = perPixel ? static_cast<int>(src[i] >> 24) : 255;
        // For example, constant alpha 128 and source alpha 255 give a weight of about 0.502, so
        // the target keeps about 0.498 of itself.
        double weight = sourceAlpha * blend.SourceConstantAlpha / 255.0 / 255.0;
        if (weight < 0)
            weight = 0;
        // Without AC_SRC_ALPHA, every source pixel counts as opaque.
        const DWORD pixel = perPixel ? src[i] : (src[i] | 0xFF000000);
        dst[i] = BlendPixel(pixel, constant, dst[i], 1.0 - weight);
    }
    return BitBlt(target, x, y, width, height, targetCopy.GetDC(), 0, 0, SRCCOPY) != FALSE;
}

bool CUIRender::AlphaBlendAny(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                              int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    AlphaBlendFunction alphaBlend = CurrentRenderPlatform().alphaBlend;
    // The system AlphaBlend is used when present and the software blend otherwise; either way the
    // result is true on success.
    if (alphaBlend != NULL)
        return alphaBlend(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend) !=
               FALSE;
    return SoftwareAlphaBlend(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend);
}

}  // namespace SkinUI
