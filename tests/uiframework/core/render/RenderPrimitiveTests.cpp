/*
 * Tests CUIRender's drawing primitives by drawing onto RenderTest canvases and reading the pixels
 * back. Covered are ARGB fills, gradients, lines, outlines and round rectangles, the software
 * alpha blend, colour helpers, HSL shifting of kept image pixels, clip guards and DIB creation.
 * The final test draws fills and outlines with CUIRender and with direct GDI+ calls onto twin DIB
 * sections. It covers every combination of orientation, compression, DC state, background, colour
 * and rectangle, and requires every raw DWORD to match. PlatformRestorer lets a test remove a
 * platform function and have it put back when the test exits.
 */
#include <doctest/doctest.h>

#include "RenderPlatform.h"
#include "RenderTestSupport.h"
#include "UIRender.h"

#include <gdiplus.h>

using namespace SkinUI;
using RenderTest::Canvas;

namespace {

const DWORD kWhite = 0xFFFFFFFF;

// Puts the platform's msimg32 functions back however a test leaves.
struct PlatformRestorer
{
    // The whole platform table is copied in and assigned back in the destructor, so a REQUIRE that
    // ends the test early still restores it.
    PlatformRestorer() : saved(CurrentRenderPlatform()) {}
    ~PlatformRestorer() { CurrentRenderPlatform() = saved; }
    RenderPlatform saved;
};

// A premultiplied 32-bit DIB of one colour in a memory DC, as a blend source.
struct SourceBitmap
{
    // The premultiplied value is written unchanged into every pixel of a size by size canvas.
    explicit SourceBitmap(DWORD premultiplied, int size = 4) : canvas(size, size, premultiplied) {}
    Canvas canvas;
};

}  // namespace

TEST_CASE("a colour of alpha 0 fills nothing and any other alpha blends")
{
    struct Case
    {
        DWORD color;
        DWORD expected;
        int tolerance;
    } cases[] = {
        {0x00FFFFFF, 0x000000, 0},                             // alpha 0: untouched black
        {0x00000000, 0x000000, 0}, {0x01FFFFFF, 0x010101, 1},  // nearly transparent white still draws
        {0xFF00FF00, 0x00FF00, 0}, {0x80FFFFFF, 0x808080, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.color);
        Canvas canvas(8, 8, 0xFF000000);
        // Pixels 0,0 and 6,6 lie just outside this right-exclusive rectangle, so they must stay
        // black.
        const RECT rect = {2, 2, 6, 6};
        CUIRender::FillRectArgb(canvas.Dc(), rect, c.color);
        CHECK(RenderTest::Near(canvas.Pixel(3, 3), c.expected, c.tolerance));
        CHECK(canvas.Rgb(0, 0) == 0);
        CHECK(canvas.Rgb(6, 6) == 0);
    }
}

TEST_CASE("gradients run from the first colour to the second along their axis")
{
    Canvas canvas(16, 64, kWhite);
    const RECT rect = {0, 0, 16, 64};
    // true runs the gradient from top to bottom; 64 is the step count.
    CUIRender::FillGradient(canvas.Dc(), rect, 0xFFFF0000, 0xFF0000FF, true, 64);
    CHECK(RenderTest::Red(canvas.Pixel(8, 0)) > 240);
    CHECK(RenderTest::Blue(canvas.Pixel(8, 63)) > 240);
    // Halfway down, red and blue are each near 0x80.
    CHECK(RenderTest::Near(canvas.Pixel(8, 32), 0x800080, 8));
    // Rows are uniform across a vertical gradient.
    CHECK(canvas.Pixel(0, 20) == canvas.Pixel(15, 20));

    Canvas horizontal(64, 4, kWhite);
    const RECT wide = {0, 0, 64, 4};
    CUIRender::FillGradient(horizontal.Dc(), wide, 0xFF000000, 0xFF00FF00, false, 64);
    CHECK(RenderTest::Green(horizontal.Pixel(0, 1)) < 16);
    CHECK(RenderTest::Green(horizontal.Pixel(63, 1)) > 240);
}

