/*
 * Tests CUIRender's text and image drawing. Each test either draws into a memory canvas and reads
 * the pixels back, or measures with DT_CALCRECT and compares the result with widths GDI gives for
 * the same fonts. The helpers measure and draw markup the way labels do, count tinted or exactly
 * coloured pixels, and compare two canvases channel by channel. Tests that change the skin folder
 * set it before creating their paint manager and clear it at the end. Tests that need mouse state
 * or a layered window use a TestWindow and its manager.
 */
#include <doctest/doctest.h>

#include <string>

#include "ControlUI.h"
#include "MarkupFonts.h"
#include "PaintManagerUI.h"
#include "RenderTestSupport.h"
#include "TestWindow.h"
#include "UIRender.h"

using namespace SkinUI;
using RenderTest::Canvas;
using SkinTest::TestWindow;

namespace {

const DWORD kWhite = 0xFFFFFFFF;
const DWORD kBlack = 0xFF000000;
const UINT kLine = DT_SINGLELINE;

RECT Rect(int left, int top, int right, int bottom)
{
    const RECT rect = {left, top, right, bottom};
    return rect;
}

// Measures markup text the way a label sizing itself does.
RECT Measure(CPaintManagerUI& manager, HDC dc, const wchar_t* text, UINT format, int width = 1000)
{
    // The box is 1000 high at the given width; DT_CALCRECT makes the call fit the rectangle to the
    // text without drawing. No link arrays are passed, so links stays 0.
    RECT rect = Rect(0, 0, width, 1000);
    int links = 0;
    CUIRender::DrawMarkupText(dc, &manager, rect, text, kBlack, NULL, NULL, links, format | DT_CALCRECT);
    return rect;
}

int MeasuredWidth(CPaintManagerUI& manager, HDC dc, const wchar_t* text, UINT format = kLine)
{
    const RECT rect = Measure(manager, dc, text, format);
    return rect.right - rect.left;
}

void Draw(CPaintManagerUI& manager, Canvas& canvas, const wchar_t* text, UINT format, DWORD color = kBlack)
{
    RECT rect = Rect(0, 0, canvas.Width(), canvas.Height());
    int links = 0;
    CUIRender::DrawMarkupText(canvas.Dc(), &manager, rect, text, color, NULL, NULL, links, format);
}

int Width(HDC dc, HFONT font, const wchar_t* text)
{
    // Gives a reference width from plain GDI, then puts the DC's previous font back so later
    // measurements on the same DC are unaffected.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    return size.cx;
}

// A window of the shared test support for what needs one (mouse position, layered painting).
TestWindow::Options WindowOptions(bool layered)
{
    TestWindow::Options options;
    options.width = 300;
    options.height = 100;
    options.layered = layered;
    if (layered)
        options.exStyle |= WS_EX_LAYERED;
    return options;
}

// Pixels clearly tinted towards one channel (text edges are smoothed towards the
// background, so pure colours are rare).
int CountTinted(const Canvas& canvas, int (*channel)(DWORD), int (*other1)(DWORD), int (*other2)(DWORD))
{
    int count = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const DWORD pixel = canvas.Pixel(x, y);
            // A pixel counts only when the channel beats both others by more than 60. For example,
            // 0xFFC03030 (192, 48, 48) counts as red, while a grey edge pixel such as 0xFF808080
            // does not.
            if (channel(pixel) - other1(pixel) > 60 && channel(pixel) - other2(pixel) > 60)
                ++count;
        }
    return count;
}

int CountRed(const Canvas& canvas)
{
    return CountTinted(canvas, RenderTest::Red, RenderTest::Green, RenderTest::Blue);
}

int CountGreen(const Canvas& canvas)
{
    return CountTinted(canvas, RenderTest::Green, RenderTest::Red, RenderTest::Blue);
}

// Counts exact RGB matches only, with alpha ignored; the area must lie inside the canvas.
int CountColor(const Canvas& canvas, DWORD rgb, const RECT& area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.Rgb(x, y) == rgb)
                ++count;
    return count;
}

