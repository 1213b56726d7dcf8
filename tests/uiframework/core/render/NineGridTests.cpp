/*
 * Tests CUIRender image decoding and the nine-grid blit. Each test builds a PNG in memory with
 * RenderTest::MakePng, decodes it, and draws it onto Canvas DIBs that start filled with magenta,
 * so any pixel still magenta is one the call never touched. Most sources use CoordinatePixels,
 * where a pixel's red and green hold its x and y. That lets each destination pixel be checked
 * against the exact source pixel it must come from. DecodedImage owns the decoded record and
 * releases it at scope exit, so it must outlive every blit that uses its bitmap.
 */
#include <doctest/doctest.h>

#include "RenderTestSupport.h"
#include "UIRender.h"

using namespace SkinUI;
using RenderTest::Canvas;
using RenderTest::CoordinatePixel;

namespace {

// CoordinatePixel always has blue 0x40, never magenta's 0xFF, so an untouched background pixel can
// never be mistaken for a drawn one.
const DWORD kMagenta = 0xFFFF00FF;

// The decoded image may be NULL when decoding fails, which is why tests REQUIRE it before reading
// its fields.
struct DecodedImage
{
    DecodedImage(int width, int height, const std::vector<DWORD>& pixels, DWORD mask = 0)
    {
        const std::string png = RenderTest::MakePng(width, height, pixels);
        image = CUIRender::DecodeImageBytes(reinterpret_cast<const BYTE*>(png.data()), static_cast<DWORD>(png.size()),
                                            mask);
    }
    ~DecodedImage() { CUIRender::ReleaseImageRecord(image); }
    ImageInfo* image;
};

RECT Rect(int left, int top, int right, int bottom)
{
    const RECT rect = {left, top, right, bottom};
    return rect;
}

// Zero corner margins make the whole source rectangle the stretched or tiled middle.
const RECT kNoCorners = {0, 0, 0, 0};

}  // namespace

TEST_CASE("decoding premultiplies, flags alpha and masks exact colours")
{
    // Row-major 2x2 image: opaque red, half-alpha red, fully transparent white, opaque magenta.
    const std::vector<DWORD> pixels = {0xFFFF0000, 0x80FF0000, 0x00FFFFFF, 0xFFFF00FF};
    DecodedImage plain(2, 2, pixels);
    REQUIRE(plain.image != NULL);
    CHECK(plain.image->width == 2);
    CHECK(plain.image->height == 2);
    CHECK(plain.image->alpha);
    // A plain decode keeps no pixel buffers beside the bitmap.
    CHECK(plain.image->pixels == NULL);
    CHECK(plain.image->keptPixels == NULL);

    Canvas canvas(2, 2, 0);
    HDC memory = CreateCompatibleDC(canvas.Dc());
    HGDIOBJ old = SelectObject(memory, plain.image->bitmap);
    // SRCCOPY between 32-bit DIBs copies the premultiplied bits, alpha included, so they can be
    // read back from the canvas.
    BitBlt(canvas.Dc(), 0, 0, 2, 2, memory, 0, 0, SRCCOPY);
    CHECK(canvas.Pixel(0, 0) == 0xFFFF0000);
    CHECK(canvas.Pixel(1, 0) == 0x80800000);  // 255 * 128 / 255
    CHECK(canvas.Pixel(0, 1) == 0x00000000);  // alpha 0 leaves no colour
    CHECK(canvas.Pixel(1, 1) == kMagenta);
    SelectObject(memory, old);

    // An ARGB mask matches opaque magenta; the RGB-only form matches nothing, because the
    // only pixels with alpha 0 have colour 0 too.
    DecodedImage masked(2, 2, pixels, 0xFFFF00FF);
    DecodedImage unmatched(2, 2, pixels, 0x00FF00FF);
    old = SelectObject(memory, masked.image->bitmap);
    BitBlt(canvas.Dc(), 0, 0, 2, 2, memory, 0, 0, SRCCOPY);
    CHECK(canvas.Pixel(1, 1) == 0);
    SelectObject(memory, unmatched.image->bitmap);
    BitBlt(canvas.Dc(), 0, 0, 2, 2, memory, 0, 0, SRCCOPY);
    CHECK(canvas.Pixel(1, 1) == kMagenta);
    SelectObject(memory, old);
    DeleteDC(memory);

    DecodedImage opaque(1, 1, std::vector<DWORD>(1, 0xFF102030));
    CHECK_FALSE(opaque.image->alpha);
    // Masking a colour out of a fully opaque image makes pixels transparent, so the record must
    // now be flagged as having alpha.
    DecodedImage opaqueMasked(1, 1, std::vector<DWORD>(1, 0xFF102030), 0xFF102030);
    CHECK(opaqueMasked.image->alpha);
}

