// Label and text controls on a real window: colours, padding, measuring, links.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "FontInfo.h"
#include "HorizontalLayoutUI.h"
#include "LabelUI.h"
#include "TestWindow.h"
#include "TextUI.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using SkinTest::Make;
using SkinTest::Pixels;
using SkinTest::TestWindow;

namespace {

// Rectangle from the origin to 200 by 150 that the pixel counts scan; the tests treat it as the
// whole painted area of the default test window.
const RECT kWhole = {0, 0, 200, 150};

// Strokes wide enough that their middles are the text colour itself, not a blend.
const int kBoldFont = 1;
// Registers font index kBoldFont with the manager, so a skin's font="1" selects it. Both painting
// tests call this before building their label.
void AddBoldFont(CPaintManagerUI& manager)
{
    manager.AddFont(kBoldFont, L"Tahoma", 40, true, false, false);
}

// The text extent of a string in the manager's default font.
SIZE DefaultFontExtent(CPaintManagerUI& manager, const wchar_t* text)
{
    // Measures on a screen DC with the manager's default font selected. The old object is put back
    // before the DC is released, so the DC is not left holding the manager's font. The later tests
    // use the result as the expected width of auto-width labels.
    HDC dc = GetDC(NULL);
    HGDIOBJ old = SelectObject(dc, manager.GetDefaultFontInfo()->font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    ReleaseDC(NULL, dc);
    return size;
}

// Returns tmHeight of the default font, the full cell height. The measuring test adds 4 to it for
// its expected label height.
int DefaultFontHeight(CPaintManagerUI& manager)
{
    HDC dc = GetDC(NULL);
    HGDIOBJ old = SelectObject(dc, manager.GetDefaultFontInfo()->font);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(NULL, dc);
    return metrics.tmHeight;
}

}  // namespace

// The label has no colours of its own, yet right after Attach it reports the manager's defaults.
// This shows that attaching copies them into the label.
TEST_CASE("a label without colours paints in the window's colours and keeps them")
{
    TestWindow window;
    window.Manager().SetDefaultTextColor(0xFF102030);
    window.Manager().SetDisabledTextColor(0xFF405060);
    AddBoldFont(window.Manager());
    auto* root = new CVerticalLayoutUI;
    auto* label = Make(new CLabelUI, L"text=\"HHHH\" font=\"1\" height=\"60\"");
    root->AddChild(label);
    window.Attach(root);
    CHECK(label->GetTextColor() == 0xFF102030u);
    CHECK(label->GetDisabledTextColor() == 0xFF405060u);
    // RenderTree fills the background with opaque white. CountRgb is given the colour without its
    // alpha byte: 0x102030 for 0xFF102030.
    Pixels shown = window.RenderTree(0xFFFFFFFF);
    CHECK(shown.CountRgb(kWhole, 0x102030) > 0);

    // A later change of the window's colour does not reach a label that has painted.
    window.Manager().SetDefaultTextColor(0xFF00FF00);
    window.Repaint();
    CHECK(label->GetTextColor() == 0xFF102030u);
    // Zero pixels of pure green shows that the repaint still drew with the colour stored in the
    // label.
    CHECK(window.RenderTree(0xFFFFFFFF).CountRgb(kWhole, 0x00FF00) == 0);

    // Disabling switches the label to its copied disabled colour. With the bold font, no stroke of
    // the enabled colour survives, not even as the middle of a stroke.
    label->SetEnabled(false);
    Pixels disabled = window.RenderTree(0xFFFFFFFF);
    CHECK(disabled.CountRgb(kWhole, 0x405060) > 0);
    CHECK(disabled.CountRgb(kWhole, 0x102030) == 0);
}

// The text colour 0xFF0000FF is counted as RGB 0x0000FF. Nothing else in the window is pure blue,
// so blue pixels measure the text alone.
TEST_CASE("an empty label paints nothing, and padding moves the text")
{
    TestWindow window;
    AddBoldFont(window.Manager());
    auto* root = new CVerticalLayoutUI;
    auto* label = Make(new CLabelUI, L"textcolor=\"#FF0000FF\" align=\"left\" font=\"1\" height=\"60\"");
    root->AddChild(label);
    window.Attach(root);
    // There is no text yet, so no blue pixel may appear anywhere.
    CHECK(window.RenderTree(0xFFFFFFFF).CountRgb(kWhole, 0x0000FF) == 0);

    label->SetText(L"HHHH");
    window.Paint();
    Pixels plain = window.RenderTree(0xFFFFFFFF);
    // With left alignment the unpadded text starts near x = 0. A left padding of 40 must push all
    // of it to x >= 40.
    label->SetAttribute(L"textpadding", L"40,0,0,0");
    Pixels padded = window.RenderTree(0xFFFFFFFF);
    // No blue left of the padding; the text itself is the same amount of ink.
    CHECK(plain.CountRgb(RECT{0, 0, 40, 150}, 0x0000FF) > 0);
    CHECK(padded.CountRgb(RECT{0, 0, 40, 150}, 0x0000FF) == 0);
    CHECK(padded.CountRgb(kWhole, 0x0000FF) == plain.CountRgb(kWhole, 0x0000FF));
}

TEST_CASE("a label without a fixed height measures as its font's height plus 4")
{
    TestWindow window;
    auto* root = new CVerticalLayoutUI;
    auto* label = Make(new CLabelUI, L"text=\"Hello\" width=\"80\"");
    auto* tall = Make(new CLabelUI, L"text=\"Hello\" width=\"80\" height=\"33\"");
    root->AddChild(label);
    root->AddChild(tall);
    window.Attach(root);
    // An available size of 200x150 is offered. The fixed width of 80 comes back unchanged whatever
    // text width the label has.
    SIZE measured = label->MeasureSize(SIZE{200, 150});
    CHECK(measured.cx == 80);
    // For example, a font with tmHeight 16 gives a measured height of 20.
    CHECK(measured.cy == DefaultFontHeight(window.Manager()) + 4);
    SIZE fixed = tall->MeasureSize(SIZE{200, 150});
    CHECK(fixed.cx == 80);
    CHECK(fixed.cy == 33);
}

// Runs once at 96 and once at 144 DPI. Each pass builds a fresh window so the scale of one pass
// does not leak into the next.
TEST_CASE("with auto width a label is as wide as its text and padding, in skin units at any scale")
{
    for (int dpi : {96, 144}) {
        CAPTURE(dpi);
        TestWindow window;
        window.Manager().GetDPIScaler()->SetDPI(dpi);
        auto* root = new CVerticalLayoutUI;
        auto* label =
            Make(new CLabelUI, L"text=\"Hello\" autocalcwidth=\"true\" textpadding=\"4,0,6,0\" height=\"20\"");
        root->AddChild(label);
        window.Attach(root);
        const int scale = window.Manager().GetDPIScaler()->GetScale();
        const int textWidth = DefaultFontExtent(window.Manager(), L"Hello").cx;
        label->MeasureSize(SIZE{200, 150});
        // Expected device width is the padding scaled to pixels plus the text's pixel width. At
        // scale 150, padding 4 and 6 become 6 and 9; with text 40 wide that makes 55. Stored in
        // skin units it is MulDiv(55,100,150) = 37. Read back it is MulDiv(37,150,100) = 56, not
        // 55. So the check repeats the same round trip instead of comparing with deviceWidth.
        const int deviceWidth = MulDiv(4, scale, 100) + MulDiv(6, scale, 100) + textWidth;
        // Stored unscaled, read back scaled.
        CHECK(label->GetFixedWidth() == MulDiv(MulDiv(deviceWidth, 100, scale), scale, 100));

        // A longer text asks the parent for a new layout.
        window.Paint();
        // This confirms that the paint cleared the dirty flag, so the check after SetText really
        // sees SetText raise it.
        REQUIRE_FALSE(window.Manager().IsLayoutDirty());
        label->SetText(L"Hello, world");
        CHECK(window.Manager().IsLayoutDirty());
        window.Paint();
        // "Hello, world" has 12 characters against 5. After the relayout the label must be more
        // than half again as wide as "Hello".
        CHECK(label->GetWidth() > MulDiv(textWidth, 3, 2));
    }
}

TEST_CASE("an auto-width label in a row grows with a longer text, with or without markup")
{
    struct Case
    {
        const char* name;
        const wchar_t* attributes;
    };
    const Case cases[] = {
        {"plain", L"autocalcwidth=\"true\""},
        {"markup", L"autocalcwidth=\"true\" showhtml=\"true\""},
        {"markup, word wrap", L"autocalcwidth=\"true\" showhtml=\"true\" wordbreak=\"true\""},
        {"markup with padding", L"autocalcwidth=\"true\" showhtml=\"true\" textpadding=\"3,0,5,0\""},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TestWindow window;
        auto* row = new CHorizontalLayoutUI;
        // Make gives the label its text. The case's attributes are applied on top, so every case
        // starts from the same "x".
        auto* label = Make(new CLabelUI, L"text=\"x\"");
        label->ApplyAttributeList(c.attributes);
        row->AddChild(label);
        // A second, unsized child shares the 200-wide row. The label staying under 20 wide shows
        // that its width comes from "x" and not from a share of the row.
        row->AddChild(new CControlUI);
        window.Attach(row);
        const int narrow = label->GetWidth();
        CHECK(narrow < 20);

        const wchar_t* wide = L"Wide text WWWW mmm";
        label->SetText(wide);
        window.Paint();
        const CUIRect padding = label->GetTextPadding();
        // In the padded case this is 3 + 5 plus the pixel width of the long text. The width also
        // has to land in GetFixedWidth, which is what the row lays out from.
        const int expected = padding.left + padding.right + DefaultFontExtent(window.Manager(), wide).cx;
        CHECK(label->GetWidth() == expected);
        CHECK(label->GetFixedWidth() == expected);

        // And shrinks back.
        label->SetText(L"x");
        window.Paint();
        // Shrinking has to return exactly to the first width, with no leftover from the long text.
        CHECK(label->GetWidth() == narrow);
    }
}

TEST_CASE("a text control keeps at most eight links, reports a click on one and ignores the rest")
{
    TestWindow::Options options;
    options.height = 400;
    TestWindow window(options);
    SkinTest::NotifyRecorder recorder(window.Manager());
    auto* root = new CVerticalLayoutUI;
    // Ten links, one per line, each a wide run of characters.
    CUIString markup;
    for (int i = 0; i < 10; ++i) {
        CUIString link;
        // Each "{a linkN}...{/a}" run is a link whose text is "linkN", as the checks below read
        // it. "{n}" puts every link on its own line.
        link.Format(L"{a link%d}MMMMMMMMMM{/a}{n}", i);
        markup += link;
    }
    auto* text = Make(new CTextUI, L"showhtml=\"true\" height=\"400\"");
    text->SetText(markup);
    root->AddChild(text);
    window.Attach(root);
    // Link count and link rectangles are read only after a repaint has laid out the markup.
    window.Repaint();
    // Ten links are written but only eight are kept. The eighth is link7, so the first eight in
    // order survive.
    REQUIRE(text->GetLinkCount() == 8);
    CHECK(text->GetLinkText(0) == L"link0");
    CHECK(text->GetLinkText(7) == L"link7");
    // The wants-cursor flag is expected only when links exist. The markup-free test below expects
    // 0.
    CHECK(text->GetControlFlags() == kControlFlagWantsCursor);

    const RECT first = text->GetLinkRect(0);
    window.Click((first.left + first.right) / 2, (first.top + first.bottom) / 2);
    window.PumpUntilIdle();
    REQUIRE(recorder.Count(L"link") == 1);
    // wParam carries the index of the clicked link: 0 for the first.
    CHECK(recorder.messages.back().wParam == 0u);

    const RECT eighth = text->GetLinkRect(7);
    recorder.Clear();
    // Below the eighth link, where the ninth was drawn.
    window.Click((eighth.left + eighth.right) / 2, eighth.bottom + (eighth.bottom - eighth.top) / 2);
    window.PumpUntilIdle();
    CHECK(recorder.Count(L"link") == 0);

    // The pointer over a link is a hand, elsewhere on the control the arrow.
    POINT saved;
    // Saves the real pointer, because the hand, arrow and leave checks move it; it is restored at
    // the end.
    GetCursorPos(&saved);
    const RECT second = text->GetLinkRect(1);
    const POINT overLink = window.ToScreen((second.left + second.right) / 2, (second.top + second.bottom) / 2);
    SetCursorPos(overLink.x, overLink.y);
    // WM_SETCURSOR with HTCLIENT in the low word and WM_MOUSEMOVE in the high word. It makes the
    // control pick a cursor for where the pointer now is.
    window.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(window.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    CHECK(GetCursor() == LoadCursorW(NULL, IDC_HAND));
    const POINT besideLink = window.ToScreen(second.right + 20, (second.top + second.bottom) / 2);
    SetCursorPos(besideLink.x, besideLink.y);
    window.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(window.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    CHECK(GetCursor() == LoadCursorW(NULL, IDC_ARROW));

    // Hovering a link marks it; leaving the control clears it. A leave is checked against
    // the real pointer (one still over the window is a move), so the pointer is put
    // beside the window first rather than wherever it was before the test.
    const RECT third = text->GetLinkRect(2);
    window.MouseMove((third.left + third.right) / 2, (third.top + third.bottom) / 2);
    CHECK(text->GetHoverLink() == 2);
    // 40 pixels past the window's right edge, turned into screen coordinates, so the real pointer
    // is outside the window when Leave is sent.
    const POINT besideWindow = window.ToScreen(options.width + 40, (third.top + third.bottom) / 2);
    SetCursorPos(besideWindow.x, besideWindow.y);
    window.Leave();
    CHECK(text->GetHoverLink() == -1);
    SetCursorPos(saved.x, saved.y);
}

TEST_CASE("a text control without markup has no links, no hand and sends no link")
{
    TestWindow window;
    SkinTest::NotifyRecorder recorder(window.Manager());
    auto* root = new CVerticalLayoutUI;
    // The same link markup without showhtml: the test expects no link to be parsed out of it.
    auto* text = Make(new CTextUI, L"text=\"{a x}MMMMMMMM{/a}\"");
    root->AddChild(text);
    window.Attach(root);
    window.Repaint();
    CHECK(text->GetLinkCount() == 0);
    CHECK(text->GetControlFlags() == 0u);
    // (10, 8) falls on the first line, where the link would be. A click there must raise no "link"
    // notification.
    window.Click(10, 8);
    window.PumpUntilIdle();
    CHECK(recorder.Count(L"link") == 0);
}
