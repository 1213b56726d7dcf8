// The progress bar on a real window: value rules, limits, wide ranges, filling, text.
#include <doctest/doctest.h>

#include <windows.h>

#include "ControlFactory.h"
#include "ProgressUI.h"
#include "../ScratchSkinFolder.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using SkinTest::Make;
using SkinTest::Pixels;
using SkinTest::TestWindow;

namespace {

// ARGB colour written as #FF2040C0 in forecolor attributes; checks compare only its RGB part (&
// 0xFFFFFF).
const DWORD kFill = 0xFF2040C0;

// A window with one progress bar across its top, 200 wide.
struct ProgressWindow
{
    explicit ProgressWindow(const wchar_t* attributes)
    {
        auto* root = new CVerticalLayoutUI;
        progress = Make(new CProgressUI, attributes);
        root->AddChild(progress);
        root->AddChild(new CControlUI);
        window.Attach(root);
    }
    // Renders the bar's area over opaque white, so unfilled pixels read 0xFFFFFF.
    Pixels Render() { return window.RenderControl(progress, 0xFFFFFFFF); }

    TestWindow window;
    CProgressUI* progress;
};

// How many pixels of one row, or one column, have the fill colour.
int FilledInRow(const Pixels& pixels, int y)
{
    // A one-pixel strip across the full width of the picture.
    return pixels.CountRgb(RECT{0, y, pixels.width, y + 1}, kFill & 0xFFFFFF);
}

int FilledInColumn(const Pixels& pixels, int x)
{
    return pixels.CountRgb(RECT{x, 0, x + 1, pixels.height}, kFill & 0xFFFFFF);
}

}  // namespace

TEST_CASE("the factory makes a progress bar that is a centred single-line label 12 high")
{
    CControlUI* control = CControlFactory::Instance().CreateByName(L"CProgressUI");
    REQUIRE(control != NULL);
    // The bar answers both "progress" and "Label" with itself.
    CProgressUI* progress = static_cast<CProgressUI*>(control->GetInterface(L"progress"));
    REQUIRE(progress == control);
    CHECK(control->GetInterface(L"Label") == control);
    CHECK(CUIString(control->GetClass()) == L"ProgressUI");
    CHECK(progress->GetTextStyle() == (DT_CENTER | DT_SINGLELINE));
    CHECK(progress->GetFixedHeight() == 12);
    CHECK(progress->GetMinValue() == 0);
    CHECK(progress->GetMaxValue() == 100);
    CHECK(progress->GetValue() == 0);
    CHECK(progress->IsHorizontal());
    CHECK(progress->IsStretchForeImage());
    CHECK_FALSE(progress->IsShowText());
    delete control;
}

// From 40, the values 101 and -1 lie outside 0..100 and leave 40 in place; the bounds 0 and 100
// are accepted.
TEST_CASE("a value outside the limits is ignored, not clamped")
{
    struct Case
    {
        int start;
        int next;
        int expected;
    };
    const Case cases[] = {
        {40, 60, 60}, {40, 101, 40}, {40, -1, 40}, {40, 100, 100}, {40, 0, 0}, {40, 40, 40},
    };
    for (const Case& c : cases) {
        CAPTURE(c.next);
        CProgressUI progress;
        progress.SetValue(c.start);
        progress.SetValue(c.next);
        CHECK(progress.GetValue() == c.expected);
    }
}

// Equal limits push max to min + 1 (50 gives 51). A value above a lowered max drops to it (80
// gives 60). A max of -5, below the default min 0, becomes 1. A min at the largest int becomes
// 2147483646, with max 2147483647.
TEST_CASE("limits keep the maximum above the minimum and the value between them")
{
    struct Case
    {
        const wchar_t* attributes;
        int min;
        int max;
        int value;
    };
    const Case cases[] = {
        {L"min=\"50\" max=\"50\"", 50, 51, 50},
        {L"value=\"80\" max=\"60\"", 0, 60, 60},
        {L"value=\"20\" min=\"30\"", 30, 100, 30},
        {L"min=\"200\"", 200, 201, 200},
        {L"max=\"-5\"", 0, 1, 0},
        {L"min=\"2147483647\"", 2147483646, 2147483647, 2147483646},
    };
    for (const Case& c : cases) {
        CAPTURE(c.attributes);
        CProgressUI progress;
        progress.ApplyAttributeList(c.attributes);
        CHECK(progress.GetMinValue() == c.min);
        CHECK(progress.GetMaxValue() == c.max);
        CHECK(progress.GetValue() == c.value);
    }
}

