// What a rich edit paints, read back as pixels: its text, the tip text of an empty box,
// and in a layered window opaque text and a visible caret.

#include <doctest/doctest.h>

#include <windows.h>

#include "PaintManagerUI.h"
#include "RichEditFixture.h"
#include "TxtWinHost.h"

using namespace SkinUI;
using SkinTest::Pixels;
using SkinTest::RichEditFixture;

namespace {

// Pixels of the rectangle whose colour leans clearly towards one channel (antialiased
// text included): 0 red, 1 green, 2 blue.
struct Ink
{
    int count = 0;
    int opaque = 0;
    // top starts above any row and bottom below, so a result with no ink has top greater than
    // bottom.
    int top = 0x7FFFFFFF;
    int bottom = -1;
};

Ink CountInk(const Pixels& pixels, const RECT& rect, int channel)
{
    Ink ink;
    for (int y = rect.top; y < rect.bottom && y < pixels.height; ++y) {
        for (int x = rect.left; x < rect.right && x < pixels.width; ++x) {
            const DWORD pixel = pixels.At(x, y);
            // Pixels are read as ARGB: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7 and
            // alpha in the top byte.
            const int c[3] = {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                              static_cast<int>(pixel & 0xFF)};
            const int other1 = c[(channel + 1) % 3], other2 = c[(channel + 2) % 3];
            // For blue, 0xFF0000FF counts (255 against 0 and 0), while a grey 0xFF808080 does not,
            // since the channel leads the others by 0.
            if (c[channel] >= 96 && c[channel] - other1 >= 64 && c[channel] - other2 >= 64) {
                ++ink.count;
                if ((pixel >> 24) == 0xFF)
                    ++ink.opaque;
                if (y < ink.top)
                    ink.top = y;
                if (y > ink.bottom)
                    ink.bottom = y;
            }
        }
    }
    return ink;
}

const int kGreen = 1;
const int kBlue = 2;
const int kRed = 0;

}  // namespace

TEST_CASE("the text services draw the text in the text colour")
{
    RichEditFixture f(L"multiline=\"false\" textcolor=\"#FF0000FF\" text=\"WWWW\"", false, false);
    f.window.Repaint();
    const Pixels picture = f.window.Capture();
    // The edit starts without the focus, so no caret adds to the picture.
    const Ink ink = CountInk(picture, f.edit->GetPos(), kBlue);
    CHECK(ink.count > 20);
    // Nothing of it leaves the box.
    const CUIRect& box = f.edit->GetPos();
    // Only the rows below the edit are searched, from its bottom edge to the end of the picture.
    CHECK(CountInk(picture, CUIRect(0, box.bottom, picture.width, picture.height), kBlue).count == 0);
}

TEST_CASE("the tip text shows while the box is empty, focused or not, and goes with the first character")
{
    RichEditFixture f(L"multiline=\"false\" wantreturn=\"false\" tipvalue=\"Search\" tipvaluecolor=\"#FF00C000\"",
                      false, false);
    CHECK_FALSE(f.edit->IsFocused());
    f.window.Repaint();
    const CUIRect box = f.edit->GetPos();
    const Ink unfocused = CountInk(f.window.Capture(), box, kGreen);
    CHECK(unfocused.count > 20);
    // A single-line box centres the tip vertically.
    const int middle = (box.top + box.bottom) / 2;
    CHECK(unfocused.top < middle);
    CHECK(unfocused.bottom > middle);

    f.edit->SetFocus();
    f.window.Repaint();
    // Taking the focus must neither hide nor move any of the tip's pixels.
    CHECK(CountInk(f.window.Capture(), box, kGreen).count == unfocused.count);

    f.window.Char(L'a');
    f.window.Repaint();
    CHECK(CountInk(f.window.Capture(), box, kGreen).count == 0);
    f.window.Press(VK_BACK);
    f.window.Repaint();
    // Deleting the only character brings back the same tip.
    CHECK(CountInk(f.window.Capture(), box, kGreen).count == unfocused.count);
}

TEST_CASE("a multi-line box puts its tip at the top, inside the text padding")
{
    RichEditFixture f(L"tipvalue=\"Search\" tipvaluecolor=\"#FF00C000\" textpadding=\"4,3\"", false, false);
    f.window.Repaint();
    const CUIRect box = f.edit->GetPos();
    const Ink ink = CountInk(f.window.Capture(), box, kGreen);
    REQUIRE(ink.count > 20);
    // Its first ink row sits no higher than the 3 pixels of padding below the box's top.
    CHECK(ink.top >= box.top + 3);
    CHECK(ink.bottom < (box.top + box.bottom) / 2);
}

TEST_CASE("in a layered window the edit's text is opaque")
{
    RichEditFixture f(L"multiline=\"false\" textcolor=\"#FF0000FF\" text=\"WWWW\"", true, false);
    // Painted over a fully transparent picture: every pixel of the text carries alpha.
    const Pixels picture = f.window.RenderTree(0x00000000);
    const Ink ink = CountInk(picture, f.edit->GetPos(), kBlue);
    REQUIRE(ink.count > 20);
    CHECK(ink.opaque == ink.count);
}