// Compares RGB only, over a's size, so b must be at least as large as a.
bool SameCanvas(const Canvas& a, const Canvas& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Rgb(x, y) != b.Rgb(x, y))
                return false;
    return true;
}

}  // namespace

TEST_CASE("plain text decodes a character reference only when it is the whole text")
{
    CPaintManagerUI manager;
    struct Case
    {
        const wchar_t* text;
        const wchar_t* drawn;
    } cases[] = {
        {L"&#x41;", L"A"},
        {L"&#x41", L"A"},
        {L"&#x41; ", L"A"},
        {L"&#x4E2D;", L"\x4E2D"},
        {L"a&#x41;b.txt", L"a&#x41;b.txt"},  // a file name keeps its text
        {L"&#x41;.txt", L"&#x41;.txt"},
        {L"&#x;", L"&#x;"},
        {L"&#xZZ;", L"&#xZZ;"},
        {L"&#x123456;", L"&#x123456;"},
    };
    // Each case draws the input with DrawPlainText and the expected string with bare DrawTextW in
    // font -1 on a transparent background, then requires identical pixels. "&#x41" without a
    // semicolon, or with a trailing space, still draws an A. A reference inside longer text, an
    // empty or non-hex one, and "&#x123456;" all draw as written.
    for (const Case& c : cases) {
        Canvas drawn(120, 20, kWhite);
        Canvas expected(120, 20, kWhite);
        RECT rect = Rect(0, 0, 120, 20);
        CUIRender::DrawPlainText(drawn.Dc(), &manager, rect, c.text, kBlack, -1, kLine);
        HGDIOBJ old = SelectObject(expected.Dc(), manager.GetFontHandleById(-1));
        SetBkMode(expected.Dc(), TRANSPARENT);
        RECT expectedRect = Rect(0, 0, 120, 20);
        DrawTextW(expected.Dc(), c.drawn, -1, &expectedRect, kLine);
        SelectObject(expected.Dc(), old);
        CHECK(SameCanvas(drawn, expected));
        // Stops two blank canvases from passing as equal.
        CHECK(drawn.CountNot(kWhite) > 0);
    }
}

TEST_CASE("plain text puts the DC back and measures with DT_CALCRECT")
{
    CPaintManagerUI manager;
    Canvas canvas(200, 40, kWhite);
    HGDIOBJ before = GetCurrentObject(canvas.Dc(), OBJ_FONT);
    SetTextColor(canvas.Dc(), RGB(1, 2, 3));
    RECT rect = Rect(0, 0, 200, 40);
    // DT_CALCRECT only measures, and the font and text colour set on the DC before the call must
    // be the same afterwards.
    CUIRender::DrawPlainText(canvas.Dc(), &manager, rect, L"Hello", 0xFFFF0000, -1, kLine | DT_CALCRECT);
    CHECK(rect.right > 10);
    CHECK(rect.right < 200);
    CHECK(GetCurrentObject(canvas.Dc(), OBJ_FONT) == before);
    CHECK(GetTextColor(canvas.Dc()) == RGB(1, 2, 3));

    // GDI+ on request: the text is drawn, and it writes alpha with its colour.
    manager.SetGdiplusText(true);
    // The canvas is filled with 0, so every pixel starts with alpha 0; any alpha above 0
    // afterwards was written by the GDI+ text.
    Canvas gdiplus(200, 40, 0);
    RECT drawRect = Rect(0, 0, 200, 40);
    CUIRender::DrawPlainText(gdiplus.Dc(), &manager, drawRect, L"Hello", kBlack, -1, kLine);
    int opaque = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (RenderTest::Alpha(gdiplus.Pixel(x, y)) > 0)
                ++opaque;
    CHECK(opaque > 10);
    RECT measured = Rect(0, 0, 200, 40);
    CUIRender::DrawPlainText(gdiplus.Dc(), &manager, measured, L"Hello", kBlack, -1, kLine | DT_CALCRECT);
    CHECK(measured.right > 10);

    Canvas background(20, 20, kWhite);
    RECT onColor = Rect(0, 0, 20, 20);
    manager.SetGdiplusText(false);
    // Even with empty text, the background colour fills the rectangle, so its centre turns green.
    CUIRender::DrawTextOnColor(background.Dc(), &manager, onColor, L"", kBlack, -1, kLine, 0xFF00FF00);
    CHECK(background.Rgb(10, 10) == 0x00FF00);
}