TEST_CASE("a gradient's alpha is the mean of its two colours' alphas")
{
    Canvas none(8, 8, kWhite);
    const RECT rect = {0, 0, 8, 8};
    // Both alphas are 0, so their mean is 0 and nothing is drawn.
    CUIRender::FillGradient(none.Dc(), rect, 0x00000000, 0x00000000, true, 16);
    CHECK(none.CountNot(kWhite) == 0);

    // Black over white at alpha (255 + 0) / 2 = 127.
    Canvas half(8, 8, kWhite);
    CUIRender::FillGradient(half.Dc(), rect, 0xFF000000, 0x00000000, true, 16);
    // White times (1 - 127/255) leaves about 0x80 per channel.
    CHECK(RenderTest::Near(half.Pixel(4, 4), 0x808080, 1));
}

TEST_CASE("without GradientFill the gradient is drawn in bands")
{
    PlatformRestorer restorer;
    // Removing GradientFill forces the banded fallback.
    CurrentRenderPlatform().gradientFill = NULL;
    Canvas canvas(4, 32, kWhite);
    const RECT rect = {0, 0, 4, 32};
    // 16 steps make 2^4 = 16 bands of 2 rows; band 0, at the bottom, has colour 2.
    CUIRender::FillGradient(canvas.Dc(), rect, 0xFF000000, 0xFFF00000, true, 16);
    CHECK(canvas.Rgb(0, 31) == 0xF00000);
    CHECK(canvas.Rgb(0, 30) == 0xF00000);
    // Row 29 starts band 1, with red 0xF0 * 15 / 16 = 0xE1. Band 15, at the top, gets 0xF0 / 16 =
    // 0x0F, so no band shows the first colour exactly.
    CHECK(canvas.Rgb(0, 29) == (((0xF0 * 15) >> 4) << 16));
    CHECK(canvas.Rgb(0, 0) == (((0xF0 * 1) >> 4) << 16));
    // The banded layer is opaque too, so a translucent gradient still blends.
    Canvas translucent(4, 32, kWhite);
    CUIRender::FillGradient(translucent.Dc(), rect, 0xFF000000, 0x00000000, true, 16);
    // Both colours are black, and the alpha is (255 + 0) / 2 = 127, so the middle row over white
    // is about 0x80 grey.
    CHECK(RenderTest::Near(translucent.Pixel(1, 16), 0x808080, 1));
}

TEST_CASE("lines, outlines and round rectangles")
{
    Canvas line(16, 16, kWhite);
    const RECT points = {2, 5, 10, 5};
    CUIRender::StrokeLine(line.Dc(), points, 1, 0xFFFF0000);
    CHECK(line.Rgb(2, 5) == 0xFF0000);
    CHECK(line.Rgb(9, 5) == 0xFF0000);
    CHECK(line.Rgb(10, 5) == 0xFFFFFF);  // LineTo stops before its end point
    CHECK(line.Rgb(5, 4) == 0xFFFFFF);

    Canvas round(40, 40, kWhite);
    const RECT box = {0, 0, 40, 40};
    // A width-1 pen with a 16x16 corner ellipse.
    CUIRender::StrokeRoundRect(round.Dc(), box, 1, 16, 16, 0xFF0000FF);
    CHECK(round.Rgb(0, 0) == 0xFFFFFF);  // the corner is cut
    CHECK(round.Rgb(1, 1) == 0xFFFFFF);
    CHECK(round.Rgb(20, 0) == 0x0000FF);
    CHECK(round.Rgb(0, 20) == 0x0000FF);
    CHECK(round.Rgb(20, 20) == 0xFFFFFF);  // hollow

    Canvas outline(20, 20, kWhite);
    const RECT rect = {2, 2, 18, 18};
    // The width-1 outline sits on the rectangle's inside edge: rows 2 and 17, columns 2 and 17.
    // Column 1 stays white.
    CUIRender::StrokeRectGdiplus(outline.Dc(), rect, 1, 0xFF00FF00);
    CHECK(outline.Rgb(10, 2) == 0x00FF00);
    CHECK(outline.Rgb(2, 10) == 0x00FF00);
    CHECK(outline.Rgb(10, 17) == 0x00FF00);
    CHECK(outline.Rgb(17, 10) == 0x00FF00);
    CHECK(outline.Rgb(10, 10) == 0xFFFFFF);
    CHECK(outline.Rgb(1, 10) == 0xFFFFFF);
}