// Every order reaches min -100, max -50 and value -75, halfway through the range. 100 filled
// pixels of 200 shows that the fill uses the final limits, whatever was painted in between.
TEST_CASE("the limits come out the same whichever is given first, also with a paint between them")
{
    struct Case
    {
        const wchar_t* first;
        const wchar_t* second;
    };
    const Case cases[] = {
        {L"max=\"-50\"", L"min=\"-100\" value=\"-75\""},
        {L"min=\"-100\"", L"max=\"-50\" value=\"-75\""},
        {L"max=\"-50\" min=\"-100\"", L"value=\"-75\""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.first);
        CAPTURE(c.second);
        // Height 20, so row 10 runs through the middle of the bar.
        ProgressWindow w(L"forecolor=\"#FF2040C0\" height=\"20\"");
        w.progress->ApplyAttributeList(c.first);
        w.Render();
        w.progress->ApplyAttributeList(c.second);
        CHECK(w.progress->GetMinValue() == -100);
        CHECK(w.progress->GetMaxValue() == -50);
        CHECK(w.progress->GetValue() == -75);
        CHECK(FilledInRow(w.Render(), 10) == 100);
    }
}

// Filled width is 200 × (value − min) / (max − min). So 25 gives 50, and min = max = 50 fills
// nothing. Also 1e9 of a 2e9 range gives 100, and 3e9 of a 4e9 range gives 150.
TEST_CASE("a horizontal bar fills from the left in proportion, also for ranges wider than 32-bit products")
{
    struct Case
    {
        const wchar_t* attributes;
        int filled;
    };
    const Case cases[] = {
        {L"value=\"25\"", 50},
        {L"value=\"100\"", 200},
        {L"value=\"0\"", 0},
        {L"min=\"50\" max=\"50\" value=\"50\"", 0},
        // 200 × 1e9 does not fit 32 bits.
        {L"max=\"2000000000\" value=\"1000000000\"", 100},
        {L"min=\"-2000000000\" max=\"2000000000\" value=\"1000000000\"", 150},
    };
    for (const Case& c : cases) {
        CAPTURE(c.attributes);
        CUIString attributes = L"forecolor=\"#FF2040C0\" height=\"20\" ";
        attributes += c.attributes;
        ProgressWindow w(attributes);
        const Pixels pixels = w.Render();
        CHECK(FilledInRow(pixels, 10) == c.filled);
        // The fill starts at x 0, so the bar fills from the left.
        if (c.filled > 0)
            CHECK(pixels.Rgb(0, 10) == (kFill & 0xFFFFFF));
    }
}

TEST_CASE("a vertical bar fills from the bottom")
{
    // 100 tall with value 25 of 100: the bottom 25 rows (75..99) fill and row 74 stays white.
    ProgressWindow w(L"forecolor=\"#FF2040C0\" hor=\"false\" height=\"100\" width=\"30\" value=\"25\"");
    const Pixels pixels = w.Render();
    CHECK(FilledInColumn(pixels, 15) == 25);
    CHECK(pixels.Rgb(15, 99) == (kFill & 0xFFFFFF));
    CHECK(pixels.Rgb(15, 74) == 0xFFFFFF);

    w.progress->SetValue(100);
    CHECK(FilledInColumn(w.Render(), 15) == 100);
}

// Text is the percentage of (value − min) / (max − min): 100 of 300 gives 33%. With min = max = 7,
// max becomes 8, so value 8 covers the whole range: 100%. showtext is read case-insensitively, and
// off or absent leaves the text empty.
TEST_CASE("with showtext the text is the percentage of the range")
{
    struct Case
    {
        const wchar_t* attributes;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"showtext=\"true\" value=\"25\"", L"25%"},
        {L"value=\"25\" showtext=\"TRUE\"", L"25%"},
        {L"showtext=\"true\" min=\"100\" max=\"400\" value=\"200\"", L"33%"},
        {L"showtext=\"true\" min=\"7\" max=\"7\" value=\"8\"", L"100%"},
        {L"showtext=\"false\" value=\"25\"", L""},
        {L"value=\"25\"", L""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.attributes);
        CProgressUI progress;
        progress.ApplyAttributeList(c.attributes);
        CHECK(progress.GetText() == c.text);
    }
}