TEST_CASE("markup measures bold wider, and a b tag inside bold pushes nothing")
{
    CPaintManagerUI manager;
    Canvas canvas(10, 10);
    const int plain = MeasuredWidth(manager, canvas.Dc(), L"Markup words");
    const int bold = MeasuredWidth(manager, canvas.Dc(), L"<b>Markup words</b>");
    CHECK(bold > plain);
    // The word in bold, the rest in the default font.
    FontInfo* normal = manager.GetDefaultFontInfo();
    // Only the first word is bold, so the width lies between the plain and all-bold widths.
    // Removing the normal-font width of " words" leaves more than the normal width of "Markup".
    const int mixed = MeasuredWidth(manager, canvas.Dc(), L"<b>Markup</b> words");
    CHECK(mixed > plain);
    CHECK(mixed < bold);
    CHECK(mixed - Width(canvas.Dc(), normal->font, L" words") > Width(canvas.Dc(), normal->font, L"Markup"));
    // The inner b pushed nothing, so its closer ended the outer bold: C is plain.
    CHECK(MeasuredWidth(manager, canvas.Dc(), L"<b>AB<b>C</b>DE</b>") ==
          MeasuredWidth(manager, canvas.Dc(), L"<b>ABC</b>DE"));
    // Unbalanced closers pop nothing.
    CHECK(MeasuredWidth(manager, canvas.Dc(), L"</b></b>AB</c></a>") == MeasuredWidth(manager, canvas.Dc(), L"AB"));
}

TEST_CASE("the c tag colours its text, and bracket escapes draw their bracket")
{
    CPaintManagerUI manager;
    Canvas red(200, 30, kWhite);
    // Draw's colour is black, so any red-tinted pixels come from the c tag.
    Draw(manager, red, L"{c #FFFF0000}Red words{/c}", kLine);
    CHECK(CountRed(red) > 20);
    Canvas black(200, 30, kWhite);
    Draw(manager, black, L"Black words", kLine);
    CHECK(CountRed(black) == 0);
    Canvas noHash(200, 30, kWhite);
    // The colour is also accepted without the leading #.
    Draw(manager, noHash, L"<c FFFF0000>Red</c>", kLine);
    CHECK(CountRed(noHash) > 10);

    struct Case
    {
        const wchar_t* markup;
        const wchar_t* plain;
    } escapes[] = {
        {L"x<{>y", L"x{y"},
        {L"x<}>y", L"x}y"},
        {L"x{<}y", L"x<y"},
        {L"x{>}y", L"x>y"},
        {L"<r><b>raw</b></r>", L"<b>raw</b>"},
        {L"{r}{b}raw{/b}{/r}", L"{b}raw{/b}"},
    };
    // Each escape must match, pixel for pixel, the literal text drawn as plain text. DT_NOPREFIX
    // keeps the plain draw from treating any character as a prefix marker.
    for (const Case& c : escapes) {
        Canvas markup(200, 30, kWhite);
        Draw(manager, markup, c.markup, kLine);
        Canvas plain(200, 30, kWhite);
        RECT rect = Rect(0, 0, 200, 30);
        CUIRender::DrawPlainText(plain.Dc(), &manager, rect, c.plain, kBlack, -1, kLine | DT_NOPREFIX);
        CHECK(SameCanvas(markup, plain));
    }
}

