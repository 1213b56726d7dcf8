// The colour palette on a real window: its stored settings, the picture it computes,
// picks and drags in the palette and the bar, one "colorchanged" per drag, and its
// life before and across initialisation.
#include <doctest/doctest.h>

#include <windows.h>

#include "ColorPaletteUI.h"
#include "ControlFactory.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using SkinTest::Make;
using SkinTest::NotifyRecorder;
using SkinTest::Pixels;
using SkinTest::TestWindow;

namespace {

// A 360 × 260 palette at the window's corner: palette rows 0-199, bar rows 240-259.
struct PaletteWindow
{
    // The members are built in declaration order, so the window exists before the recorder takes
    // its manager; the layout below is attached only once both are ready.
    PaletteWindow() : window(Options()), recorder(window.Manager())
    {
        auto* root = new CVerticalLayoutUI;
        // The pallet height keeps its default of 200, so the palette covers rows 0-199; a bar of
        // 20 in a 260-high control covers rows 240-259, which leaves rows 200-239 as an empty band
        // that presses and painting must ignore.
        palette = Make(new CColorPaletteUI, L"width=\"360\" height=\"260\" barheight=\"20\"");
        root->AddChild(palette);
        // A second child after the palette, so the palette is not the layout's only child.
        root->AddChild(new CControlUI);
        window.Attach(root);
    }
    // Static so that the DPI test can start from the same 400 × 300 window and change only its
    // dpi.
    static TestWindow::Options Options()
    {
        TestWindow::Options options;
        options.width = 400;
        options.height = 300;
        return options;
    }
    // The palette stores hue as 0-360 and saturation and lightness as 0-200, while HslToArgb takes
    // fractions of 1; for the defaults 180, 200 and 100 this passes 0.5, 1.0 and 0.5.
    DWORD HslNow() const
    {
        return CColorPaletteUI::HslToArgb(palette->GetHue() / 360.0f, palette->GetSaturation() / 200.0f,
                                          palette->GetLightness() / 200.0f);
    }

    // Declared before the recorder because the recorder's initialiser reads window.Manager().
    TestWindow window;
    NotifyRecorder recorder;
    CColorPaletteUI* palette;
};

}  // namespace

// The factory builds by the full class name, while GetInterface answers only to "ColorPalette"
// spelt exactly; the checks also fix the defaults that the other tests rely on.
TEST_CASE("the factory makes a colour palette whose own name is matched by case")
{
    CControlUI* control = CControlFactory::Instance().CreateByName(L"CColorPaletteUI");
    REQUIRE(control != NULL);
    CHECK(control->GetInterface(L"ColorPalette") == control);
    CHECK(control->GetInterface(L"colorpalette") != control);
    CHECK(CUIString(control->GetClass()) == L"ColorPaletteUI");
    CColorPaletteUI* palette = static_cast<CColorPaletteUI*>(control);
    // The defaults are hue 180 of 360, full saturation of 200 and half lightness of 200; the
    // pallet height defaults to 200 and the bar to 10.
    CHECK(palette->GetHue() == 180);
    CHECK(palette->GetSaturation() == 200);
    CHECK(palette->GetLightness() == 100);
    CHECK(palette->GetPalletHeight() == 200);
    CHECK(palette->GetBarHeight() == 10);
    CHECK(palette->GetControlFlags() == 0u);
    // The control was never attached to a window, so the test deletes it itself.
    delete control;
}

// Each value above 150 is stored as 150, so "151" and "4000" both give 150; a wrongly cased name
// is ignored and leaves the default 10 or 200.
TEST_CASE("the bar height is stored at most 150; names match by case")
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* value;
        int barHeight;
        int palletHeight;
    };
    const Case cases[] = {
        {L"barheight", L"20", 20, 200},     {L"barheight", L"150", 150, 200}, {L"barheight", L"151", 150, 200},
        {L"barheight", L"4000", 150, 200},  {L"BarHeight", L"20", 10, 200},   {L"palletheight", L"120", 10, 120},
        {L"PalletHeight", L"120", 10, 200},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CAPTURE(c.value);
        // A fresh palette for each case, so every check starts from the defaults 10 and 200.
        CColorPaletteUI palette;
        palette.SetAttribute(c.name, c.value);
        CHECK(palette.GetBarHeight() == c.barHeight);
        CHECK(palette.GetPalletHeight() == c.palletHeight);
    }
}

