// The group box on a real window: its frame inside the rectangle, the caption breaking
// the top line, colours by state, and children inside the inset.
#include <doctest/doctest.h>

#include <windows.h>

#include "ControlFactory.h"
#include "GroupBoxUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using SkinTest::Make;
using SkinTest::Pixels;
using SkinTest::TestWindow;

namespace {

// kFrame and kCaption are the RGB parts of the bordercolor #FFFF0000 and textcolor #FF0000FF used
// below, since CountRgb matches colours without the alpha byte.
const DWORD kFrame = 0xFF0000;
const DWORD kCaption = 0x0000FF;

// A 200 × 150 window filled by one group box with a white background.
struct BoxWindow
{
    // The test's attributes are applied after the defaults, so they can override the white
    // background, the blue text or font 1; the plain child is what the layout checks measure.
    explicit BoxWindow(const wchar_t* attributes)
    {
        // Font 1 is added to the manager before the attribute list names it with font="1".
        window.Manager().AddFont(1, L"Tahoma", 20, true, false, false);
        box = Make(new CGroupBoxUI, L"bkcolor=\"#FFFFFFFF\" textcolor=\"#FF0000FF\" font=\"1\"");
        box->ApplyAttributeList(attributes);
        child = new CControlUI;
        box->AddChild(child);
        window.Attach(box);
    }
    // Each render starts from an opaque white background, so any red or blue pixel comes from the
    // box.
    Pixels Render() { return window.RenderTree(0xFFFFFFFF); }
    // The caption's right edge: the first column after the caption where the top line
    // shows again.
    int CaptionEnd(const Pixels& pixels) const
    {
        for (int x = 21; x < 190; ++x) {
            if (pixels.CountRgb(RECT{x, 3, x + 1, 8}, kFrame) > 0)
                return x;
        }
        return -1;
    }

    TestWindow window;
    CGroupBoxUI* box;
    CControlUI* child;
};

}  // namespace