TEST_CASE("centred markup text is centred as a whole line")
{
    CPaintManagerUI manager;
    Canvas probe(10, 10);
    const wchar_t* texts[] = {L"Centred", L"<b>Cen</b>tred <u>text</u>"};
    const UINT formats[] = {DT_SINGLELINE | DT_CENTER, DT_CENTER | DT_WORDBREAK, DT_CENTER};
    for (const wchar_t* text : texts) {
        // The width is measured as one line. The drawn ink must start within 2 pixels of (300 -
        // width) / 2 and span between width - 6 and width. For example, a width of 60 puts the
        // first ink near column 120.
        const int width = MeasuredWidth(manager, probe.Dc(), text);
        for (UINT format : formats) {
            CAPTURE(format);
            Canvas canvas(300, 30, kWhite);
            Draw(manager, canvas, text, format);
            const int first = canvas.FirstColumnNot(kWhite);
            const int last = canvas.LastColumnNot(kWhite);
            CHECK(abs(first - (300 - width) / 2) <= 2);
            CHECK(last - first <= width);
            CHECK(last - first >= width - 6);
        }
    }
    Canvas right(300, 30, kWhite);
    Draw(manager, right, L"<b>Ri</b>ght", DT_RIGHT);
    // Right alignment puts the last ink within the final five columns of the 300-wide canvas.
    CHECK(right.LastColumnNot(kWhite) >= 295);
}

TEST_CASE("end ellipsis cuts the line and never reaches before the run")
{
    CPaintManagerUI manager;
    Canvas probe(10, 10);
    const UINT format = DT_SINGLELINE | DT_END_ELLIPSIS;
    RECT measured = Rect(0, 0, 80, 20);
    int links = 0;
    CUIRender::DrawMarkupText(probe.Dc(), &manager, measured, L"A line far too long for its box", kBlack, NULL, NULL,
                              links, format | DT_CALCRECT);
    // For a line longer than its box, measuring with the ellipsis format reports the full box
    // width of 80.
    CHECK(measured.right == 80);

    Canvas canvas(80, 20, kWhite);
    Draw(manager, canvas, L"A line far too long for its box", format);
    // The last ink is the three dots: low, short marks at the end of the line.
    const int last = canvas.LastColumnNot(kWhite);
    REQUIRE(last > 40);
    const int fontHeight = manager.GetDefaultFontInfo()->metrics.tmHeight;
    const int ascent = manager.GetDefaultFontInfo()->metrics.tmAscent;
    // The seven columns ending at the last ink hold nothing from the top down to ascent - 3, so
    // the line ends in marks that sit low.
    for (int x = last - 6; x <= last; ++x)
        CHECK(canvas.CountNot(kWhite, Rect(x, 0, x + 1, ascent - 3)) == 0);
    CHECK(fontHeight > 0);

    // Boxes too narrow for even two characters.
    const int widths[] = {1, 3, 8, 12};
    // These draws and the measure only need to complete, and the measure must still report a
    // positive height.
    for (int width : widths) {
        Canvas narrow(width, 20, kWhite);
        Draw(manager, narrow, L"Wide", format);
        Draw(manager, narrow, L"<b>x</b>Wide<i>y</i>", format);
        Draw(manager, narrow, L"Wide words here", DT_END_ELLIPSIS | DT_WORDBREAK);
        RECT rect = Rect(0, 0, width, 100);
        CUIRender::DrawMarkupText(narrow.Dc(), &manager, rect, L"Wide words", kBlack, NULL, NULL, links,
                                  DT_END_ELLIPSIS | DT_CALCRECT);
        CHECK(rect.bottom > 0);
    }
}