// Half-way channels come out as 0x7F: at lightness 1/2 with no saturation, 0.5 × 255 = 127.5 gives
// 0x7F, and at lightness 1/4 with full saturation the red channel gives 0x7F too.
TEST_CASE("HSL converts as published, grey without saturation")
{
    struct Case
    {
        float hue;
        float saturation;
        float lightness;
        DWORD argb;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.5f, 0xFFFF0000}, {1.0f / 3.0f, 1.0f, 0.5f, 0xFF00FF00}, {0.0f, 0.0f, 0.5f, 0xFF7F7F7F},
        {0.0f, 1.0f, 0.0f, 0xFF000000}, {0.5f, 0.0f, 1.0f, 0xFFFFFFFF},        {0.0f, 1.0f, 0.25f, 0xFF7F0000},
    };
    for (const Case& c : cases) {
        CAPTURE(c.hue);
        CAPTURE(c.lightness);
        CHECK(CColorPaletteUI::HslToArgb(c.hue, c.saturation, c.lightness) == c.argb);
    }
}

// In the picture the column is the hue in degrees and row r holds lightness (200 − r) / 200, so
// row 100 is half and row 200 is black; the bar takes picture rows 210-229, and row 230 keeps its
// zero.
TEST_CASE("the picture holds the palette and the bar, with black stored as 0xFF000001")
{
    PaletteWindow w;
    REQUIRE(w.palette->HasPicture());
    struct Case
    {
        int column;
        int row;
        DWORD stored;
    };
    const Case cases[] = {
        {0, 200, 0xFF000001},    // lightness 0
        {359, 200, 0xFF000001},  //
        {0, 100, 0xFFFF0000},    // hue 0, lightness 1/2
        {120, 100, 0xFF00FF00},  // hue 1/3
        {0, 210, 0xFF7F7F7F},    // bar: no saturation at lightness 1/2
        {0, 229, 0xFF7F7F7F},    // the bar's last row
        {0, 230, 0},             // below the bar: untouched
    };
    for (const Case& c : cases) {
        CAPTURE(c.column);
        CAPTURE(c.row);
        CHECK(w.palette->GetPicturePixel(c.column, c.row) == c.stored);
    }
}

// RenderControl draws the palette over white, so any pixel it leaves unpainted reads 0xFFFFFF.
TEST_CASE("the palette and the bar are stretched into the control")
{
    PaletteWindow w;
    const Pixels shown = w.window.RenderControl(w.palette, 0xFFFFFFFF);
    // Red at the left edge halfway down the palette, grey at the bar's left end.
    const DWORD red = shown.Rgb(1, 100);
    // Loose bounds instead of exact values, because the picture is stretched into the control and
    // neighbouring colours may blend.
    CHECK((red >> 16) > 0xE0);
    CHECK(((red >> 8) & 0xFF) < 0x30);
    CHECK((red & 0xFF) < 0x30);
    const DWORD grey = shown.Rgb(0, 250);
    CHECK((grey >> 16) > 0x70);
    CHECK((grey >> 16) < 0x90);
    // Blue equal to red confirms an even grey, with no tint left over from the stretched hue.
    CHECK((grey & 0xFF) == (grey >> 16));
    // Nothing between the palette and the bar.
    CHECK(shown.Rgb(100, 220) == 0xFFFFFF);
}