TEST_CASE("the software blend keeps premultiplied colours as AlphaBlend does")
{
    struct Case
    {
        DWORD source;  // premultiplied
        BYTE constant;
    } cases[] = {
        {0x80800000, 255},                     // half-transparent red
        {0x80800000, 128}, {0xFF00FF00, 128},  // opaque green at half opacity
        {0x40004000, 200}, {0x00000000, 255},  // fully transparent: target unchanged
    };
    for (const Case& c : cases) {
        CAPTURE(c.source);
        CAPTURE(c.constant);
        SourceBitmap source(c.source);
        // Applies the constant alpha together with the per-pixel premultiplied alpha
        // (AC_SRC_ALPHA).
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, c.constant, AC_SRC_ALPHA};
        Canvas hardware(4, 4, 0xFF3080FF);
        Canvas software(4, 4, 0xFF3080FF);
        // The system AlphaBlend is the reference; the software result must match it within 1 per
        // channel.
        AlphaBlend(hardware.Dc(), 0, 0, 4, 4, source.canvas.Dc(), 0, 0, 4, 4, blend);
        REQUIRE(CUIRender::SoftwareAlphaBlend(software.Dc(), 0, 0, 4, 4, source.canvas.Dc(), 0, 0, 4, 4, blend));
        CHECK(RenderTest::Near(software.Pixel(1, 1), hardware.Pixel(1, 1), 1));
    }
    // Half-transparent premultiplied red over white is light red, not a darkened one.
    SourceBitmap red(0x80800000);
    Canvas target(4, 4, kWhite);
    BLENDFUNCTION opaque = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    CUIRender::SoftwareAlphaBlend(target.Dc(), 0, 0, 4, 4, red.canvas.Dc(), 0, 0, 4, 4, opaque);
    // Premultiplied red 0x80 over white gives red 0x80 + 255 * 127/255 = 255, and green and blue
    // 127.
    CHECK(RenderTest::Near(target.Pixel(2, 2), 0xFF7F7F, 1));
}

TEST_CASE("blend weights, zero colours and colour shifts")
{
    // Each channel is weighted and summed: 0xFF * 0.5 gives 0x7F, 0x80 * 0.5 gives 0x40, and 0x40
    // * 0.5 gives 0x20.
    CHECK(CUIRender::BlendPixel(0x00FF8040, 0.5, 0x00000000, 0.5) == 0x007F4020);
    CHECK(CUIRender::BlendPixel(0x00102030, 1.0, 0x00FFFFFF, 0.0) == 0x00102030);

    DWORD black = 0xFF000000;
    // Only an RGB of exactly zero is nudged, to blue 1. Alpha is kept, and a nonzero colour such
    // as blue 0x10 is left alone.
    CUIRender::AvoidZeroRgb(black);
    CHECK(black == 0xFF000001);
    DWORD blue = 0x80000010;
    CUIRender::AvoidZeroRgb(blue);
    CHECK(blue == 0x80000010);

    // Hue 180, saturation 100 and lightness 100 leave every colour unchanged, alpha included, so
    // these are the neutral values.
    const DWORD colors[] = {0xFF000000, 0xFFFFFFFF, 0x80FF0000, 0xFF123456, 0x00ABCDEF};
    for (DWORD color : colors)
        CHECK(CUIRender::ShiftColorHsl(color, 180, 100, 100) == color);
    // Hue turned by 120 degrees takes red to green; no saturation gives grey.
    CHECK(CUIRender::ShiftColorHsl(0xFFFF0000, 300, 100, 100) == 0xFF00FF00);
    // Saturation 0 turns red into mid grey, and alpha 0x80 survives.
    CHECK(CUIRender::ShiftColorHsl(0x80FF0000, 180, 0, 100) == 0x80808080);
    // Lightness 0 gives black but keeps alpha.
    CHECK(CUIRender::ShiftColorHsl(0xFFFF0000, 180, 100, 0) == 0xFF000000);
}