TEST_CASE("wrapped markup is measured at its real width")
{
    CPaintManagerUI manager;
    Canvas probe(10, 10);
    // One line of the default font is the unit for every height below.
    const int lineHeight = Measure(manager, probe.Dc(), L"x", kLine).bottom;
    REQUIRE(lineHeight > 0);
    const RECT oneLine = Measure(manager, probe.Dc(), L"alpha beta gamma delta", DT_WORDBREAK, 1000);
    CHECK(oneLine.bottom == lineHeight);
    const RECT wrapped = Measure(manager, probe.Dc(), L"alpha beta gamma delta", DT_WORDBREAK, 60);
    CHECK(wrapped.bottom >= 2 * lineHeight);
    CHECK(wrapped.right <= 60);
    // A word longer than the line is cut by characters, one at least per line.
    const RECT narrow = Measure(manager, probe.Dc(), L"abcdef", 0, 1);
    CHECK(narrow.bottom == 6 * lineHeight);
    // Line breaks, paragraphs and heights.
    CHECK(Measure(manager, probe.Dc(), L"a<n>b\nc", 0).bottom == 3 * lineHeight);
    CHECK(Measure(manager, probe.Dc(), L"a<n>b\nc", kLine).bottom == lineHeight);
    CHECK(Measure(manager, probe.Dc(), L"<p 10>a</p>b", 0).bottom == 2 * lineHeight + 10);
    CHECK(Measure(manager, probe.Dc(), L"a<y 30>", 0).bottom == 30);
    CHECK(MeasuredWidth(manager, probe.Dc(), L"a<x 20>b") == MeasuredWidth(manager, probe.Dc(), L"ab") + 20);

    // Vertical centring of wrapped text uses the height it wraps to.
    Canvas canvas(60, 100, kWhite);
    Draw(manager, canvas, L"alpha beta gamma delta", DT_WORDBREAK | DT_VCENTER);
    int top = -1, bottom = -1;
    // Finds the first and last rows holding ink. For wrapped height h, they must lie within (100 -
    // h) / 2 and (100 + h) / 2 + 1, so centring used the wrapped height and not one line's.
    for (int y = 0; y < 100; ++y) {
        if (canvas.CountNot(kWhite, Rect(0, y, 60, y + 1)) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    const int textHeight = wrapped.bottom;
    CHECK(top >= (100 - textHeight) / 2);
    CHECK(bottom < (100 + textHeight) / 2 + 1);
}

TEST_CASE("links report their rectangles and names, at most as many as there is room for")
{
    CPaintManagerUI manager;
    Canvas canvas(300, 40, kWhite);
    RECT links[10];
    CUIString names[10];
    // Every slot starts with a sentinel, so a write past the reported count shows as a changed
    // value.
    for (int i = 0; i < 10; ++i) {
        links[i] = Rect(-1, -1, -1, -1);
        names[i] = L"untouched";
    }
    RECT rect = Rect(0, 0, 300, 40);
    // count passes the capacity in and receives the number of links found.
    int count = 8;
    CUIRender::DrawMarkupText(canvas.Dc(), &manager, rect, L"go <a first>here</a> or <a second>there</a>", kBlack,
                              links, names, count, kLine);
    REQUIRE(count == 2);
    CHECK(names[0] == L"first");
    CHECK(names[1] == L"second");
    FontInfo* font = manager.GetDefaultFontInfo();
    // The first link starts at the default-font width of "go " and spans one line height, tmHeight
    // plus tmExternalLeading.
    CHECK(links[0].left == Width(canvas.Dc(), font->font, L"go "));
    CHECK(links[0].top == 0);
    CHECK(links[0].bottom == font->metrics.tmHeight + font->metrics.tmExternalLeading);
    CHECK(abs((links[0].right - links[0].left) - Width(canvas.Dc(), font->font, L"here")) <= 1);
    CHECK(links[1].left > links[0].right);
    CHECK(names[2] == L"untouched");

    // Ten links, room for eight: nothing is written past the eighth.
    std::wstring many;
    for (int i = 0; i < 10; ++i)
        many += L"<a l" + std::to_wstring(i) + L">x</a> ";
    count = 8;
    RECT wide = Rect(0, 0, 300, 40);
    // The 300-wide box holds all ten links on one line, yet only slots 0 to 7 are written.
    CUIRender::DrawMarkupText(canvas.Dc(), &manager, wide, many.c_str(), kBlack, links, names, count, kLine);
    CHECK(count == 8);
    CHECK(names[7] == L"l7");
    CHECK(names[8] == L"untouched");
    CHECK(links[8].left == -1);

    // A link across a line break gets one rectangle per line, under the same name.
    RECT narrow = Rect(0, 0, 40, 200);
    count = 8;
    CUIRender::DrawMarkupText(canvas.Dc(), &manager, narrow, L"<a split>aaaa bbbb cccc</a>", kBlack, links, names,
                              count, DT_WORDBREAK | DT_CALCRECT);
    CHECK(count >= 2);
    for (int i = 0; i < count; ++i) {
        CHECK(names[i] == L"split");
        CHECK(links[i].right > links[i].left);
        if (i > 0)
            CHECK(links[i].top == links[i - 1].bottom);
    }
    // A link still open at the end of a full table stays within it.
    count = 1;
    // With room for one link and the closing tag missing, the count still comes back as 1.
    CUIRender::DrawMarkupText(canvas.Dc(), &manager, narrow, L"<a split>aaaa bbbb cccc", kBlack, links, names, count,
                              DT_WORDBREAK);
    CHECK(count == 1);
}

TEST_CASE("links are drawn in the link colour, the hovered one in the hover colour")
{
    TestWindow window(WindowOptions(false));
    REQUIRE(window.Handle() != NULL);
    CPaintManagerUI& manager = window.Manager();
    manager.SetLinkTextColor(0xFFFF0000);
    manager.SetLinkHoverTextColor(0xFF00FF00);
    RECT links[2];
    CUIString names[2];
    int count = 2;
    Canvas first(200, 30, kWhite);
    RECT rect = Rect(0, 0, 200, 30);
    // The text colour passed is 0, so the red ink comes from the link colour set on the manager.
    CUIRender::DrawMarkupText(first.Dc(), &manager, rect, L"<a one>link</a>", 0, links, names, count, kLine);
    REQUIRE(count == 1);
    CHECK(CountRed(first) > 10);

    // Moving the mouse to the centre of the rectangle reported for the link makes the next draw
    // use the hover colour.
    window.MouseMove((links[0].left + links[0].right) / 2, (links[0].top + links[0].bottom) / 2);
    Canvas hovered(200, 30, kWhite);
    count = 2;
    CUIRender::DrawMarkupText(hovered.Dc(), &manager, rect, L"<a one>link</a>", 0, links, names, count, kLine);
    CHECK(CountRed(hovered) == 0);
    CHECK(CountGreen(hovered) > 10);
}

TEST_CASE("markup drawing gives the DC back as it came and reuses its fonts")
{
    CPaintManagerUI manager;
    Canvas canvas(200, 30, kWhite);
    // Sets up a font, background mode and colours of the test's own; after the markup draw, all
    // four must be as set here.
    HFONT own = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    SelectObject(canvas.Dc(), own);
    SetBkMode(canvas.Dc(), OPAQUE);
    SetTextColor(canvas.Dc(), RGB(1, 2, 3));
    SetBkColor(canvas.Dc(), RGB(4, 5, 6));
    Draw(manager, canvas, L"<b><u>bold</u></b> <s>selected</s> <i>it</i> <f Tahoma 14 bold italic>face</f>", kLine);
    CHECK(GetCurrentObject(canvas.Dc(), OBJ_FONT) == own);
    CHECK(GetBkMode(canvas.Dc()) == OPAQUE);
    CHECK(GetTextColor(canvas.Dc()) == RGB(1, 2, 3));
    CHECK(GetBkColor(canvas.Dc()) == RGB(4, 5, 6));
    // The own font is deselected before DeleteObject, because a font still selected into a DC
    // should not be deleted.
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(own);

    // After 50 more draws with the same tags, the count of kept markup fonts must be unchanged, so
    // fonts made by earlier draws are reused.
    const size_t kept = KeptMarkupFontCount();
    for (int i = 0; i < 50; ++i)
        Draw(manager, canvas, L"<b><u>bold</u></b> <i>it</i> <f Tahoma 14 bold italic>face</f>", kLine);
    CHECK(KeptMarkupFontCount() == kept);
}

TEST_CASE("selected markup text has the selection background")
{
    CPaintManagerUI manager;
    manager.SetSelectedBackColor(0xFF0000FF);
    Canvas canvas(200, 30, kWhite);
    Draw(manager, canvas, L"<s>selected</s> plain", kLine);
    // The pixel at (1, 1) lies in the selected word's background, while the far-right pixel, past
    // all text, stays white.
    CHECK(canvas.Rgb(1, 1) == 0x0000FF);
    CHECK(canvas.Rgb(199, 1) == 0xFFFFFF);
}

TEST_CASE("markup in a layered window is opaque where it is drawn")
{
    TestWindow window(WindowOptions(true));
    REQUIRE(window.Handle() != NULL);
    REQUIRE(window.Manager().IsLayered());
    // The canvas starts fully transparent, and drawing through a layered window's manager must
    // leave alpha above 0 where the text lands.
    Canvas canvas(200, 30, 0);
    Draw(window.Manager(), canvas, L"Black <b>text</b> here", kLine);
    int opaque = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            if (RenderTest::Alpha(canvas.Pixel(x, y)) > 0)
                ++opaque;
    CHECK(opaque > 30);
}

TEST_CASE("images in markup draw their frame and missing ones take no room")
{
    const std::wstring folder = RenderTest::MakeScratchFolder(L"markup-images");
    std::vector<DWORD> strip;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            strip.push_back(x < 8 ? 0xFFFF0000 : 0xFF00FF00);
    REQUIRE(RenderTest::WriteFileBytes(folder + L"strip.png", RenderTest::MakePng(16, 8, strip)));
    // The skin folder is set through a static call before the manager is made, and it is cleared
    // at the end so later tests do not inherit it.
    CPaintManagerUI::SetSkinFolder(folder.c_str());
    CPaintManagerUI manager;
    Canvas probe(10, 10);
    // A missing image adds no width, and the strip adds its own 16 pixels. "2 1" halves that to 8
    // and shows the green right half, as the pixel counts below confirm.
    CHECK(MeasuredWidth(manager, probe.Dc(), L"<i missing.png>ab") == MeasuredWidth(manager, probe.Dc(), L"ab"));
    CHECK(MeasuredWidth(manager, probe.Dc(), L"<i strip.png>") == 16);
    CHECK(MeasuredWidth(manager, probe.Dc(), L"<i strip.png 2 1>") == 8);

    // Images shorter than the line sit in its middle.
    Canvas canvas(100, 30, kWhite);
    Draw(manager, canvas, L"<i strip.png 2 1>", kLine);
    // 64 is 8 x 8: the whole 8 x 8 frame is green and somewhere in the 30-high line, with nothing
    // to the right of column 8.
    CHECK(CountColor(canvas, 0x00FF00, Rect(0, 0, 8, 30)) == 64);
    CHECK(canvas.CountNot(kWhite, Rect(8, 0, 100, 30)) == 0);
    Canvas files(100, 30, kWhite);
    // Given as an attribute string, the whole strip is drawn: red in the first 8 columns and green
    // in the next 8.
    Draw(manager, files, L"<i file='strip.png'>", kLine);
    CHECK(CountColor(files, 0xFF0000, Rect(0, 0, 8, 30)) == 64);
    CHECK(CountColor(files, 0x00FF00, Rect(8, 0, 16, 30)) == 64);
    // An image taller than the line sets the measured height.
    std::vector<DWORD> tall(4 * 40, 0xFF0000FF);
    REQUIRE(RenderTest::WriteFileBytes(folder + L"tall.png", RenderTest::MakePng(4, 40, tall)));
    // The 40-high image makes the measured height 40, taller than a text line.
    CHECK(Measure(manager, probe.Dc(), L"a<i tall.png>", 0).bottom == 40);
    CPaintManagerUI::SetSkinFolder(L"");
    RenderTest::RemoveFolderTree(folder);
}

TEST_CASE("images by attribute string land in the destination and the source is cut to the image")
{
    const std::wstring folder = RenderTest::MakeScratchFolder(L"image-strings");
    REQUIRE(RenderTest::WriteFileBytes(folder + L"a.png",
                                       RenderTest::MakePng(16, 16, RenderTest::CoordinatePixels(16, 16))));
    CPaintManagerUI::SetSkinFolder(folder.c_str());
    CPaintManagerUI manager;
    const RECT item = Rect(10, 10, 60, 60);
    Canvas canvas(80, 80, 0xFFFF00FF);
    // dest is relative to the item at (10, 10), so the 16 x 16 image covers (10, 10) to (25, 25)
    // at its own size, and the magenta fill shows at (26, 26).
    CHECK(CUIRender::DrawImageSpec(canvas.Dc(), &manager, item, item, L"file='a.png' dest='0,0,16,16'"));
    CHECK(canvas.Pixel(10, 10) == RenderTest::CoordinatePixel(0, 0));
    CHECK(canvas.Pixel(25, 25) == RenderTest::CoordinatePixel(15, 15));
    CHECK(canvas.Rgb(26, 26) == 0xFF00FF);

    Canvas whole(80, 80, 0xFFFF00FF);
    CHECK(CUIRender::DrawImageSpec(whole.Dc(), &manager, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8),
                                   L"file='a.png' source='8,8,40,40'"));
    // The source became (8, 8, 16, 16): its 8 x 8 pixels at their own size.
    CHECK(whole.Pixel(0, 0) == RenderTest::CoordinatePixel(8, 8));
    CHECK(whole.Pixel(7, 7) == RenderTest::CoordinatePixel(15, 15));

    Canvas plain(80, 80, 0xFFFF00FF);
    CHECK(CUIRender::DrawImageSpec(plain.Dc(), &manager, Rect(0, 0, 16, 16), Rect(0, 0, 16, 16), L"a.png"));
    CHECK(plain.Pixel(3, 4) == RenderTest::CoordinatePixel(3, 4));
    // Outside the paint rectangle: nothing drawn, still a success.
    Canvas outside(80, 80, 0xFFFF00FF);
    // The paint rectangle (40, 40, 50, 50) does not meet the item at (0, 0, 16, 16).
    CHECK(CUIRender::DrawImageSpec(outside.Dc(), &manager, Rect(0, 0, 16, 16), Rect(40, 40, 50, 50), L"a.png"));
    CHECK(outside.CountNot(0xFFFF00FF) == 0);
    // A missing file, an empty spec, a resource that does not load and a NULL manager each return
    // false.
    CHECK_FALSE(CUIRender::DrawImageSpec(plain.Dc(), &manager, item, item, L"missing.png"));
    CHECK_FALSE(CUIRender::DrawImageSpec(plain.Dc(), &manager, item, item, L""));
    CHECK_FALSE(CUIRender::DrawImageSpec(plain.Dc(), &manager, item, item, L"res='101' restype='PNG'"));
    CHECK_FALSE(CUIRender::DrawImageSpec(plain.Dc(), NULL, item, item, L"a.png"));
    CPaintManagerUI::SetSkinFolder(L"");
    RenderTest::RemoveFolderTree(folder);
}

TEST_CASE("a control painted into a DIB for dragging")
{
    TestWindow window(WindowOptions(false));
    REQUIRE(window.Handle() != NULL);
    CControlUI control;
    control.ApplyAttributeList(L"bkcolor=\"#FF00FF00\"");
    control.SetPos(Rect(5, 5, 25, 15), false);
    // The DIB takes the 20 x 10 size of the given rectangle.
    HBITMAP dib = CUIRender::RenderControlToDib(&window.Manager(), &control, Rect(5, 5, 25, 15));
    REQUIRE(dib != NULL);
    BITMAP info;
    GetObject(dib, sizeof(info), &info);
    CHECK(info.bmWidth == 20);
    CHECK(info.bmHeight == 10);
    CHECK(info.bmBitsPixel == 32);
    const DWORD* pixels = static_cast<const DWORD*>(info.bmBits);
    REQUIRE(pixels != NULL);
    CHECK((pixels[0] & 0xFFFFFF) == 0x00FF00);
    // Index 199 is the last pixel of the 20 x 10 image, so both ends are checked whichever way the
    // rows run.
    CHECK((pixels[10 * 20 - 1] & 0xFFFFFF) == 0x00FF00);
    DeleteObject(dib);
    // A NULL control or an empty rectangle yields no bitmap.
    CHECK(CUIRender::RenderControlToDib(&window.Manager(), NULL, Rect(0, 0, 5, 5)) == NULL);
    CHECK(CUIRender::RenderControlToDib(&window.Manager(), &control, Rect(5, 5, 5, 5)) == NULL);
}