// In the palette, x is the hue and y takes lightness down from 200, so (90, 50) gives lightness
// 150. In the bar, x gives saturation × 360 / 200, so x 180 gives 100. A press in the band leaves
// the defaults 180, 200 and 100.
TEST_CASE("a press in the palette picks hue and lightness, in the bar saturation")
{
    struct Case
    {
        POINT point;
        int hue;
        int saturation;
        int lightness;
    };
    const Case cases[] = {
        {{90, 50}, 90, 200, 150},    {{0, 0}, 0, 200, 200},   {{359, 199}, 359, 200, 1},
        {{180, 250}, 180, 100, 100}, {{0, 259}, 180, 0, 100}, {{100, 220}, 180, 200, 100},  // between the two: nothing
    };
    for (const Case& c : cases) {
        CAPTURE(c.point.x);
        CAPTURE(c.point.y);
        PaletteWindow w;
        // Each case gets a new window, so one press never starts from another case's values.
        w.window.LeftDown(c.point.x, c.point.y);
        CHECK(w.palette->GetHue() == c.hue);
        CHECK(w.palette->GetSaturation() == c.saturation);
        CHECK(w.palette->GetLightness() == c.lightness);
        w.window.LeftUp(c.point.x, c.point.y);
    }
}

// Moves with the button held change hue and lightness at once, but "colorchanged" waits for the
// release. The move to (400, 10) leaves the palette, and the last move, to (120, 100), decides the
// result.
TEST_CASE("a drag notifies colorchanged once, on release, with the colour")
{
    PaletteWindow w;
    w.window.LeftDown(90, 50);
    const POINT path[] = {{100, 60}, {200, 120}, {400, 10}, {120, 100}};
    for (const POINT& point : path)
        w.window.MouseMove(point.x, point.y, MK_LBUTTON);
    CHECK(w.recorder.Count(L"colorchanged") == 0);
    CHECK(w.palette->GetHue() == 120);
    CHECK(w.palette->GetLightness() == 100);
    const POINT selection = w.palette->GetSelectionPoint();
    CHECK(selection.x == 120);
    CHECK(selection.y == 100);
    // The bar now shows the picked hue.
    CHECK(w.palette->GetPicturePixel(199, 215) == CColorPaletteUI::HslToArgb(1.0f / 3.0f, 199.0f / 200.0f, 0.5f));

    w.window.LeftUp(120, 100);
    // Pumped before counting, so a notification that goes through the message queue is counted
    // too.
    w.window.PumpUntilIdle();
    REQUIRE(w.recorder.Count(L"colorchanged") == 1);
    for (const NotifyMessage& message : w.recorder.messages) {
        if (message.type == L"colorchanged")
            CHECK(message.wParam == w.palette->GetColor());
    }
    // Hue 120, full saturation and lightness 100 convert to pure green.
    CHECK(w.palette->GetColor() == 0xFF00FF00);
    CHECK(w.palette->GetButtonState() == 0u);

    // Moves after the release change nothing.
    w.window.MouseMove(10, 10);
    CHECK(w.palette->GetHue() == 120);
}

// In the bar, x 1000 stops at saturation 200 and x −50 stops at 0. After the release the stored
// colour matches the three stored parts.
TEST_CASE("dragging past the ends holds the values to their limits")
{
    PaletteWindow w;
    w.window.LeftDown(90, 250);
    w.window.MouseMove(1000, 250, MK_LBUTTON);
    CHECK(w.palette->GetSaturation() == 200);
    w.window.MouseMove(-50, 250, MK_LBUTTON);
    CHECK(w.palette->GetSaturation() == 0);
    // The palette shows grey at no saturation.
    CHECK(w.palette->GetPicturePixel(0, 100) == 0xFF7F7F7F);
    w.window.LeftUp(-50, 250);
    CHECK(w.HslNow() == w.palette->GetColor());

    // The palette's own edges are the last points a drag takes; further out it stays.
    w.window.LeftDown(10, 10);
    // A drag reaches x 360, one past the last column a press can hit, so hue and the selection
    // point store 360, and y 200 stores lightness 0.
    w.window.MouseMove(360, 200, MK_LBUTTON);
    CHECK(w.palette->GetHue() == 360);
    CHECK(w.palette->GetLightness() == 0);
    CHECK(w.palette->GetSelectionPoint().x == 360);
    CHECK(w.palette->GetSelectionPoint().y == 200);
    // Point (30, 230) lies in the band between palette and bar; the drag started in the palette,
    // so the hue stays at 360.
    w.window.MouseMove(30, 230, MK_LBUTTON);
    CHECK(w.palette->GetHue() == 360);
    w.window.LeftUp(30, 230);
}