TEST_CASE("an image that keeps its pixels shifts from them and returns to them")
{
    DWORD bitmapPixels[2] = {0xFFFF0000, 0xFF00FF00};
    DWORD* kept = static_cast<DWORD*>(malloc(sizeof(bitmapPixels)));
    memcpy(kept, bitmapPixels, sizeof(bitmapPixels));
    // A hand-built record with no bitmap. Its pixels point at a stack array, and keptPixels at a
    // heap copy of it.
    ImageInfo image;
    image.bitmap = NULL;
    image.pixels = reinterpret_cast<BYTE*>(bitmapPixels);
    image.keptPixels = reinterpret_cast<BYTE*>(kept);
    image.width = 2;
    image.height = 1;
    image.keepPixels = true;
    // With true, the shift reads from the kept copy. With false, the second call writes the
    // originals back instead of shifting the already shifted pixels.
    CUIRender::ShiftImageHsl(&image, 300, 100, 100, true);
    CHECK(bitmapPixels[0] == 0xFF00FF00);
    CUIRender::ShiftImageHsl(&image, 300, 100, 100, false);
    CHECK(bitmapPixels[0] == 0xFFFF0000);
    // A neutral shift from the kept copy leaves pixel 1 green. This shows the earlier shifts never
    // wrote into the kept copy.
    CUIRender::ShiftImageHsl(&image, 180, 100, 100, true);
    CHECK(bitmapPixels[1] == 0xFF00FF00);
    CUIRender::ReleaseImageRecord(&image, false);
    CHECK(image.keptPixels == NULL);
}

TEST_CASE("clip guards narrow the clip and put the old one back")
{
    Canvas canvas(20, 20, kWhite);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all = {0, 0, 20, 20};
    {
        CUIClip guard;
        const RECT inner = {5, 5, 10, 10};
        // Narrows the clip to 5..10 and keeps the previous clip in guard.
        CUIClip::ClipToRect(canvas.Dc(), inner, guard);
        FillRect(canvas.Dc(), &all, red);
        CHECK(canvas.Rgb(6, 6) == 0xFF0000);
        CHECK(canvas.Rgb(4, 6) == 0xFFFFFF);
        CHECK(canvas.Rgb(10, 10) == 0xFFFFFF);

        // Puts the saved, wider clip back while the guard still lives, so 1,1 can be filled.
        CUIClip::SelectSavedClip(canvas.Dc(), guard);
        const RECT outside = {0, 0, 2, 2};
        FillRect(canvas.Dc(), &outside, red);
        CHECK(canvas.Rgb(1, 1) == 0xFF0000);
        // Returns to the narrowed clip, so 16,16 stays white.
        CUIClip::ReselectClip(canvas.Dc(), guard);
        const RECT other = {15, 15, 20, 20};
        FillRect(canvas.Dc(), &other, red);
        CHECK(canvas.Rgb(16, 16) == 0xFFFFFF);
    }
    // The guard's destructor has put the original clip back, so this fill reaches every pixel.
    FillRect(canvas.Dc(), &all, red);
    CHECK(canvas.CountNot(0xFF0000) == 0);

    Canvas rounded(20, 20, kWhite);
    {
        CUIClip guard;
        const RECT box = {0, 0, 19, 19};
        // A 10x10 corner ellipse cuts pixel 0,0 out of the clip.
        CUIClip::ClipToRoundRect(rounded.Dc(), all, box, 10, 10, guard);
        FillRect(rounded.Dc(), &all, red);
    }
    CHECK(rounded.Rgb(0, 0) == 0xFFFFFF);
    CHECK(rounded.Rgb(10, 10) == 0xFF0000);
    DeleteObject(red);
}