// The box answers both interface names with itself, so code that asks for a vertical layout gets
// the same object.
TEST_CASE("the factory makes a group box: a vertical layout with an inset of 20, 25, 20, 20")
{
    CControlUI* control = CControlFactory::Instance().CreateByName(L"CGroupBoxUI");
    REQUIRE(control != NULL);
    CHECK(control->GetInterface(L"groupbox") == control);
    CHECK(control->GetInterface(L"VerticalLayout") == control);
    CHECK(CUIString(control->GetClass()) == L"GroupBoxUI");
    CGroupBoxUI* box = static_cast<CGroupBoxUI*>(control);
    const RECT inset = box->GetInset();
    CHECK(inset.left == 20);
    CHECK(inset.top == 25);
    CHECK(inset.right == 20);
    CHECK(inset.bottom == 20);
    CHECK(box->GetTextStyle() == (DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    CHECK(box->GetFont() == -1);
    delete control;
}

TEST_CASE("colour and font attributes are read, with or without the hash")
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* value;
        DWORD textColor;
        DWORD disabledColor;
        int font;
    };
    // Each case sets one attribute on a fresh box, and the other two values must stay at their
    // defaults of 0 and -1. The second row checks that the name is matched without regard to case
    // and that the hash may be left out.
    const Case cases[] = {
        {L"textcolor", L"#FF112233", 0xFF112233, 0, -1},
        {L"TextColor", L"FF112233", 0xFF112233, 0, -1},
        {L"disabledtextcolor", L"#FF445566", 0, 0xFF445566, -1},
        {L"font", L"3", 0, 0, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CGroupBoxUI box;
        box.SetAttribute(c.name, c.value);
        CHECK(box.GetTextColor() == c.textColor);
        CHECK(box.GetDisabledTextColor() == c.disabledColor);
        CHECK(box.GetFont() == c.font);
    }
}

// In the 200 × 150 window, the 1-pixel frame 5 pixels in sits at x=4 and x=195, y=4 and y=145.
// Each probe below spans one of these lines, so it finds exactly one frame pixel.
TEST_CASE("the frame runs 5 pixels inside and the caption breaks its top line")
{
    BoxWindow w(L"text=\"Caption\" bordersize=\"1\" bordercolor=\"#FFFF0000\"");
    const Pixels pixels = w.Render();
    // Nothing outside the frame.
    CHECK(pixels.CountRgb(RECT{0, 0, 4, 150}, kFrame) == 0);
    CHECK(pixels.CountRgb(RECT{0, 147, 200, 150}, kFrame) == 0);
    // The four sides.
    CHECK(pixels.CountRgb(RECT{4, 40, 7, 41}, kFrame) == 1);
    CHECK(pixels.CountRgb(RECT{193, 40, 197, 41}, kFrame) == 1);
    CHECK(pixels.CountRgb(RECT{100, 143, 101, 147}, kFrame) == 1);
    CHECK(pixels.CountRgb(RECT{10, 3, 11, 8}, kFrame) == 1);
    // The caption starts 20 pixels in and covers the line under it.
    const int captionEnd = w.CaptionEnd(pixels);
    // A caption end past 40 means the caption covers at least 20 columns of the top line.
    REQUIRE(captionEnd > 40);
    CHECK(pixels.CountRgb(RECT{20, 3, captionEnd, 8}, kFrame) == 0);
    CHECK(pixels.CountRgb(RECT{20, 0, captionEnd, 30}, kCaption) > 0);
    CHECK(pixels.CountRgb(RECT{0, 0, 19, 150}, kCaption) == 0);
}

TEST_CASE("an empty caption leaves the frame whole; no border draws no frame but the caption")
{
    BoxWindow empty(L"bordersize=\"1\" bordercolor=\"#FFFF0000\"");
    const Pixels whole = empty.Render();
    // With no text the top line is unbroken: one red pixel in each of the 160 columns from 20 to
    // 179.
    CHECK(whole.CountRgb(RECT{20, 3, 180, 8}, kFrame) == 160);

    // The bordersize attribute is left out, so no frame is drawn although bordercolor is set.
    BoxWindow frameless(L"text=\"Caption\" bordercolor=\"#FFFF0000\"");
    const Pixels bare = frameless.Render();
    CHECK(bare.CountRgb(RECT{0, 0, 200, 150}, kFrame) == 0);
    CHECK(bare.CountRgb(RECT{20, 0, 120, 30}, kCaption) > 0);
}

TEST_CASE("the frame takes the focus colour when focused, and the caption the disabled colour")
{
    BoxWindow w(L"text=\"Caption\" bordersize=\"2\" bordercolor=\"#FFFF0000\" focusbordercolor=\"#FF00FF00\" "
                L"disabledtextcolor=\"#FF808000\"");
    // The SetFocus event is handed straight to the box, and IsFocused then confirms that the box
    // took it.
    UIEvent focus = MakeUIEvent(UIEventType::SetFocus, NULL);
    w.box->HandleEvent(focus);
    REQUIRE(w.box->IsFocused());
    const Pixels focused = w.Render();
    // With bordersize 2, the 4-column probe across the left side finds two green pixels.
    CHECK(focused.CountRgb(RECT{4, 40, 8, 41}, 0x00FF00) == 2);
    CHECK(focused.CountRgb(RECT{0, 0, 200, 150}, kFrame) == 0);

    // The box is disabled while still focused; the caption switches from blue to the disabled
    // colour.
    w.box->SetEnabled(false);
    const Pixels disabled = w.Render();
    CHECK(disabled.CountRgb(RECT{20, 0, 150, 30}, 0x808000) > 0);
    CHECK(disabled.CountRgb(RECT{0, 0, 200, 150}, kCaption) == 0);
}

TEST_CASE("a rounded frame keeps its corners clear")
{
    // A corner radius of 20 leaves the square 4..6, where the sides would meet, empty. The left
    // side is still drawn lower down at row 70.
    BoxWindow w(L"bordersize=\"1\" bordercolor=\"#FFFF0000\" borderround=\"20,20\"");
    const Pixels pixels = w.Render();
    CHECK(pixels.CountRgb(RECT{4, 4, 7, 7}, kFrame) == 0);
    CHECK(pixels.CountRgb(RECT{4, 70, 7, 71}, kFrame) >= 1);
}

TEST_CASE("children are laid out inside the inset")
{
    // With an empty attribute list the child fills the inset: 200 − 20 = 180 on the right and 150
    // − 20 = 130 at the bottom.
    BoxWindow w(L"");
    const RECT place = w.child->GetPos();
    CHECK(place.left == 20);
    CHECK(place.top == 25);
    CHECK(place.right == 180);
    CHECK(place.bottom == 130);
}

TEST_CASE("at 100, 150 and 200 % the frame and the caption line up with the children as at 100 %")
{
    // The three dpi values give 100, 150 and 200 % scaling. For example, at 192 dpi the inset is
    // 10, the line width 2 and the caption starts at 40.
    for (int dpi : {96, 144, 192}) {
        CAPTURE(dpi);
        TestWindow::Options options;
        options.width = 400;
        options.height = 300;
        options.dpi = dpi;
        TestWindow window(options);
        window.Manager().AddFont(1, L"Tahoma", 20, true, false, false);
        CGroupBoxUI* box = Make(new CGroupBoxUI, L"bkcolor=\"#FFFFFFFF\" textcolor=\"#FF0000FF\" font=\"1\" "
                                                 L"text=\"Caption\" bordersize=\"1\" bordercolor=\"#FFFF0000\"");
        CControlUI* child = new CControlUI;
        box->AddChild(child);
        window.Attach(box);
        const Pixels pixels = window.RenderTree(0xFFFFFFFF);
        const int inset = MulDiv(5, dpi, 96);
        const int line = MulDiv(1, dpi, 96);
        const int captionLeft = MulDiv(20, dpi, 96);
        const int middle = pixels.height / 2;
        // The children start where the caption does, 20 skin units in.
        CHECK(child->GetPos().left == captionLeft);
        CHECK(child->GetPos().top == MulDiv(25, dpi, 96));
        // The left side of the frame, 5 skin units in, its width scaled too (a pen wider than
        // one pixel may sit across the frame's edge).
        CHECK(pixels.CountRgb(RECT{0, middle, inset - line, middle + 1}, kFrame) == 0);
        // The probe spans line columns on each side of the inset. At 192 dpi it covers columns 8
        // to 11 and must find 2 red pixels.
        CHECK(pixels.CountRgb(RECT{inset - line, middle, inset + line, middle + 1}, kFrame) == line);
        // The top line runs up to the caption, which starts 20 skin units in and breaks it.
        const RECT topLine = {inset - line, inset - line, inset + line, inset + line};
        // Two columns before the caption the top line is still drawn; for the 10 columns from
        // captionLeft on, it is not.
        CHECK(pixels.CountRgb(RECT{captionLeft - 2, topLine.top, captionLeft - 1, topLine.bottom}, kFrame) == line);
        CHECK(pixels.CountRgb(RECT{captionLeft, topLine.top, captionLeft + 10, topLine.bottom}, kFrame) == 0);
        CHECK(pixels.CountRgb(RECT{0, 0, captionLeft - 1, pixels.height}, kCaption) == 0);
        CHECK(pixels.CountRgb(RECT{captionLeft, 0, pixels.width, captionLeft + 20}, kCaption) > 0);
    }
}