TEST_CASE("bytes that are no image decode to nothing")
{
    const char* inputs[] = {"", "x", "\x89PNG\r\n\x1a\n", "\x89PNG\r\n\x1a\nshort IHDR", "GIF89a", "BM"};
    for (const char* input : inputs)
        CHECK(CUIRender::DecodeImageBytes(reinterpret_cast<const BYTE*>(input), static_cast<DWORD>(strlen(input)), 0) ==
              NULL);
    CHECK(CUIRender::DecodeImageBytes(NULL, 10, 0) == NULL);
    // A valid PNG cut anywhere never crashes and never yields a wrong-sized image.
    const std::string png = RenderTest::MakePng(16, 16, RenderTest::CoordinatePixels(16, 16));
    // Cuts every 7 bytes from length 0 upward, so truncation points land throughout the stream,
    // not only at its start.
    for (size_t length = 0; length < png.size(); length += 7) {
        ImageInfo* image =
            CUIRender::DecodeImageBytes(reinterpret_cast<const BYTE*>(png.data()), static_cast<DWORD>(length), 0);
        if (image != NULL) {
            CHECK(image->width == 16);
            CUIRender::ReleaseImageRecord(image);
        }
    }
}

TEST_CASE("the nine-grid blit keeps corners unscaled and stretches the rest")
{
    DecodedImage decoded(16, 16, RenderTest::CoordinatePixels(16, 16));
    REQUIRE(decoded.image != NULL);
    Canvas canvas(100, 40, kMagenta);
    const RECT dest = Rect(0, 0, 100, 40);
    // With 4-pixel corners, each destination corner is a 4x4 copy, and the 8x8 middle of the
    // source stretches to 92x32 (100 - 8 by 40 - 8). The final false selects the plain, non-alpha
    // path.
    CUIRender::BlitNineGrid(canvas.Dc(), decoded.image->bitmap, dest, dest, Rect(0, 0, 16, 16), Rect(4, 4, 4, 4),
                            false);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            CHECK(canvas.Pixel(x, y) == CoordinatePixel(x, y));
            // Top-right corner: destination x 96..99 maps to source x 12..15, since 100 - 4 = 96
            // and 16 - 4 = 12.
            CHECK(canvas.Pixel(96 + x, y) == CoordinatePixel(12 + x, y));
            CHECK(canvas.Pixel(x, 36 + y) == CoordinatePixel(x, 12 + y));
            CHECK(canvas.Pixel(96 + x, 36 + y) == CoordinatePixel(12 + x, 12 + y));
        }
    }
    // Every destination pixel is painted, so the nine parts meet with no gap.
    CHECK(canvas.CountNot(kMagenta) == 100 * 40);

    // The same through the per-pixel alpha path.
    Canvas blended(100, 40, kMagenta);
    CUIRender::BlitNineGrid(blended.Dc(), decoded.image->bitmap, dest, dest, Rect(0, 0, 16, 16), Rect(4, 4, 4, 4),
                            true);
    // A tolerance of 0 holds because every source pixel has alpha 0xFF, so blending changes
    // nothing.
    CHECK(RenderTest::Near(blended.Pixel(1, 2), CoordinatePixel(1, 2), 0));
    CHECK(RenderTest::Near(blended.Pixel(98, 38), CoordinatePixel(14, 14), 0));
}