// Without Init, SetPos only places the control: the selection point already reflects hue 180 and
// lightness 100, but no picture exists and reading a pixel returns 0.
TEST_CASE("placing before initialisation writes no picture, and a second initialisation remakes it")
{
    CColorPaletteUI alone;
    alone.SetPos(RECT{0, 0, 360, 260}, false);
    CHECK_FALSE(alone.HasPicture());
    CHECK(alone.GetSelectionPoint().x == 180);
    CHECK(alone.GetSelectionPoint().y == 100);
    CHECK(alone.GetPicturePixel(0, 200) == 0u);

    PaletteWindow w;
    REQUIRE(w.palette->HasPicture());
    // The first picture's DC and bitmap are gone (or reused for the second).
    const HDC firstDC = w.palette->GetPictureDC();
    const HBITMAP firstBitmap = w.palette->GetPictureBitmap();
    w.palette->Init();
    REQUIRE(w.palette->HasPicture());
    // GetObjectType returns 0 for a handle that no longer names a GDI object, so each check
    // accepts a freed handle or the same handle kept.
    CHECK((GetObjectType(firstDC) == 0 || firstDC == w.palette->GetPictureDC()));
    CHECK((GetObjectType(firstBitmap) == 0 || firstBitmap == w.palette->GetPictureBitmap()));
    CHECK(w.palette->GetPicturePixel(0, 200) == 0xFF000001);
    w.window.LeftDown(90, 50);
    w.window.LeftUp(90, 50);
    CHECK(w.palette->GetHue() == 90);
}

// Sizes scale as MulDiv(size, dpi, 96); at 144 dpi the height of 130 becomes 195, the palette of
// 96 becomes 144 and the bar of 14 becomes 21. The margin of 2 rows on each side of an edge allows
// for rounding.
TEST_CASE("at 100, 150 and 200 % the palette and the bar grow with the window, in painting and in picking")
{
    for (int dpi : {96, 144, 192}) {
        CAPTURE(dpi);
        TestWindow::Options options = PaletteWindow::Options();
        options.dpi = dpi;
        TestWindow window(options);
        NotifyRecorder recorder(window.Manager());
        auto* root = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
        CColorPaletteUI* palette =
            Make(new CColorPaletteUI, L"width=\"180\" height=\"130\" palletheight=\"96\" barheight=\"14\"");
        root->AddChild(palette);
        root->AddChild(new CControlUI);
        window.Attach(root);
        window.Repaint();
        const RECT at = palette->GetPos();
        REQUIRE(at.bottom - at.top == MulDiv(130, dpi, 96));
        const int paletteHeight = MulDiv(96, dpi, 96);
        const int barHeight = MulDiv(14, dpi, 96);
        const int x = at.left + 20;
        const Pixels pixels = window.Capture();
        // The palette to its last row, the empty band, the bar from its first row.
        CHECK(pixels.Rgb(x, at.top + paletteHeight - 2) != 0xFFFFFF);
        CHECK(pixels.Rgb(x, at.top + paletteHeight + 2) == 0xFFFFFF);
        CHECK(pixels.Rgb(x, at.bottom - barHeight - 2) == 0xFFFFFF);
        CHECK(pixels.Rgb(x, at.bottom - barHeight + 1) != 0xFFFFFF);

        // A press low in the palette picks a low lightness there.
        window.LeftDown(x, at.top + paletteHeight * 3 / 4);
        window.LeftUp(x, at.top + paletteHeight * 3 / 4);
        // Three quarters down the palette leaves a quarter of the 200-step lightness; at 144 dpi
        // the offset is 108 of 144 rows, and 200 − 108 × 200 / 144 = 50.
        CHECK(palette->GetLightness() == 50);
        // A press and release with no drag still sends one "colorchanged".
        CHECK(recorder.Count(L"colorchanged") == 1);
        // A press in the bar's first rows picks the saturation there.
        window.LeftDown(at.left + (at.right - at.left) / 2, at.bottom - barHeight + 1);
        window.LeftUp(at.left + (at.right - at.left) / 2, at.bottom - barHeight + 1);
        // The middle of the bar's width gives half of the 200-step saturation.
        CHECK(palette->GetSaturation() == 100);
    }
}