TEST_CASE("32-bit DIBs are bottom-up and hand out their pixels")
{
    // The canvas only supplies a DC for CreateDib32.
    Canvas canvas(2, 2);
    BYTE* pixels = NULL;
    HBITMAP dib = CUIRender::CreateDib32(canvas.Dc(), 3, 2, &pixels);
    REQUIRE(dib != NULL);
    CHECK(pixels != NULL);
    BITMAP info;
    GetObject(dib, sizeof(info), &info);
    CHECK(info.bmWidth == 3);
    // A positive height is the bottom-up layout named in the test title.
    CHECK(info.bmHeight == 2);
    CHECK(info.bmBitsPixel == 32);
    DeleteObject(dib);
}

namespace {

// A 32-bit DIB section in a memory DC, top-down or bottom-up, plain (BI_RGB) or with colour
// masks (BI_BITFIELDS), filled with one pixel value.
struct OrientedDib
{
    OrientedDib(int width, int height, bool topDown, DWORD compression, DWORD fill) : width(width), height(height)
    {
        struct
        {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info = {};
        info.header.biSize = sizeof(info.header);
        info.header.biWidth = width;
        // A negative height makes the DIB top-down. The masks after the header are read only under
        // BI_BITFIELDS, where they give the same channel layout as BI_RGB.
        info.header.biHeight = topDown ? -height : height;
        info.header.biPlanes = 1;
        info.header.biBitCount = 32;
        info.header.biCompression = compression;
        info.masks[0] = 0x00FF0000;
        info.masks[1] = 0x0000FF00;
        info.masks[2] = 0x000000FF;
        dc = CreateCompatibleDC(NULL);
        void* bits = NULL;
        bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, NULL, 0);
        pixels = static_cast<DWORD*>(bits);
        old = SelectObject(dc, bitmap);
        // Writes the fill straight into DIB memory, raw alpha included.
        for (int i = 0; i < width * height; ++i)
            pixels[i] = fill;
    }
    ~OrientedDib()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    DWORD* pixels;
    int width;
    int height;
};

// How the paint code may leave a DC before it fills: nothing, a clip rectangle, a clip of
// two pieces, a moved origin with a clip, a scaling world transform, a scaling map mode.
enum DcState { kPlain, kClipRect, kClipTwoPieces, kMovedOrigin, kWorldScaled, kMapScaled };

void PrepareDc(HDC dc, DcState state)
{
    switch (state) {
    case kPlain:
        break;
    case kClipRect:
        IntersectClipRect(dc, 3, 2, 17, 11);
        break;
    case kClipTwoPieces: {
        HRGN left = CreateRectRgn(0, 0, 7, 20);
        HRGN right = CreateRectRgn(12, 4, 20, 9);
        CombineRgn(left, left, right, RGN_OR);
        SelectClipRgn(dc, left);
        DeleteObject(right);
        DeleteObject(left);
        break;
    }
    case kMovedOrigin:
        // Device = logical - window origin + viewport origin, so logical points move by +4 in x
        // and -6 in y. The clip below is given in logical units.
        SetViewportOrgEx(dc, 3, -2, NULL);
        SetWindowOrgEx(dc, -1, 4, NULL);
        IntersectClipRect(dc, 0, 0, 15, 14);
        break;
    case kWorldScaled: {
        SetGraphicsMode(dc, GM_ADVANCED);
        // Scales x by 2 and y by 1.5, then moves x by 1.
        const XFORM scale = {2.0f, 0.0f, 0.0f, 1.5f, 1.0f, 0.0f};
        SetWorldTransform(dc, &scale);
        break;
    }
    case kMapScaled:
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 1, 1, NULL);
        // One logical unit becomes two device pixels on each axis.
        SetViewportExtEx(dc, 2, 2, NULL);
        break;
    }
}

// What the renderer drew with GDI+ alone before opaque pixels were written directly.
void GdiplusFill(HDC dc, const RECT& rect, DWORD color)
{
    Gdiplus::Graphics graphics(dc);
    Gdiplus::SolidBrush brush(Gdiplus::Color(static_cast<Gdiplus::ARGB>(color)));
    graphics.FillRectangle(&brush, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                           static_cast<INT>(rect.right - rect.left), static_cast<INT>(rect.bottom - rect.top));
}