TEST_CASE("a hole leaves the middle of the destination untouched")
{
    DecodedImage decoded(16, 16, RenderTest::CoordinatePixels(16, 16));
    const RECT dest = Rect(0, 0, 40, 40);
    // The first pass uses the plain path and the second uses the per-pixel alpha path.
    for (int alpha = 0; alpha < 2; ++alpha) {
        Canvas canvas(40, 40, kMagenta);
        CUIRender::BlitNineGrid(canvas.Dc(), decoded.image->bitmap, dest, dest, Rect(0, 0, 16, 16), Rect(4, 4, 4, 4),
                                alpha != 0, 255, true);
        CHECK(canvas.Pixel(20, 20) == kMagenta);
        // Pixels 4..35 on both axes are the middle part, which the hole must leave magenta.
        CHECK(canvas.CountNot(kMagenta, Rect(4, 4, 36, 36)) == 0);
        CHECK(canvas.Rgb(1, 1) == (CoordinatePixel(1, 1) & 0xFFFFFF));
        // The top edge strip between the corners is still drawn.
        CHECK(canvas.Rgb(20, 1) != (kMagenta & 0xFFFFFF));
    }
    // An image drawn at its own size with no corners is all middle: a hole draws nothing.
    Canvas same(16, 16, kMagenta);
    const RECT exact = Rect(0, 0, 16, 16);
    CUIRender::BlitNineGrid(same.Dc(), decoded.image->bitmap, exact, exact, exact, kNoCorners, false, 255, true);
    CHECK(same.CountNot(kMagenta) == 0);
}

TEST_CASE("tiling lays middle-sized tiles and cuts the last ones")
{
    DecodedImage decoded(16, 16, RenderTest::CoordinatePixels(16, 16));
    Canvas canvas(40, 40, kMagenta);
    const RECT dest = Rect(0, 0, 40, 40);
    // With no corners, the whole 16x16 source is one tile, repeated along both axes.
    CUIRender::BlitNineGrid(canvas.Dc(), decoded.image->bitmap, dest, dest, Rect(0, 0, 16, 16), kNoCorners, false, 255,
                            false, true, true);
    // x 17 and y 18 fall 1 and 2 pixels into the second tile, which starts at 16.
    CHECK(canvas.Pixel(17, 18) == CoordinatePixel(1, 2));
    CHECK(canvas.Pixel(33, 33) == CoordinatePixel(1, 1));
    // The third tile starts at 32 and is cut to 8 pixels, so x 39 maps to source x 7.
    CHECK(canvas.Pixel(39, 39) == CoordinatePixel(7, 7));

    // Tiled along x only: columns of the source width, stretched to the height.
    Canvas columns(40, 32, kMagenta);
    const RECT tall = Rect(0, 0, 40, 32);
    CUIRender::BlitNineGrid(columns.Dc(), decoded.image->bitmap, tall, tall, Rect(0, 0, 16, 16), kNoCorners, false, 255,
                            false, true, false);
    // Only red, which holds x, is compared. Stretching 16 rows to 32 changes which source row, and
    // so which green value, lands at y 10.
    CHECK(RenderTest::Red(columns.Pixel(18, 10)) == RenderTest::Red(CoordinatePixel(2, 0)));
    CHECK(columns.CountNot(kMagenta) == 40 * 32);

    // Only tiles that meet the paint rectangle are drawn.
    Canvas partial(40, 40, kMagenta);
    // The paint rectangle 0..10 meets only the first tile; the tile at 16 lies wholly outside it.
    CUIRender::BlitNineGrid(partial.Dc(), decoded.image->bitmap, dest, Rect(0, 0, 10, 10), Rect(0, 0, 16, 16),
                            kNoCorners, false, 255, false, true, true);
    CHECK(partial.Pixel(5, 5) == CoordinatePixel(5, 5));
    CHECK(partial.Pixel(20, 20) == kMagenta);
}

TEST_CASE("a nine-grid blit on a DC without a clip draws only inside its paint rectangle")
{
    DecodedImage decoded(16, 16, RenderTest::CoordinatePixels(16, 16));
    struct Case
    {
        const char* name;
        RECT corner;
        bool blend;
        BYTE fade;
        bool tiled;
    };
    const Case cases[] = {
        {"corners, stretched", Rect(4, 4, 4, 4), false, 255, false},
        {"corners, blended", Rect(4, 4, 4, 4), true, 255, false},
        {"corners, faded", Rect(4, 4, 4, 4), false, 128, false},
        {"corners, tiled", Rect(4, 4, 4, 4), false, 255, true},
        {"no corners, stretched", kNoCorners, false, 255, false},
        {"no corners, blended and tiled", kNoCorners, true, 255, true},
    };
    const RECT dest = Rect(0, 0, 40, 40);
    // Paint covers the left half of the destination. Anything drawn from x 20 to the canvas edge
    // is stray output.
    const RECT paint = Rect(0, 0, 20, 40);
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        Canvas whole(680, 40, kMagenta);
        CUIRender::BlitNineGrid(whole.Dc(), decoded.image->bitmap, dest, dest, Rect(0, 0, 16, 16), c.corner, c.blend,
                                c.fade, false, c.tiled, c.tiled);
        Canvas part(680, 40, kMagenta);
        CUIRender::BlitNineGrid(part.Dc(), decoded.image->bitmap, dest, paint, Rect(0, 0, 16, 16), c.corner, c.blend,
                                c.fade, false, c.tiled, c.tiled);
        CHECK(part.CountNot(kMagenta, Rect(20, 0, 680, 40)) == 0);
        // Inside, the picture is exactly the whole draw's: a partial repaint leaves no seam.
        int differing = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 20; ++x)
                differing += part.Pixel(x, y) != whole.Pixel(x, y);
        }
        CHECK(differing == 0);
    }
}