// Stretched, the whole 200-wide picture is squeezed into the 100 filled pixels, giving 50 red and
// 50 blue. Unstretched, the filled part shows the picture's left 100 columns, all red. Vertically
// at 50, the bottom 50 rows show the squeezed picture. Unstretched at 25, they show the picture's
// own bottom 25 rows, all blue.
TEST_CASE("a foreground image is stretched into the filled part, or cut to it")
{
    SkinTest::ScratchSkinFolder skin(L"lumoro_progress_tests");
    // Red left half, blue right half; red top half, blue bottom half.
    skin.WriteBitmap(L"across.bmp", 200, 20, [](int x, int) { return x < 100 ? 0xFFFF0000u : 0xFF0000FFu; });
    skin.WriteBitmap(L"down.bmp", 20, 100, [](int, int y) { return y < 50 ? 0xFFFF0000u : 0xFF0000FFu; });
    struct Case
    {
        const wchar_t* attributes;
        RECT red;
        RECT blue;
        int coloured;  // pixels of either colour
    };
    const Case cases[] = {
        {L"foreimage=\"across.bmp\" value=\"50\"", {0, 0, 50, 20}, {50, 0, 100, 20}, 100 * 20},
        {L"foreimage=\"across.bmp\" value=\"50\" isstretchfore=\"false\"", {0, 0, 100, 20}, {0, 0, 0, 0}, 100 * 20},
        {L"foreimage=\"across.bmp\" value=\"0\"", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {L"foreimage=\"down.bmp\" hor=\"false\" width=\"20\" height=\"100\" value=\"50\"",
         {0, 50, 20, 75},
         {0, 75, 20, 100},
         20 * 50},
        {L"foreimage=\"down.bmp\" hor=\"false\" width=\"20\" height=\"100\" value=\"25\" isstretchfore=\"false\"",
         {0, 0, 0, 0},
         {0, 75, 20, 100},
         20 * 25},
    };
    for (const Case& c : cases) {
        CAPTURE(c.attributes);
        CUIString attributes = L"height=\"20\" ";
        attributes += c.attributes;
        ProgressWindow w(attributes);
        const Pixels pixels = w.Render();
        const RECT whole = {0, 0, pixels.width, pixels.height};
        const int red = pixels.CountRgb(whole, 0xFF0000);
        const int blue = pixels.CountRgb(whole, 0x0000FF);
        // The total catches colour outside the expected rectangles; an empty rectangle expects
        // zero pixels.
        CHECK(red + blue == c.coloured);
        CHECK(pixels.CountRgb(c.red, 0xFF0000) == (c.red.right - c.red.left) * (c.red.bottom - c.red.top));
        CHECK(pixels.CountRgb(c.blue, 0x0000FF) == (c.blue.right - c.blue.left) * (c.blue.bottom - c.blue.top));
    }
}

// At 144 DPI the 100-wide bar is 150 pixels and the picture comes from the @150 file. Half filled,
// the left 75 columns come from the picture's left half, all red, and the rest stays white.
TEST_CASE("at 150 percent the filled part is cut from the large image in the same proportion")
{
    SkinTest::ScratchSkinFolder skin(L"lumoro_progress_tests");
    skin.WriteBitmap(L"across@150.bmp", 300, 30, [](int x, int) { return x < 150 ? 0xFFFF0000u : 0xFF0000FFu; });
    TestWindow window;
    window.Manager().GetDPIScaler()->SetDPI(144);
    auto* root = new CVerticalLayoutUI;
    auto* progress = Make(new CProgressUI,
                          L"width=\"100\" height=\"20\" value=\"50\" foreimage=\"across.bmp\" isstretchfore=\"false\"");
    root->AddChild(progress);
    root->AddChild(new CControlUI);
    window.Attach(root);
    // 150 = 100 × 144 / 96.
    REQUIRE(progress->GetWidth() == 150);
    const Pixels pixels = window.RenderControl(progress, 0xFFFFFFFF);
    CHECK(pixels.CountRgb(RECT{0, 0, 75, 30}, 0xFF0000) == 75 * 30);
    CHECK(pixels.CountRgb(RECT{75, 0, 150, 30}, 0xFFFFFF) == 75 * 30);
}