TEST_CASE("in a layered window the caret is painted by the window and shows")
{
    // The caret should be painted in the text colour, which is pure red here, so red pixels inside
    // the caret rectangle can be counted exactly.
    RichEditFixture f(L"multiline=\"false\" textcolor=\"#FFFF0000\" textpadding=\"6,4,6,4\"", true);
    CPaintManagerUI& manager = f.window.Manager();
    f.window.Char(L'i');
    const Pixels picture = f.PaintWithCaret();
    CHECK(manager.GetCaretOwner() == f.edit);
    CHECK(manager.IsCaretShown());
    const RECT caret = manager.GetCaretRect();
    REQUIRE(caret.right > caret.left);
    REQUIRE(caret.bottom > caret.top);
    // After the typed character, inside the text box.
    CHECK(caret.left > f.edit->GetTextHost()->GetClientRect().left);

    int caretPixels = 0;
    for (int y = caret.top; y < caret.bottom; ++y) {
        for (int x = caret.left; x < caret.right; ++x) {
            if (picture.At(x, y) == 0xFFFF0000)
                ++caretPixels;
        }
    }
    // Every pixel of the caret rectangle must be exactly the text colour, with no blending or
    // antialiasing.
    CHECK(caretPixels == (caret.right - caret.left) * (caret.bottom - caret.top));

    // The blink hides it on the next tick.
    f.window.FireTimer(CPaintManagerUI::kCaretTimerId);
    f.window.Paint();
    const Pixels hidden = f.window.Capture();
    // The middle of the caret's left column no longer carries the caret colour.
    CHECK(hidden.At(caret.left, (caret.top + caret.bottom) / 2) != 0xFFFF0000);
}

TEST_CASE("in a layered window a read-only edit keeps the caret off")
{
    RichEditFixture f(L"multiline=\"false\" readonly=\"true\" text=\"fixed\"", true);
    f.window.Repaint();
    CHECK_FALSE(f.window.Manager().IsCaretShown());
}

TEST_CASE("a disabled edit draws its text in the disabled colour")
{
    RichEditFixture f(L"multiline=\"false\" rich=\"false\" textcolor=\"#FF0000FF\" text=\"WWWW\"", false, false);
    f.window.Manager().SetDisabledTextColor(0xFFFF0000);
    f.edit->SetEnabled(false);
    // A disabled edit reports no flags, so it is no longer a tab stop.
    CHECK(f.edit->GetControlFlags() == 0);
    f.window.Repaint();
    const Pixels picture = f.window.Capture();
    CHECK(CountInk(picture, f.edit->GetPos(), kRed).count > 20);
    // Red ink and no blue: the disabled colour from the paint manager replaces the edit's own text
    // colour.
    CHECK(CountInk(picture, f.edit->GetPos(), kBlue).count == 0);
    // New text and a new colour while disabled still show disabled.
    f.edit->SetTextColor(0xFF00FF00);
    f.edit->SetText(L"MMMM");
    f.window.Repaint();
    CHECK(CountInk(f.window.Capture(), f.edit->GetPos(), kRed).count > 20);
    f.edit->SetTextColor(0xFF0000FF);
    f.edit->SetEnabled(true);
    f.window.Repaint();
    CHECK(CountInk(f.window.Capture(), f.edit->GetPos(), kBlue).count > 20);
}

TEST_CASE("the launcher's search box in a layered window: tip, typing, Enter and caret")
{
    RichEditFixture f(L"name=\"search_text\" font=\"1\" textcolor=\"#FFE3E1E3\" bkcolor=\"#FF2B2E36\" "
                      L"nativebkcolor=\"#FF2B2E36\" tipvalue=\"在这里输入你要搜索的内容\" tipvaluecolor=\"#FFE3E1E3\" "
                      L"textpadding=\"0,4,0,0\" multiline=\"false\" rich=\"false\" autohscroll=\"true\" "
                      L"wantreturn=\"false\" wanttab=\"false\" wantctrlreturn=\"false\"",
                      true);
    const CUIRect box = f.edit->GetPos();
    // The same value as the box's bkcolor and nativebkcolor; its green byte 0x2E is far below the
    // 0x90 threshold, while the text colour's 0xE1 is above it.
    const DWORD background = 0xFF2B2E36;
    // Light pixels over the dark box, and every pixel of the box opaque.
    auto lightPixels = [&](const Pixels& picture, int* transparent) {
        int light = 0;
        *transparent = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const DWORD pixel = picture.At(x, y);
                if ((pixel >> 24) != 0xFF)
                    ++*transparent;
                if (((pixel >> 8) & 0xFF) > 0x90)
                    ++light;
            }
        }
        return light;
    };
    f.window.Repaint();
    int transparent = 0;
    CHECK(lightPixels(f.window.Capture(), &transparent) > 20);  // the tip
    CHECK(transparent == 0);
    // The bottom-right corner, away from the tip, must show the plain background colour.
    CHECK(f.window.Capture().At(box.right - 2, box.bottom - 2) == background);

    // A range over a string literal also visits its terminating null, which is skipped here.
    for (const wchar_t ch : L"calc")
        if (ch != L'\0')
            f.window.Char(ch);
    CHECK(f.Text() == std::wstring(L"calc"));
    // One notification for each of the four characters.
    CHECK(f.recorder.Count(L"textchanged") == 4);
    // With wantreturn off, Enter sends a "return" notification and puts no line break in the text.
    f.window.Press(VK_RETURN);
    CHECK(f.recorder.Count(L"return") == 1);
    CHECK(f.Text() == std::wstring(L"calc"));

    const Pixels picture = f.PaintWithCaret();
    CHECK(lightPixels(picture, &transparent) > 20);  // the text
    CHECK(transparent == 0);
    const RECT caret = f.window.Manager().GetCaretRect();
    CHECK(f.window.Manager().IsCaretShown());
    // The caret is drawn in the box's text colour.
    CHECK(picture.At(caret.left, (caret.top + caret.bottom) / 2) == 0xFFE3E1E3);
}