TEST_CASE("a source rectangle picks the part of the image drawn, and fade blends it")
{
    DecodedImage decoded(16, 16, RenderTest::CoordinatePixels(16, 16));
    Canvas canvas(8, 8, kMagenta);
    const RECT dest = Rect(0, 0, 8, 8);
    CUIRender::BlitNineGrid(canvas.Dc(), decoded.image->bitmap, dest, dest, Rect(8, 8, 16, 16), kNoCorners, false);
    CHECK(canvas.Pixel(0, 0) == CoordinatePixel(8, 8));
    CHECK(canvas.Pixel(7, 7) == CoordinatePixel(15, 15));

    DecodedImage red(4, 4, std::vector<DWORD>(16, 0xFFFF0000));
    Canvas faded(4, 4, 0xFFFFFFFF);
    const RECT small = Rect(0, 0, 4, 4);
    CUIRender::BlitNineGrid(faded.Dc(), red.image->bitmap, small, small, small, kNoCorners, false, 128);
    CHECK(RenderTest::Near(faded.Pixel(2, 2), 0xFF7F7F, 1));
}

TEST_CASE("parts with no source left are skipped instead of looping or stretching nothing")
{
    DecodedImage decoded(16, 16, RenderTest::CoordinatePixels(16, 16));
    struct Case
    {
        RECT source;
        RECT corner;
        RECT dest;
    } cases[] = {
        {Rect(0, 0, 16, 16), Rect(10, 10, 10, 10), Rect(0, 0, 60, 60)},  // corners wider than the source
        {Rect(0, 0, 0, 0), kNoCorners, Rect(0, 0, 60, 60)},              // empty source
        {Rect(8, 8, 8, 8), kNoCorners, Rect(0, 0, 60, 60)},
        {Rect(0, 0, 16, 16), Rect(40, 40, 40, 40), Rect(0, 0, 60, 60)},  // corners wider than the destination
        {Rect(0, 0, 16, 16), Rect(8, 8, 8, 8), Rect(0, 0, 60, 60)},      // middle exactly 0 wide
        {Rect(0, 0, 16, 16), kNoCorners, Rect(30, 30, 10, 10)},          // inverted destination
    };
    for (const Case& c : cases) {
        for (int alpha = 0; alpha < 2; ++alpha) {
            Canvas canvas(60, 60, kMagenta);
            CUIRender::BlitNineGrid(canvas.Dc(), decoded.image->bitmap, c.dest, Rect(0, 0, 60, 60), c.source, c.corner,
                                    alpha != 0, 255, false, true, true);
            CHECK(canvas.Pixel(59, 0) != 0);  // reached: no hang
        }
    }
    // Corners that overlap keep drawing their own source.
    Canvas overlap(60, 60, kMagenta);
    CUIRender::BlitNineGrid(overlap.Dc(), decoded.image->bitmap, Rect(0, 0, 60, 60), Rect(0, 0, 60, 60),
                            Rect(0, 0, 16, 16), Rect(10, 10, 10, 10), false, 255, false, true, true);
    // Corners of 10 in a 60-wide destination leave a middle 40 wide, but the source middle is 16 -
    // 20 = -4 wide. It is skipped, so 20,20 stays magenta.
    CHECK(overlap.Pixel(0, 0) == CoordinatePixel(0, 0));
    CHECK(overlap.Pixel(20, 20) == kMagenta);
}