void GdiplusOutline(HDC dc, const RECT& rect, int width, DWORD color)
{
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Pen pen(Gdiplus::Color(static_cast<Gdiplus::ARGB>(color)), static_cast<Gdiplus::REAL>(width));
    // The inset pen and a rectangle one pixel smaller keep the stroke within the RECT's
    // right-exclusive bounds.
    pen.SetAlignment(Gdiplus::PenAlignmentInset);
    graphics.DrawRectangle(&pen, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                           static_cast<INT>(rect.right - rect.left - 1), static_cast<INT>(rect.bottom - rect.top - 1));
}

}  // namespace

TEST_CASE("fills and outlines draw the same pixels, alpha included, however the DC is set up")
{
    // Starts GDI+ for the reference drawing.
    Canvas warmUp(2, 2);
    CUIRender::FillRectArgb(warmUp.Dc(), RECT{0, 0, 1, 1}, 0x80FFFFFF);

    const RECT rects[] = {
        {2, 3, 15, 12},    // inside
        {-4, -3, 6, 5},    // over the top-left corner
        {14, 8, 30, 40},   // over the bottom-right corner
        {0, 0, 20, 20},    // the whole bitmap
        {5, 5, 6, 6},      // one pixel
        {5, 5, 7, 7},      // two by two: an outline with no inside
        {6, 2, 6, 9},      // empty
        {9, 9, 4, 4},      // inverted
        {40, 40, 50, 50},  // outside
    };
    const DWORD colors[] = {0xFFCC3322, 0xFF000000, 0x80FF0000};
    const DWORD backgrounds[] = {0x00000000, 0xFF336699};
    const DcState states[] = {kPlain, kClipRect, kClipTwoPieces, kMovedOrigin, kWorldScaled, kMapScaled};
    // A DIB with colour masks may be handed in by a caller (WM_PRINTCLIENT into one).
    const DWORD compressions[] = {BI_RGB, BI_BITFIELDS};
    // Bit 0 of layout picks top-down, and bit 1 picks BI_BITFIELDS, covering all four
    // combinations.
    for (int layout = 0; layout < 4; ++layout) {
        const bool topDown = (layout & 1) != 0;
        const DWORD compression = compressions[layout / 2];
        for (DcState state : states) {
            for (DWORD background : backgrounds) {
                for (DWORD color : colors) {
                    for (const RECT& rect : rects) {
                        // outline 0 means fill; 1 and 2 are outline widths.
                        for (int outline = 0; outline < 3; ++outline) {
                            CAPTURE(topDown);
                            CAPTURE(compression);
                            CAPTURE(static_cast<int>(state));
                            CAPTURE(background);
                            CAPTURE(color);
                            CAPTURE(rect.left);
                            CAPTURE(rect.top);
                            CAPTURE(rect.right);
                            CAPTURE(rect.bottom);
                            CAPTURE(outline);
                            OrientedDib ours(20, 20, topDown, compression, background);
                            OrientedDib reference(20, 20, topDown, compression, background);
                            REQUIRE(ours.pixels != NULL);
                            REQUIRE(reference.pixels != NULL);
                            PrepareDc(ours.dc, state);
                            PrepareDc(reference.dc, state);
                            if (outline == 0) {
                                CUIRender::FillRectArgb(ours.dc, rect, color);
                                GdiplusFill(reference.dc, rect, color);
                            } else {
                                CUIRender::StrokeRectGdiplus(ours.dc, rect, outline, color);
                                GdiplusOutline(reference.dc, rect, outline, color);
                            }
                            // Finishes batched GDI work before the DIB memory is read directly.
                            GdiFlush();
                            int differing = 0;
                            // 400 is the 20x20 pixels, compared as raw DWORDs so alpha differences
                            // count too.
                            for (int i = 0; i < 400; ++i)
                                differing += ours.pixels[i] != reference.pixels[i];
                            CHECK(differing == 0);
                        }
                    }
                }
            }
        }
    }
}
